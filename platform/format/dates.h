#pragma once
// Calendar arithmetic, reading dates and times as the user types them, and
// the program's one clock.
//
// A day number counts days since 30 December 1899 (day 0): 1 January 1900 is
// day 2, 1 March 2019 is 43525, days before day 0 are negative. Dates follow
// the Gregorian calendar backwards too (proleptic), for the years 1 to 9999.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/format/picture_format.h"

namespace qbx::format {

inline constexpr int kMinYear = 1;
inline constexpr int kMaxYear = 9999;

bool IsLeapYear(int year);
// Days of the month (28..31); 0 for a month outside 1..12.
int MonthLength(int year, int month);
// True when year, month and day name a day of the years 1..9999.
bool IsValidDate(int year, int month, int day);

// The day number of a valid date (the time of day is ignored). Dates that
// IsValidDate refuses give nullopt.
std::optional<int32_t> DayNumber(int year, int month, int day);
std::optional<int32_t> DayNumber(const DateTime& when);
// The date of a day number (time of day 0:00:00); nullopt outside 1..9999.
std::optional<DateTime> DateOfDayNumber(int32_t dayNumber);
// 1 Sunday .. 7 Saturday.
int Weekday(int32_t dayNumber);
// The date days after (before, when negative) when, keeping its time of day;
// nullopt when the result leaves the years 1..9999.
std::optional<DateTime> AddDays(const DateTime& when, int64_t days);

// The four-digit year of a two-digit year: of the 100 years from
// thisYear - 50 to thisYear + 49 the one that ends in yy (in 2026 "30" is
// 2030 and "76" is 1976).
int ExpandTwoDigitYear(int yy, int thisYear);

// Reads "mm-dd-yy" as a masked box "##-##-##" holds it: exactly two digits
// for each part ("_" or a blank marks an unfilled place, which makes it no
// date). The year is expanded by ExpandTwoDigitYear with thisYear. Anything
// else, or a day that does not exist, gives nullopt.
std::optional<DateTime> ParseMaskedDate(std::string_view text, int thisYear);

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0;
  int Seconds() const { return hour * 3600 + minute * 60 + second; }
  bool operator==(const TimeOfDay&) const = default;
};

// Reads a time of day: "h", "h:mm" or "h:mm:ss" (hours of one or two digits,
// minutes and seconds of two), each optionally followed by "am" or "pm" in
// any letter case, with or without a blank ("2:00pm", "07:00 AM"). With
// am/pm the hours run 1..12 (12 am is midnight, 12 pm noon; 0 is taken as
// 0); without, 0..23. Blanks around the text are ignored. Anything else
// gives nullopt.
std::optional<TimeOfDay> ParseTime(std::string_view text);

// The program's clock: the system's local date and time, unless a test has
// set a fixed one.
DateTime Now();
// Today's date at 0:00:00.
DateTime Today();
// Fixes the clock at when (tests); nullopt returns to the system clock.
void SetClockForTests(std::optional<DateTime> when);

}  // namespace qbx::format
