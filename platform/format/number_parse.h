#pragma once
// The tolerant number reader of the program's data files: one token, read as
// a whole, in every number form the system's writers use: "0", "1.5",
// "-0.50000000", ".5", "5.", "1E-3", "1D-3" (a D exponent as written by old
// FORTRAN-style writers). "." is always the decimal point; no locale is
// consulted.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace qbx::format {

enum class NumberStatus { kOk, kNotANumber, kTooLarge };

inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

namespace detail {

// The value of the decimal digits m with fraction decimals, when it can be
// had exactly without the general conversion: m below 10^15 and 10^fraction
// are exact doubles, so their quotient is the correctly rounded double
// (Clinger's fast path). A float taken from that double is the correctly
// rounded float unless the double lies exactly halfway between two floats,
// where the rounding of the decimal itself decides: that case is left to
// the general conversion (false).
template <typename T>
bool ExactQuotient(unsigned long long m, int fraction, T& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double q = static_cast<double>(m) / kPowers[fraction];
  if constexpr (sizeof(T) == sizeof(double)) {
    value = q;
    return true;
  } else {
    const float f = static_cast<float>(q);
    if (static_cast<double>(f) != q) {
      const float other = std::nextafter(f, q > f ? HUGE_VALF : -HUGE_VALF);
      if ((static_cast<double>(f) + static_cast<double>(other)) / 2 == q) return false;
    }
    value = f;
    return true;
  }
}

}  // namespace detail

// Reads token as a whole decimal number: optional sign, digits with an
// optional point (at least one digit), optional exponent E or D with
// optional sign and digits. Values too small for T read as 0; values too
// large for T give kTooLarge; anything else that is not such a number
// ("nan", "inf", "1.2.3", "") gives kNotANumber. T is float or double.
template <typename T>
NumberStatus ParseNumber(std::string_view token, T& value) {
  std::size_t i = 0;
  const std::size_t n = token.size();
  bool negative = false;
  if (i < n && (token[i] == '+' || token[i] == '-')) {
    negative = token[i] == '-';
    ++i;
  }
  const std::size_t mantissaStart = i;
  std::size_t digits = 0;
  bool point = false;
  // Decimal magnitude of the first significant digit, to tell an overflow
  // from an underflow.
  long magnitude = 0;
  bool significant = false;
  // The digits as an integer while they fit the exact path below.
  unsigned long long m = 0;
  std::size_t mDigits = 0;
  int fraction = 0;
  for (; i < n; ++i) {
    const char c = token[i];
    if (IsDecimalDigit(c)) {
      ++digits;
      if (m != 0 || c != '0') ++mDigits;
      m = m * 10 + static_cast<unsigned>(c - '0');
      if (point) ++fraction;
      if (c != '0' && !significant) significant = true;
      if (significant && !point) ++magnitude;
      if (!significant && point) --magnitude;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return NumberStatus::kNotANumber;
  if (i == n && mDigits <= 15 && fraction <= 22) {
    T exact{};
    if (detail::ExactQuotient(m, fraction, exact)) {
      value = negative ? -exact : exact;
      return NumberStatus::kOk;
    }
  }
  const std::size_t mantissaEnd = i;
  long exponent = 0;
  bool hasExponent = false;
  if (i < n) {
    const char e = token[i];
    if (e != 'e' && e != 'E' && e != 'd' && e != 'D') return NumberStatus::kNotANumber;
    ++i;
    bool expNegative = false;
    if (i < n && (token[i] == '+' || token[i] == '-')) {
      expNegative = token[i] == '-';
      ++i;
    }
    if (i == n) return NumberStatus::kNotANumber;
    for (; i < n; ++i) {
      if (!IsDecimalDigit(token[i])) return NumberStatus::kNotANumber;
      if (exponent < 1000000) exponent = exponent * 10 + (token[i] - '0');
    }
    if (expNegative) exponent = -exponent;
    hasExponent = true;
  }

  // from_chars reads the unsigned part as it stands unless the exponent is
  // written with D: then "e" and the exponent's value take its place.
  std::string_view text = token.substr(mantissaStart);
  std::string copy;
  if (hasExponent && (token[mantissaEnd] == 'd' || token[mantissaEnd] == 'D')) {
    copy.append(token.substr(mantissaStart, mantissaEnd - mantissaStart));
    copy += 'e';
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, exponent);
    (void)ec;
    copy.append(buffer, end);
    text = copy;
  }
  T parsed{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed,
                                   std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    if (significant && magnitude + exponent > 0) return NumberStatus::kTooLarge;
    parsed = T{0};
  } else if (ec != std::errc() || ptr != text.data() + text.size()) {
    return NumberStatus::kNotANumber;
  }
  if (!std::isfinite(parsed)) return NumberStatus::kTooLarge;
  value = negative ? -parsed : parsed;
  return NumberStatus::kOk;
}

}  // namespace qbx::format
