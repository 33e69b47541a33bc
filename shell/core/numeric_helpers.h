#pragma once
// Small numeric and text helpers shared by the whole main program, with fixed
// tolerances. Angles are radians, counter-clockwise from +X; flags are 16-bit
// integers, -1 true and 0 false.
#include <cstdint>
#include <string>
#include <string_view>

namespace qbx::shell {

// The number at the start of text, read the way fields read numbers: blanks
// (space, tab, LF) are skipped wherever they stand ("1 2" reads 12), then an
// optional sign, digits, an optional "." and digits, an optional exponent (E or
// D, optional sign, digits; a letter without digits ends the number before
// it); reading stops at the first character that cannot continue the number;
// "" and "abc" give 0. "." is always the decimal point. A number beyond the
// double range reads as an infinity of its sign, one below it as 0.
double LeadingNumber(std::string_view text);

float ArcCosine(float x);
float DirectionAngle(float dx, float dy);
float PointDistance(float x1, float y1, float x2, float y2);
void RotatePoint(float& x, float& y, float cx, float cy, float angle);
void SwapValues(float& a, float& b);
int16_t IsNearZero(float x);
int16_t IsNearZeroDouble(double x);
double SafeSqrt(double x);
// n with a sign position (a blank before zero and positive numbers), padded
// with blanks to at least width characters; never cut.
std::string PadRight(int16_t n, int16_t width);
// The characters before the first NUL; the whole text when it holds none.
std::string TextToNul(std::string_view text);
// The plain number text with a sign position: " 10", "-1".
std::string SignedNumberText(long n);

}  // namespace qbx::shell
