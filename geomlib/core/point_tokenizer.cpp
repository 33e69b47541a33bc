/*
 * Cuts the text at commas and converts one token per call, keeping only a view of the unread rest,
 * so the text must outlive the tokenizer. An empty token still uses up its turn: "1,,3" reads as
 * 1, 0, 3.
 */
#include "geomlib/core/point_tokenizer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace qbx::geomlib {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

float Convert(std::string_view token) {
  token = Trim(token);
  bool negative = false;
  // The sign is taken off by hand because from_chars does not accept a leading plus; it is applied
  // again at the end.
  if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  // A second sign ("--1") is no number.
  if (token.empty() || token.front() == '+' || token.front() == '-') return 0.0f;
  double value = 0;
  const char* end = token.data() + token.size();
  const auto [ptr, ec] = std::from_chars(token.data(), end, value);
  // The whole token has to be used up, so "1.5x" gives 0, not 1.5.
  if (ptr != end) return 0.0f;
  if (ec == std::errc::result_out_of_range) {
    // Too small (a negative exponent) reads as 0; too large is kept as infinite.
    const bool tiny = token.find("e-") != std::string_view::npos ||
                      token.find("E-") != std::string_view::npos;
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc()) {
    return 0.0f;
  }
  const float single = static_cast<float>(value);
  return negative ? -single : single;
}

}  // namespace

float PointTokenizer::Next() {
  if (rest_.empty()) return 0.0f;
  const auto comma = rest_.find(',');
  std::string_view token = rest_;
  if (comma == std::string_view::npos) {
    rest_ = {};
  } else {
    token = rest_.substr(0, comma);
    // Dropping the comma too means that a final comma leaves nothing behind, and AtEnd is then
    // true.
    rest_.remove_prefix(comma + 1);
  }
  return Convert(token);
}

}  // namespace qbx::geomlib
