#pragma once
// Number formatting and the text writer shared by the library's report
// calculators (triangle, thread, polygon, gear).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qbx::geomlib {

// What a report gives back: its status and, on success, its text (lines ended
// by CR LF, without the closing NUL).
struct ReportResult {
  int32_t status = 0;
  std::string text;
};

// Characters a report may hold before its closing NUL: the caller's buffer is
// 512 bytes for the triangle report and 2048 for the others.
inline constexpr std::size_t kTriangleReportCapacity = 511;
inline constexpr std::size_t kReportCapacity = 2047;

// Written for a value that a report cannot give (also for a value that came
// out as NaN or infinite).
inline constexpr float kReportMarker = -99.99999f;

// value in fixed point with the report decimals (below 0 counts as 0),
// right-aligned in the report field width (9), never cut. The exact float is
// rounded half away from zero; a value that rounds to zero has no minus sign.
std::string FormatReportValue(float value);
// The same without a minimum width.
std::string FormatReportFixed(float value);
// A whole number right-aligned in 4 characters, never cut.
std::string FormatReportCount(double count);

// Collects report lines up to a hard capacity. A line (with its line breaks)
// is kept only when it fits whole; once one does not fit, it and every later
// line are dropped, so the text ends after the last whole line that fits.
class ReportWriter {
 public:
  explicit ReportWriter(std::size_t capacity) : capacity_(capacity) {}

  // Appends text followed by breaks times CR LF.
  void Line(std::string_view text, int breaks = 1);
  // Label followed by FormatReportValue(value).
  void Value(std::string_view label, float value);

  bool Full() const { return full_; }
  const std::string& Text() const { return text_; }
  std::string Take() { return std::move(text_); }

 private:
  std::size_t capacity_;
  bool full_ = false;
  std::string text_;
};

}  // namespace qbx::geomlib
