#pragma once
// Numbers and dates written through picture patterns.
//
// Number patterns: "0" prints a digit always, "#" a digit only where it is
// significant (no leading zeros before the point, no trailing zeros after it),
// "." is the decimal point, ";" separates the positive pattern from the
// negative one, and every other character is printed as it stands.
//
// In detail:
// - Value. The double is taken exactly as it is stored in binary; a float
//   argument widens to double without change, so a float is formatted by its
//   own exact value (2.675f is 2.67499995..., written "2.67" by "0.00").
//   There is no detour through a shortest decimal text. So 1/3 computed as a
//   float gives "0.333333" with six places, and a float that holds exactly
//   90 (1.5707964f * 57.29577951 stored as a float) gives "90.0" with eight.
// - Rounding. The exact value is rounded at the last decimal place of the
//   pattern (the number of "0"/"#" after the point; none: to a whole number),
//   an exact half going away from zero: 2.25 -> "2.3", -2.25 -> "-2.3",
//   0.125 -> "0.13" with "0.00". Exact ties exist only for values with few
//   binary decimals such as 0.125 or 2.25.
// - Sign. With one section a negative value gets "-" at the very front of the
//   text. With two sections ("pos;neg") a negative value is written by its
//   magnitude through the second section, which supplies any sign itself
//   ("#####.0000;-####.0000"); an empty second section counts as none; text
//   after a second ";" is not used. A value that rounds to zero is written
//   as zero by the first section, never with a minus (-0.00001 with "0.0"
//   gives "0.0"; -0.0 likewise).
// - Integer part. "0" and "#" before the point are filled from the right with
//   the integer digits. Digits are printed from the leftmost "0" onwards even
//   where a "#" stands to its right ("#0#" writes 5 as "05"); leading "#"s
//   print nothing, so "#####" writes 0 as the empty text and "###.0###"
//   writes 0.1 as ".1". Digits beyond the pattern's slots are all printed
//   where the first slot stands (1234.5 with "##0.0###" is "1234.5"): the
//   integer part is never cut. A pattern without integer slots writes the
//   integer digits, if any, just before the point (at its end when it has no
//   point).
// - Fraction. The point is printed whenever the pattern has one, also when
//   no decimal follows it (1 with "##0.####" is "1."). Decimals run left to
//   right; each "0" prints its digit, each "#" only while a non-zero digit or
//   a "0" slot still follows. Only the first "." is the point; later ones
//   are literals.
// - Literals. Every other character (letters, blanks, "-", ":", ",", "%",
//   ...) is printed where it stands, also between suppressed "#"s: "00-00"
//   writes 123456 as "1234-56" and 5 as "00-05". "\" makes the next
//   character a literal ("##0\%", in C++ source "##0\\%", writes 100 as
//   "100%"; "\0" is a literal 0); the backslash itself is not printed.
//   "," is not a grouping separator and "%" does not scale.
// - Empty pattern (or empty section): the general form, the shortest text
//   that reads back to the value, at single precision when the value is
//   exactly a float (1.1f -> "1.1"), fixed notation for magnitudes from 1e-5
//   to below 1e15, scientific ("1e+20") outside; 0 and -0 give "0".
// - NaN and infinities give "nan", "inf" and "-inf" whatever the pattern.
// - No locale is consulted: the point is always ".".
//
// Date patterns (FormatDate), letters without regard to case:
//   d / dd        day of the month, 1 or 2 digits / 2 digits
//   ddd / dddd    weekday name, "Sun" / "Sunday" (English; longer runs: dddd)
//   m / mm        month, 1 or 2 digits / 2 digits, but minutes when the
//                 nearest preceding field is an hour or the nearest following
//                 field is seconds ("hh:mm", "mm:ss")
//   mmm / mmmm    month name, "Jan" / "January" (longer runs: mmmm)
//   n / nn        minutes
//   yy / yyyy     year, 2 digits / at least 4 digits (runs of 1-2: yy,
//                 3 or more: yyyy)
//   h / hh        hour; 12-hour clock (12 for 0 and 12) when the pattern
//                 holds an AM/PM marker, else 0..23
//   s / ss        seconds
//   am/pm, a/p    "am"/"pm" or "a"/"p" (hour 12 and later is pm), printed in
//                 the letter case written in the pattern ("AM/PM" -> "PM")
// Every other character is a literal; "\" makes the next one a literal,
// which letters d, m, y, h, n and s need ("\d\a\y" writes "day"). Names
// of a month outside 1..12 (and the weekday of such a date) print nothing.
// A whole pattern that names a form, without regard to case, stands for a
// fixed US English pattern: "Long Date" ("dddd, mmmm dd, yyyy"), "Medium
// Date" ("dd-mmm-yy"), "Short Date" ("m/d/yyyy"), "Long Time" ("h:mm:ss
// AM/PM"), "Medium Time" ("hh:mm AM/PM"), "Short Time" ("hh:mm") and
// "General Date" ("m/d/yyyy h:mm:ss AM/PM", the date left out for
// 30 December 1899 and the time for midnight).
#include <string>
#include <string_view>

namespace qbx::format {

// Formats value with the number pattern (rules above). Values below 2^64
// with up to 19 decimal places are rounded with integer arithmetic (about
// 40 ns a call for "##0.0###"); more places or larger values take an exact
// but slower path.
std::string FormatNumber(double value, std::string_view pattern);

struct DateTime {
  int year = 1900, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// Formats a date and time with a date pattern such as "mm-dd-yy" or
// "hh:mm am/pm".
std::string FormatDate(const DateTime& when, std::string_view pattern);

}  // namespace qbx::format
