#pragma once
// Numbers and dates written through picture patterns.
//
// Number patterns: "0" prints a digit always, "#" a digit only where it is
// significant (no leading zeros before the point, no trailing zeros after it),
// "." is the decimal point, ";" separates the positive pattern from the
// negative one, and every other character is printed as it stands.
//
// (Rounding and conversion rules: see FormatNumber.)
#include <string>
#include <string_view>

namespace qbx::format {

// Formats value with the number pattern.
std::string FormatNumber(double value, std::string_view pattern);

struct DateTime {
  int year = 1900, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// Formats a date and time with a date pattern such as "mm-dd-yy" or
// "hh:mm am/pm".
std::string FormatDate(const DateTime& when, std::string_view pattern);

}  // namespace qbx::format
