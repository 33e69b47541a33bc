#pragma once
// A point given by angle and distance from the origin, converted to X and Y,
// and back; in floats. The four texts are rewritten in the order angle,
// distance, X, Y ("###0.0####").
#include <string>

namespace qbx::calculators {

struct PolarValues {
  float angle = 0, distance = 0, x = 0, y = 0;
};

enum class PolarDirection { PolarToXY, XYToPolar };

// ConvertPolarXY. The distance back from X and Y is sqrt(X^2 + Y^2) itself,
// so that small distances are kept.
PolarValues ConvertPolarXY(PolarDirection direction, PolarValues values);

struct PolarTexts {
  std::string angle, distance, x, y;
};
PolarTexts PolarFieldTexts(const PolarValues& values);

std::string PolarReport(const PolarTexts& fields);

}  // namespace qbx::calculators
