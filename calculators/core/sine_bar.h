#pragma once
// The sine bar: the gauge-block height H under one roll of a bar of length C
// set to the angle A, H = C sin A, every step in float.
#include <string>

namespace qbx::calculators {

float SineBarHeight(float angleDegrees, float barLength);
// The height as the dialog shows it ("###0.0#####").
std::string SineBarHeightText(float angleDegrees, float barLength);

struct SineBarFields {
  std::string barLength, angle, height;
};
std::string SineBarReport(const SineBarFields& fields);

}  // namespace qbx::calculators
