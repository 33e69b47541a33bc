#pragma once
// The calculators' composed reports: a title line framed by "***** " and
// " *****", an empty line, then one line per quantity (a label that already
// ends in " = " and is padded so the equals signs line up, then the value
// text). Every line, the last one included, ends with CR LF.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qbx::calculators {

inline constexpr const char* kLineBreak = "\r\n";

struct ReportLine {
  std::string label;
  std::string value;
};

std::string ComposeReport(std::string_view title, const std::vector<ReportLine>& lines);

}  // namespace qbx::calculators
