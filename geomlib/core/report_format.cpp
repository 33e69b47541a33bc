/*
 * Formats numbers for the reports and collects their lines under a hard size limit. Decimals and
 * field width are read from the shared library state on each call, so a change there affects the
 * next value formatted. ReportWriter::Value builds a whole line and hands it to Line, which alone
 * decides whether it fits.
 */
#include "geomlib/core/report_format.h"

#include <algorithm>
#include <cmath>

#include "geomlib/core/library_state.h"
#include "platform/format/picture_format.h"

namespace qbx::geomlib {

namespace {

std::string FixedPattern() {
  // Three decimals give the pattern "0.000"; none gives "0", without a point.
  const int32_t decimals = std::max<int32_t>(0, State().reportDecimals);
  std::string pattern = "0";
  if (decimals > 0) {
    pattern += '.';
    pattern.append(static_cast<std::size_t>(decimals), '0');
  }
  return pattern;
}

std::string PadLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::string FormatReportFixed(float value) {
  if (!std::isfinite(value)) value = kReportMarker;
  return qbx::format::FormatNumber(value, FixedPattern());
}

std::string FormatReportValue(float value) {
  const int32_t width = std::max<int32_t>(0, State().reportFieldWidth);
  return PadLeft(FormatReportFixed(value), static_cast<std::size_t>(width));
}

std::string FormatReportCount(double count) {
  if (!std::isfinite(count)) count = 0;
  return PadLeft(qbx::format::FormatNumber(count, "0"), 4);
}

void ReportWriter::Line(std::string_view text, int breaks) {
  if (full_) return;
  // Each break counts as two characters, and the whole line is measured before anything is
  // appended, so no partial line is left behind.
  const std::size_t needed = text.size() + 2 * static_cast<std::size_t>(std::max(breaks, 0));
  if (text_.size() + needed > capacity_) {
    full_ = true;
    return;
  }
  text_.append(text);
  for (int i = 0; i < breaks; ++i) text_ += "\r\n";
}

void ReportWriter::Value(std::string_view label, float value) {
  if (full_) return;
  std::string line(label);
  line += FormatReportValue(value);
  Line(line);
}

}  // namespace qbx::geomlib
