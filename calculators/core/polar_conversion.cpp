/*
 * Converts a point between polar and X/Y form, then formats the four values and sets them in a
 * report. The pair that was given passes through ConvertPolarXY unchanged, and only the other pair
 * is computed.
 */
#include "calculators/core/polar_conversion.h"

#include <cmath>

#include "calculators/core/composed_report.h"
#include "shell/core/numeric_helpers.h"
#include "platform/format/picture_format.h"

namespace qbx::calculators {

namespace {
// An infinity or NaN is shown as "0.0".
std::string Text(float v) {
  return std::isfinite(v) ? format::FormatNumber(v, "###0.0####") : std::string("0.0");
}
}  // namespace

PolarValues ConvertPolarXY(PolarDirection direction, PolarValues v) {
  if (direction == PolarDirection::PolarToXY) {
    const float radians = v.angle * 0.0174532925f;
    v.x = std::cos(radians) * v.distance;
    v.y = std::sin(radians) * v.distance;
  } else {
    v.distance = std::sqrt(v.x * v.x + v.y * v.y);
    v.angle = shell::DirectionAngle(v.x, v.y) * 57.29577951f;
    // Angles come out in degrees, and a full turn folds back: 360 becomes 0.
    if (v.angle >= 360.0f) v.angle -= 360.0f;
  }
  return v;
}

PolarTexts PolarFieldTexts(const PolarValues& v) {
  return {Text(v.angle), Text(v.distance), Text(v.x), Text(v.y)};
}

std::string PolarReport(const PolarTexts& f) {
  return ComposeReport("X/Y - Polar Conversions", {{"-X-      = ", f.x},
                                                    {"-Y-      = ", f.y},
                                                    {"Angle    = ", f.angle},
                                                    {"Distance = ", f.distance}});
}

}  // namespace qbx::calculators
