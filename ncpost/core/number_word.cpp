#include "ncpost/core/number_word.h"

#include "format/picture_format.h"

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
}

bool NumberWordFormat::Append(std::string& out, double value) const {
  if (!usable_) return false;
  const std::string text = format::FormatNumber(value, pattern_);
  if (!dropPoint_) {
    out += text;
    return true;
  }
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return false;
  out.append(text, 0, point);
  out.append(text, point + 1, std::string::npos);
  return true;
}

std::optional<std::string> NumberWord(int16_t format, int16_t left, int16_t right, float value) {
  const NumberWordFormat f(format, left, right);
  std::string out;
  if (!f.Append(out, value)) return std::nullopt;
  return out;
}

}  // namespace qbx::ncpost
