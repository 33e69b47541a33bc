#include "ncpost/core/number_word.h"

#include <charconv>
#include <cmath>

#include "platform/format/picture_format.h"

namespace qbx::ncpost {

NumberWordFormat::NumberWordFormat(int16_t format, int16_t left, int16_t right) {
  const int l = left;
  const int r = right;
  switch (format) {
    case 1:
      usable_ = l >= 1 && r >= 1;
      if (usable_) pattern_ = std::string(l - 1, '#') + "0.0" + std::string(r - 1, '#');
      break;
    case 2:
      usable_ = l >= 1 && r >= 0;
      if (usable_) pattern_ = std::string(l - 1, '0') + "0." + std::string(r, '#');
      break;
    case 3:
      usable_ = l >= 0 && r >= 0;
      if (usable_) pattern_ = std::string(l, '#') + "." + std::string(r, '0');
      break;
    case 4:
      usable_ = l >= 0 && r >= 0;
      if (usable_) pattern_ = std::string(l, '0') + "." + std::string(r, '0');
      break;
    default:
      usable_ = true;  // the empty pattern
      break;
  }
  dropPoint_ = format != 1;
  decimals_ = (format >= 1 && format <= 4 && usable_) ? r : 0;
  fast_ = usable_ && format >= 1 && format <= 4 && r <= 12 && l <= 64;
  if (fast_) {
    integerZeros_ = format == 1 ? 1 : format == 3 ? 0 : l;
    fractionZeros_ = format == 1 ? 1 : format == 2 ? 0 : r;
    scale_ = 1;
    for (int i = 0; i < r; ++i) scale_ *= 10;
  }
}

bool NumberWordFormat::AppendFast(std::string& out, double value) const {
  if (!fast_ || !std::isfinite(value)) return false;
  // A single has 24 significant bits and 10^R = 2^R 5^R with 5^12 < 2^28, so
  // for a single the product is exact, and so is its rounding half away
  // from zero. Other values (increments computed in output units) lie close
  // to a whole number of units; one near a half is left to the general path.
  const double scaled = std::fabs(value) * scale_;
  if (!(scaled < 4503599627370496.0)) return false;  // 2^52
  // Below 2^52 scaled + 0.5 is exact: its whole part is the rounding (half
  // away from zero).
  const double rounded = static_cast<double>(static_cast<uint64_t>(scaled + 0.5));
  const bool single = static_cast<double>(static_cast<float>(value)) == value;
  // Such a value below 2^40 units is off by less than 2^-12 units in the
  // product, which cannot move it across a half unit unless it lies within
  // 10^-3 units of one.
  if (!single && (scaled >= 1099511627776.0 || std::fabs(std::fabs(scaled - rounded) - 0.5) < 1e-3)) {
    return false;
  }
  const uint64_t units = static_cast<uint64_t>(rounded);
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, units);
  if (ec != std::errc()) return false;
  const int count = static_cast<int>(end - digits);
  const int r = decimals_;
  // The integer digits (none for a zero integer part), then exactly R
  // decimals, trailing zeros dropped down to the pattern's "0" slots; made
  // in one buffer and appended at once.
  const int integerCount = rounded >= scale_ ? count - r : 0;
  const int leadingZeros = integerCount < integerZeros_ ? integerZeros_ - integerCount : 0;
  char word[24 + 64 + 16];
  char* w = word;
  if (value < 0 && units != 0) *w++ = '-';
  for (int i = 0; i < leadingZeros; ++i) *w++ = '0';
  for (int i = 0; i < integerCount; ++i) *w++ = digits[i];
  if (!dropPoint_) *w++ = '.';
  char* const fractionStart = w;
  for (int i = 0; i < r; ++i) {
    const int from = count - r + i;
    *w++ = from >= 0 ? digits[from] : '0';
  }
  while (w - fractionStart > fractionZeros_ && w[-1] == '0') --w;
  out.append(word, static_cast<std::size_t>(w - word));
  return true;
}

bool NumberWordFormat::Append(std::string& out, double value) const {
  if (!usable_) return false;
  const std::size_t start = out.size();
  if (AppendFast(out, value)) {
    // A pattern with a "0" slot has written a digit.
    if (integerZeros_ + fractionZeros_ > 0) return true;
  } else {
    const std::string text = format::FormatNumber(value, pattern_);
    if (!dropPoint_) {
      out += text;
      return true;
    }
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return false;
    out.append(text, 0, point);
    out.append(text, point + 1, std::string::npos);
  }
  // A point-less pattern without a "0" slot (trailing zeros with no digits
  // right, or no digits at all) leaves no digit for a value that rounds to
  // zero; an address letter with nothing behind it is no number to a
  // control, so the word is 0.
  if (out.find_first_of("0123456789", start) == std::string::npos) {
    out.resize(start);
    out += '0';
  }
  return true;
}

std::optional<std::string> NumberWord(int16_t format, int16_t left, int16_t right, float value) {
  const NumberWordFormat f(format, left, right);
  std::string out;
  if (!f.Append(out, value)) return std::nullopt;
  return out;
}

}  // namespace qbx::ncpost
