/*
 * Turns decimal degrees into whole degrees, minutes and seconds and back, and works out radians,
 * sine and cosine. Results come back as formatted text, and no function keeps state, so the order
 * of calls does not matter. AngleReport computes nothing itself: it lays out the field texts it is
 * handed.
 */
#include "calculators/core/angle_conversions.h"

#include <cmath>

#include "calculators/core/composed_report.h"
#include "platform/format/picture_format.h"

namespace qbx::calculators {

namespace {
constexpr double kHalfSecondInDegrees = 0.000138889;
constexpr double kHalfSecondInMinutes = 0.008333333;
}  // namespace

// Only angles strictly between -1 and 0 are moved up a turn, so -0.5 gives 359.5; others, NaN
// included, give nullopt.
std::optional<std::string> WrapSmallNegativeAngle(float angle) {
  if (!(angle > -1.0f && angle < 0.0f)) return std::nullopt;
  const float wrapped = angle + 360.0f;
  return format::FormatNumber(wrapped, "##0.####");
}

DmsTexts DecimalToDms(double angle) {
  const double sign = angle > 0 ? 1.0 : (angle < 0 ? -1.0 : 0.0);
  const double m = std::fabs(angle);
  const double d = std::floor(m + kHalfSecondInDegrees);
  const double mi = std::floor((m - d) * 60.0 + kHalfSecondInMinutes);
  const double s = std::floor((m - d - mi / 60.0) * 3600.0 + 0.5);
  return {format::FormatNumber(sign * d, "##0"), format::FormatNumber(mi, "##0"),
          format::FormatNumber(s, "##0")};
}

// The sign is read from degrees alone, and minutes and seconds add to the magnitude: -12, 30, 45
// gives -12.5125.
std::string DmsToDecimal(double degrees, double minutes, double seconds) {
  const double sign = degrees < 0 ? -1.0 : 1.0;
  const double angle = (std::fabs(degrees) + minutes / 60.0 + seconds / 3600.0) * sign;
  return format::FormatNumber(angle, "##0.0####");
}

// Rounds down, not towards zero: -1.5 becomes -2.
std::string WholeNumberText(double value) { return format::FormatNumber(std::floor(value), "##0"); }

AngleFunctions ShowAngleFunctions(double angle) {
  const double r = angle * kDegToRad;
  return {format::FormatNumber(r, "##0.####"), format::FormatNumber(std::sin(r), "##0.####"),
          format::FormatNumber(std::cos(r), "##0.####")};
}

std::string AngleReport(const AngleFields& f) {
  return ComposeReport("Angular Conversions", {{"Angle in Decimal = ", f.angle},
                                               {"Degrees          = ", f.degrees},
                                               {"Minutes          = ", f.minutes},
                                               {"Seconds          = ", f.seconds},
                                               {"Angle in radians = ", f.radians},
                                               {"Cosine           = ", f.cosine},
                                               {"Sine             = ", f.sine}});
}

}  // namespace qbx::calculators
