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
  for (; i < n; ++i) {
    const char c = token[i];
    if (IsDecimalDigit(c)) {
      ++digits;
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
