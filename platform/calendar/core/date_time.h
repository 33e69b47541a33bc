#pragma once
// Local calendar dates and times without a time zone, as the planner keeps
// them: stored as ISO-8601 text ("2026-03-05T07:30:00"), compared and moved
// by whole minutes and days. No locale is consulted.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qbx::calendar {

struct Date {
  int year = 2000, month = 1, day = 1;
  auto operator<=>(const Date&) const = default;
};

struct DateTime {
  Date date;
  int hour = 0, minute = 0, second = 0;
  auto operator<=>(const DateTime&) const = default;
};

// Days since 1 January 1970 (negative before), proleptic Gregorian.
std::int64_t DayNumber(const Date& date);
Date DateFromDayNumber(std::int64_t days);
// 0 = Sunday .. 6 = Saturday.
int Weekday(const Date& date);
int DaysInMonth(int year, int month);
bool IsValid(const Date& date);
bool IsValid(const DateTime& when);
Date AddDays(const Date& date, std::int64_t days);
// Minutes since 1 January 1970 00:00 (seconds dropped).
std::int64_t MinuteNumber(const DateTime& when);
DateTime DateTimeFromMinutes(std::int64_t minutes);
DateTime AddMinutes(const DateTime& when, std::int64_t minutes);

// "yyyy-mm-dd" and "yyyy-mm-ddThh:mm:ss"; four-digit years always.
std::string ToIso(const Date& date);
std::string ToIso(const DateTime& when);
// Reads what ToIso writes (a date alone reads as midnight); nullopt for any
// other text or an impossible date or time.
std::optional<Date> ParseIsoDate(std::string_view text);
std::optional<DateTime> ParseIsoDateTime(std::string_view text);

}  // namespace qbx::calendar
