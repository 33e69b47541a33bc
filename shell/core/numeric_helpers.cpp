#include "shell/core/numeric_helpers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace qbx::shell {

namespace {

// Blanks that the leading-number reading passes over wherever they stand.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Largest exponent magnitude carried into the conversion: far beyond any
// double, small enough to never overflow while it is accumulated.
constexpr long kExponentCap = 100000;

}  // namespace

double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  // The next character that is not a blank, or NUL at the end.
  auto peek = [&]() -> char {
    while (i < n && IsBlank(text[i])) ++i;
    return i < n ? text[i] : '\0';
  };

  bool negative = false;
  char c = peek();
  if (c == '+' || c == '-') {
    negative = c == '-';
    ++i;
  }

  // Mantissa: digits, optional point, digits (blanks between them skipped).
  std::string mantissa;
  int integerDigits = 0;      // significant digits before the point
  int leadingFraction = 0;    // zeros right after the point before the first
                              // significant digit (when there is no integer part)
  bool anyDigit = false, pointSeen = false, significant = false;
  for (c = peek(); IsDigit(c) || (c == '.' && !pointSeen); c = peek()) {
    if (c == '.') {
      pointSeen = true;
      mantissa += '.';
    } else {
      anyDigit = true;
      mantissa += c;
      if (c != '0') significant = true;
      if (!pointSeen && significant) ++integerDigits;
      if (pointSeen && !significant) ++leadingFraction;
    }
    ++i;
  }
  if (!anyDigit) return 0.0;

  // Exponent: E or D, optional sign, digits. Without digits it is no exponent
  // and the number ends before the letter.
  long exponent = 0;
  c = peek();
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    std::size_t save = i;
    ++i;
    bool expNegative = false;
    char s = peek();
    if (s == '+' || s == '-') {
      expNegative = s == '-';
      ++i;
    }
    bool expDigits = false;
    for (char d = peek(); IsDigit(d); d = peek()) {
      expDigits = true;
      if (exponent < kExponentCap) exponent = exponent * 10 + (d - '0');
      ++i;
    }
    if (!expDigits) {
      i = save;
      exponent = 0;
    } else if (expNegative) {
      exponent = -exponent;
    }
  }
  if (exponent > kExponentCap) exponent = kExponentCap;
  if (exponent < -kExponentCap) exponent = -kExponentCap;

  std::string number = mantissa;
  if (number.front() == '.') number.insert(number.begin(), '0');
  if (number.back() == '.') number.push_back('0');
  if (exponent != 0) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, exponent);
    (void)ec;
    number += 'e';
    number.append(buffer, end);
  }

  double value = 0.0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                   std::chars_format::general);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    if (!significant) {
      value = 0.0;
    } else {
      // The decimal exponent of the first significant digit tells overflow
      // from underflow.
      long magnitude = exponent + (integerDigits > 0 ? integerDigits : -leadingFraction);
      value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
  } else if (ec != std::errc()) {
    value = 0.0;
  }
  if (value == 0.0) return 0.0;  // never a negative zero
  return negative ? -value : value;
}

float ArcCosine(float x) {
  if (x == 0.0f) return static_cast<float>(3.141592654 / 2);
  const double ax = std::fabs(static_cast<double>(x));
  if (ax < 1.0) {
    const double xd = x;
    double r = std::atan(std::sqrt(1.0 - xd * xd) / xd);
    if (x < 0.0f) r += 3.141592654;
    return static_cast<float>(r);
  }
  if (x == 1.0f) return 0.0f;
  if (x == -1.0f) return static_cast<float>(3.141592654);
  return 0.0f;  // outside -1..1 (and NaN)
}

float DirectionAngle(float dx, float dy) {
  const bool zeroX = IsNearZero(dx) != 0;
  const bool zeroY = IsNearZero(dy) != 0;
  if (zeroX && zeroY) return 0.0f;
  if (zeroX) return dy > 0.0f ? static_cast<float>(3.141592654 / 2)
                              : static_cast<float>(3.141592654 * 3 / 2);
  if (zeroY) return dx > 0.0f ? 0.0f : static_cast<float>(3.141592654);
  const float q = dy / dx;
  const float t = static_cast<float>(std::atan(static_cast<double>(q)));
  if (dx < 0.0f) return static_cast<float>(t + 3.141592654);
  if (dy < 0.0f) return static_cast<float>(t + 6.283185307);
  return t;
}

float PointDistance(float x1, float y1, float x2, float y2) {
  const double dx = static_cast<double>(x2) - static_cast<double>(x1);
  const double dy = static_cast<double>(y2) - static_cast<double>(y1);
  const double s = dx * dx + dy * dy;
  return s > 1e-6 ? static_cast<float>(std::sqrt(s)) : 0.0f;
}

void RotatePoint(float& x, float& y, float cx, float cy, float angle) {
  const double c = std::cos(static_cast<double>(angle));
  const double s = std::sin(static_cast<double>(angle));
  const double rx = static_cast<double>(x) - cx;
  const double ry = static_cast<double>(y) - cy;
  const double nx = rx * c - ry * s + cx;
  const double ny = ry * c + rx * s + cy;
  x = static_cast<float>(nx);
  y = static_cast<float>(ny);
}

void SwapValues(float& a, float& b) {
  const float t = a;
  a = b;
  b = t;
}

int16_t IsNearZero(float x) { return std::fabs(x) < 0.00005f ? -1 : 0; }

int16_t IsNearZeroDouble(double x) { return std::fabs(x) < 0.00005 ? -1 : 0; }

double SafeSqrt(double x) { return x > 0.0 ? std::pow(x, 0.5) : 0.0; }

std::string SignedNumberText(long n) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  (void)ec;
  std::string text(buffer, end);
  if (n >= 0) text.insert(text.begin(), ' ');
  return text;
}

std::string PadRight(int16_t n, int16_t width) {
  std::string text = SignedNumberText(n);
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    text.append(static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

std::string TextToNul(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

}  // namespace qbx::shell
