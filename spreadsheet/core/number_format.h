#pragma once
// Number format codes: parsing and rendering a value to its shown text.
//
// A code has up to four sections separated by ";": positive, negative, zero
// and text (conditions such as "[>100]" replace the sign rules). Supported:
// "General" (at most 11 characters, E notation when the number does not fit);
// digit placeholders "0" "#" "?", ".", "," (grouping between digits, scaling by
// 1000 when trailing), "%", "E+" "E-" "e+" "e-", fractions ("# ?/?",
// "# ??/??", "# ?/8"), "_x" (a blank as wide as x), "\x", "\"text\"", "@",
// "*x" (fill; shown as nothing), colours "[Red]" ... "[Color12]", conditions,
// dates and times (d..dddd, m..mmmm, yy, yyyy, h, hh, mm, ss, AM/PM, A/P,
// [h] [m] [s], fractions of seconds "ss.00").
//
// Shown numbers: the value is first rounded to 15 significant digits, then
// half away from zero at the format's last place ("0.00": 1.005 -> "1.01";
// "0": -2.5 -> "-3"). Serial dates count from 30 December 1899 = 0, or from
// 1 January 1904 = 0 in a workbook of that date system.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "spreadsheet/core/serial_date.h"
#include "spreadsheet/core/value.h"

namespace qbx::spreadsheet {

struct RenderedText {
  std::string text;
  bool hasColor = false;
  uint32_t color = 0;   // 0x00BBGGRR when a named colour was given
  int colorIndex = 0;   // 1..56 for "[ColorN]" (look up the workbook palette), else 0
};

class NumberFormat {
 public:
  // Parses a code. On failure returns null and a clear text in error.
  static std::shared_ptr<const NumberFormat> Parse(std::string_view code, std::string* error = nullptr);
  // The shared "General" format.
  static std::shared_ptr<const NumberFormat> General();

  // Dates and times count their days in the workbook's date system.
  RenderedText Render(const Value& v, DateSystem dates = DateSystem::k1900) const;
  const std::string& Code() const { return code_; }
  bool IsDate() const;  // the first section shows a date or a time

  struct Impl;
  ~NumberFormat();
  NumberFormat();

 private:
  std::string code_;
  std::unique_ptr<Impl> impl_;
};

// "General" rendering of a number on its own (at most 11 characters).
std::string GeneralText(double d);

}  // namespace qbx::spreadsheet
