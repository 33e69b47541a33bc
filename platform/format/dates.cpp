/*
 * Converts between calendar dates and day numbers, reads typed dates and times, and supplies the
 * current time. The conversions meet in DaysFromCivil and CivilFromDays, which count from 1970 and
 * check nothing; the public functions test the range first and apply kEpochShift. Input that names
 * no date or time comes back as nullopt. Now, Today and SetClockForTests share one optional fixed
 * time, guarded by a mutex.
 */
#include "platform/format/dates.h"

#include <ctime>
#include <mutex>

namespace qbx::format {
namespace {

// Days from 1 January 1970 of a proleptic Gregorian date (the civil
// calendar algorithm: eras of 400 years, years starting in March).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count towards the year before, which puts a leap day at the end of its
  // year.
  y -= m <= 2;
  // Rounds down for negative years too: -1 belongs to era -1, where plain division would give 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: 0 for 1 March, 31 for 1 April. Adding -3 wraps in unsigned arithmetic and
  // still yields m - 3.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1 March 1970, era is 4 and doe 135139, so 584388 + 135139 - 719468 gives 59.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out leap days before dividing by 365. The last day of an era, 146096,
  // becomes 145999 and so year 399, not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March, so 0 is March and 10 is January, which belongs to the next
  // calendar year.
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

// 30 December 1899 counted from 1 January 1970.
constexpr int64_t kEpochShift = -25569;
// Day numbers of 1 January 1 and 31 December 9999.
constexpr int64_t kFirstDay = -693593;
constexpr int64_t kLastDay = 2958465;

// Guards fixed_clock, which Now reads and SetClockForTests replaces.
std::mutex clock_mutex;
std::optional<DateTime> fixed_clock;

bool Digit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int MonthLength(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
         day <= MonthLength(year, month);
}

std::optional<int32_t> DayNumber(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return std::nullopt;
  return static_cast<int32_t>(DaysFromCivil(year, static_cast<unsigned>(month),
                                            static_cast<unsigned>(day)) -
                              kEpochShift);
}

std::optional<int32_t> DayNumber(const DateTime& when) {
  return DayNumber(when.year, when.month, when.day);
}

std::optional<DateTime> DateOfDayNumber(int32_t dayNumber) {
  if (dayNumber < kFirstDay || dayNumber > kLastDay) return std::nullopt;
  DateTime d;
  CivilFromDays(static_cast<int64_t>(dayNumber) + kEpochShift, d.year, d.month, d.day);
  return d;
}

// Day 43525 leaves remainder 5, giving 6, a Friday. Adding 7 lifts the negative remainders of
// earlier days: day -7 gives 7, again a Saturday.
int Weekday(int32_t dayNumber) {
  // Day 0 was a Saturday (7).
  const int64_t r = ((static_cast<int64_t>(dayNumber) + 6) % 7 + 7) % 7;
  return static_cast<int>(r) + 1;
}

std::optional<DateTime> AddDays(const DateTime& when, int64_t days) {
  const auto start = DayNumber(when);
  if (!start) return std::nullopt;
  const int64_t target = *start + days;
  // The range is checked before narrowing to 32 bits, and it is the range DateOfDayNumber accepts,
  // so d always holds a date below.
  if (target < kFirstDay || target > kLastDay) return std::nullopt;
  auto d = DateOfDayNumber(static_cast<int32_t>(target));
  d->hour = when.hour;
  d->minute = when.minute;
  d->second = when.second;
  return d;
}

int ExpandTwoDigitYear(int yy, int thisYear) {
  const int low = thisYear - 50;
  // For 2026, low is 1976 and the century starts at 1900: 30 gives 1930, which is below low and
  // becomes 2030, while 76 stays 1976.
  int year = low - ((low % 100) + 100) % 100 + yy;
  if (year < low) year += 100;
  return year;
}

std::optional<DateTime> ParseMaskedDate(std::string_view text, int thisYear) {
  if (text.size() != 8 || text[2] != '-' || text[5] != '-') return std::nullopt;
  for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
    if (!Digit(text[i])) return std::nullopt;
  auto two = [&](size_t i) { return (text[i] - '0') * 10 + (text[i + 1] - '0'); };
  DateTime d;
  d.month = two(0);
  d.day = two(3);
  // The year is expanded before the date is checked, so in 2026 "02-29-00" is accepted as a day of
  // 2000.
  d.year = ExpandTwoDigitYear(two(6), thisYear);
  if (!IsValidDate(d.year, d.month, d.day)) return std::nullopt;
  return d;
}

std::optional<TimeOfDay> ParseTime(std::string_view text) {
  std::string_view s = Trim(text);
  // An am/pm marker at the end.
  int meridiem = 0;  // 0 none, 1 am, 2 pm
  if (s.size() >= 2) {
    const char a = static_cast<char>(s[s.size() - 2] | 0x20);
    const char m = static_cast<char>(s[s.size() - 1] | 0x20);
    if ((a == 'a' || a == 'p') && m == 'm') {
      meridiem = a == 'a' ? 1 : 2;
      s.remove_suffix(2);
      // Removes one blank only; with two before the marker, the one left over makes the parse
      // fail.
      if (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    }
  }
  int parts[3] = {0, 0, 0};
  int count = 0;
  size_t i = 0;
  while (true) {
    const size_t start = i;
    while (i < s.size() && Digit(s[i])) ++i;
    const size_t len = i - start;
    // A trailing colon, as in "7:", leads to an empty part and is refused here.
    if (count == 0 ? (len < 1 || len > 2) : len != 2) return std::nullopt;
    int v = 0;
    for (size_t k = start; k < i; ++k) v = v * 10 + (s[k] - '0');
    parts[count++] = v;
    if (i == s.size()) break;
    // Refusing a fourth part here keeps parts from being overrun.
    if (s[i] != ':' || count == 3) return std::nullopt;
    ++i;
  }
  TimeOfDay t{parts[0], parts[1], parts[2]};
  if (t.minute > 59 || t.second > 59) return std::nullopt;
  if (meridiem != 0) {
    if (t.hour > 12) return std::nullopt;
    // Setting 12 to 0 first makes "12:30am" 0:30 and lets the afternoon step turn "12:30pm" into
    // 12:30 and "2:00pm" into 14:00.
    if (t.hour == 12) t.hour = 0;
    if (meridiem == 2) t.hour += 12;
  } else if (t.hour > 23) {
    return std::nullopt;
  }
  return t;
}

DateTime Now() {
  {
    std::lock_guard lock(clock_mutex);
    if (fixed_clock) return *fixed_clock;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own struct, so threads do not share a result buffer.
  localtime_r(&now, &local);
  DateTime d;
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  d.second = local.tm_sec;
  return d;
}

DateTime Today() {
  // Going through Now makes a fixed clock set the date here too.
  DateTime d = Now();
  d.hour = d.minute = d.second = 0;
  return d;
}

// The setting holds for the whole process until the next call.
void SetClockForTests(std::optional<DateTime> when) {
  std::lock_guard lock(clock_mutex);
  fixed_clock = when;
}

}  // namespace qbx::format
