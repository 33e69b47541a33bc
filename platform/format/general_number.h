#pragma once
// The general number form: the shortest decimal text of a value with at most
// a given number of significant digits, in fixed notation (never an exponent),
// with one blank in front when the value is not negative.
//   45 -> " 45", 360/7 -> " 51.4285714285714" (15 digits), -0.5 -> "-0.5",
//   1e20 -> " 100000000000000000000", 1.5e-7 -> " 0.00000015".
// The value is rounded to nearest at the last significant digit; trailing
// zeros after the point are dropped, and the point with them. Zero (either
// sign) is " 0". NaN and infinities give " nan", " inf" and "-inf".
#include <string>

namespace qbx::format {

std::string FormatGeneral(double value, int significantDigits = 15);

}  // namespace qbx::format
