/*
 * Lets std::to_chars round the magnitude in scientific form, then rebuilds fixed notation by
 * placing the point among the bare digits according to the exponent.
 */
#include "platform/format/general_number.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace qbx::format {

std::string FormatGeneral(double value, int significantDigits) {
  if (std::isnan(value)) return " nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : " inf";
  if (value == 0) return " 0";
  if (significantDigits < 1) significantDigits = 1;
  // Seventeen digits are enough to tell any two doubles apart; the cap also keeps the text well
  // within the buffer.
  if (significantDigits > 17) significantDigits = 17;

  // d.ddddde±x with the digits rounded at the last significant place.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, significantDigits - 1);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::string_view expText = text.substr(e + 1);
  // std::from_chars rejects a leading plus, and exponent would then stay 0.
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out(1, value < 0 ? '-' : ' ');
  const int pointAfter = exponent + 1;  // digits before the point
  if (pointAfter <= 0) {
    out += "0.";
    // 1.5e-7 has pointAfter -6: six zeros, then 15.
    out.append(static_cast<std::size_t>(-pointAfter), '0');
    out += digits;
  } else if (static_cast<std::size_t>(pointAfter) >= digits.size()) {
    out += digits;
    // Puts back integer zeros stripped above: 1e20 leaves the digit 1 and pointAfter 21, so 20
    // zeros follow.
    out.append(static_cast<std::size_t>(pointAfter) - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(pointAfter));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(pointAfter));
  }
  return out;
}

}  // namespace qbx::format
