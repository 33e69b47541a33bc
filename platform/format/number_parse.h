#pragma once
// The tolerant number reader of the program's data files: one token, read as
// a whole, in every number form the system's writers use: "0", "1.5",
// "-0.50000000", ".5", "5.", "1E-3", "1D-3" (a D exponent as written by old
// FORTRAN-style writers). "." is always the decimal point; no locale is
// consulted.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qbx::format {

enum class NumberStatus { kOk, kNotANumber, kTooLarge };

inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

namespace detail {

// The value of the decimal digits m with fraction decimals, when it can be
// had exactly without the general conversion (m below 10^15, fraction at
// most 22); false when the general conversion must decide.
// A double: m and 10^fraction are exact doubles, so their quotient is the
// correctly rounded double (Clinger's fast path).
// A float: m times the double nearest 10^-fraction is within 2 units of
// the double's last place of the exact value, so when that product lies
// further than 4 such units from every point halfway between two floats,
// the float nearest to it is the float nearest to the exact value. Near
// such a point the correctly rounded double decides, unless it lies exactly
// on it (then the decimal itself decides: false).
template <typename T>
bool ExactQuotient(unsigned long long m, int fraction, T& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  static constexpr double kInverses[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,
                                         1e-6,  1e-7,  1e-8,  1e-9,  1e-10, 1e-11,
                                         1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17,
                                         1e-18, 1e-19, 1e-20, 1e-21, 1e-22};
  if (fraction == 0) {  // m is exact: one rounding
    value = static_cast<T>(static_cast<double>(m));
    return true;
  }
  if constexpr (sizeof(T) == sizeof(double)) {
    value = static_cast<double>(m) / kPowers[fraction];
    return true;
  } else {
    double q = static_cast<double>(m) * kInverses[fraction];
    std::uint64_t bits = 0;
    std::memcpy(&bits, &q, sizeof bits);
    // The 29 bits below a float's last place: 2^28 is halfway.
    const auto below = static_cast<std::uint32_t>(bits & 0x1FFFFFFFu);
    if (below - (0x10000000u - 4u) <= 8u) {
      q = static_cast<double>(m) / kPowers[fraction];
      std::memcpy(&bits, &q, sizeof bits);
      if ((bits & 0x1FFFFFFFu) == 0x10000000u) return false;
    }
    value = static_cast<float>(q);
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
  // The common form first: a sign, at most 15 digits and a point.
  {
    const char* p = token.data();
    const char* const end = p + token.size();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    unsigned long long m = 0;
    int digits = 0;
    int fraction = 0;
    bool point = false;
    for (; p < end; ++p) {
      const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
      if (d < 10) {
        m = m * 10 + d;
        ++digits;
        fraction += point ? 1 : 0;
      } else if (*p == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    T exact{};
    if (p == end && digits > 0 && digits <= 15 && detail::ExactQuotient(m, fraction, exact)) {
      value = negative ? -exact : exact;
      return NumberStatus::kOk;
    }
  }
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
