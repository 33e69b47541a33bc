#pragma once
// Helpers of the report tests: fixture texts, report decimals, and the value
// printed after a label.
#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "geomlib/core/library_state.h"

namespace qbx::geomlib::testing {

// A fixture report (stored with LF) with CR LF line ends, as a report writes it.
inline std::string ReportFixture(const std::string& name) {
  std::ifstream in(std::string(QBX_REPORT_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text;
  for (char c : ss.str()) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

// Sets the report decimals for one test and puts the default back after it.
class ReportDecimals {
 public:
  explicit ReportDecimals(int32_t decimals) { State().reportDecimals = decimals; }
  ~ReportDecimals() { State().reportDecimals = 5; }
  ReportDecimals(const ReportDecimals&) = delete;
  ReportDecimals& operator=(const ReportDecimals&) = delete;
};

// The number printed after the first occurrence of label; NaN when absent.
inline double ValueAfter(std::string_view text, std::string_view label) {
  const auto at = text.find(label);
  if (at == std::string_view::npos) return std::numeric_limits<double>::quiet_NaN();
  std::size_t i = at + label.size();
  while (i < text.size() && text[i] == ' ') ++i;
  double v = std::numeric_limits<double>::quiet_NaN();
  std::from_chars(text.data() + i, text.data() + text.size(), v);
  return v;
}

// The whole line that starts with prefix, without its line break; empty when absent.
inline std::string LineStarting(std::string_view text, std::string_view prefix) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const auto line = text.substr(start, end - start);
    if (line.substr(0, prefix.size()) == prefix) return std::string(line);
    start = end + 2;
  }
  return {};
}

}  // namespace qbx::geomlib::testing
