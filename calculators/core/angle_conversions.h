#pragma once
// Angle conversions: a decimal angle in degrees and the same angle as whole
// degrees, minutes and seconds, both ways, and the angle's radians, sine and
// cosine. The texts are those the angle dialog shows.
#include <optional>
#include <string>

namespace qbx::calculators {

inline constexpr double kDegToRad = 0.0174532925;

struct DmsTexts {
  std::string degrees, minutes, seconds;  // "##0"
};

// The angle typed into the decimal box: an angle strictly between -1 and 0
// becomes a + 360 (in float) and its new text "##0.####"; any other angle is
// left alone (nullopt).
std::optional<std::string> WrapSmallNegativeAngle(float angle);

// The nearest whole second with the carry into minutes and degrees; the sign
// of the angle stays on the degrees.
DmsTexts DecimalToDms(double angle);

// The decimal angle ("##0.0####") of degrees, minutes and seconds; the sign
// comes from the degrees alone.
std::string DmsToDecimal(double degrees, double minutes, double seconds);

// The write-back of a whole-number box: the floor of the value, "##0".
std::string WholeNumberText(double value);

struct AngleFunctions {
  std::string radians, sine, cosine;  // "##0.####"
};
AngleFunctions ShowAngleFunctions(double angle);

struct AngleFields {
  std::string angle, degrees, minutes, seconds, radians, cosine, sine;
};
std::string AngleReport(const AngleFields& fields);

}  // namespace qbx::calculators
