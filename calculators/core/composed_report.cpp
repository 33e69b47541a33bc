/*
 * Builds a report by appending to one string; the reserved size is only an estimate, and longer
 * lines still fit.
 */
#include "calculators/core/composed_report.h"

namespace qbx::calculators {

std::string ComposeReport(std::string_view title, const std::vector<ReportLine>& lines) {
  std::string text;
  text.reserve(64 + lines.size() * 48);
  text.append("***** ").append(title).append(" *****").append(kLineBreak).append(kLineBreak);
  for (const ReportLine& line : lines) text.append(line.label).append(line.value).append(kLineBreak);
  return text;
}

}  // namespace qbx::calculators
