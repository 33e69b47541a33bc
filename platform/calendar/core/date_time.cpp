/*
 * Converts dates to a running day number and back, and builds the weekday, day and minute
 * arithmetic on that number. AddDays and AddMinutes convert to a count, add and convert back, so
 * month ends and leap years need no cases of their own. The arithmetic does not check its input;
 * IsValid does that, and both ISO parsers apply it before they return a value.
 */
#include "platform/calendar/core/date_time.h"

#include <charconv>

namespace qbx::calendar {
namespace {

// Howard Hinnant's civil-from-days algorithms.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as months of the previous year, so the year starts in March and the
  // leap day comes last. For 1 January 1970, y becomes 1969, era 4, yoe 369, doy 306 and doe
  // 135080, which gives day 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The -3 is added in unsigned arithmetic and wraps to the right month index: March is 0, with 0
  // days before it, April 1 with 31, May 2 with 61.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Rounds down where plain division rounds towards zero: -1 by 1440 gives -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The sign goes before the zeros and does not count towards width; a longer number is not cut.
// Year 33 at width 4 gives "0033".
void AppendPadded(std::string& out, int value, int width) {
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value < 0 ? -value : value);
  (void)ec;
  if (value < 0) out.push_back('-');
  for (int n = static_cast<int>(end - buffer); n < width; ++n) out.push_back('0');
  out.append(buffer, end);
}

// Digits are checked first because from_chars alone would accept a minus sign. The whole width
// must be digits, so "3-" is refused.
bool ReadNumber(std::string_view text, std::size_t pos, std::size_t width, int& value) {
  if (pos + width > text.size()) return false;
  for (std::size_t i = pos; i < pos + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  auto [end, ec] = std::from_chars(text.data() + pos, text.data() + pos + width, value);
  return ec == std::errc() && end == text.data() + pos + width;
}

}  // namespace

std::int64_t DayNumber(const Date& date) {
  return DaysFromCivil(date.year, static_cast<unsigned>(date.month),
                       static_cast<unsigned>(date.day));
}

// The inverse of DaysFromCivil, with the same March-based year and 400-year eras of 146097 days.
Date DateFromDayNumber(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days before dividing. On the last day of an era, 146096,
  // they leave 145999, so the year is 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // Indexes 10 and 11 are January and February, which belong to the next civil year; the return
  // line adds that year back.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return Date{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// The added 7 keeps the sum positive before 1970: 31 December 1969 is day -1, which gives 10 % 7 =
// 3, a Wednesday.
int Weekday(const Date& date) {
  // 1 January 1970 was a Thursday (4).
  return static_cast<int>(((DayNumber(date) % 7) + 7 + 4) % 7);
}

// A month outside 1 to 12 gives 0 and never reaches the table. 1900 has no leap day, 2000 has one.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Years end at 9999, the last one the four-digit ISO text can hold.
bool IsValid(const Date& date) {
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

bool IsValid(const DateTime& when) {
  return IsValid(when.date) && when.hour >= 0 && when.hour < 24 && when.minute >= 0 &&
         when.minute < 60 && when.second >= 0 && when.second < 60;
}

Date AddDays(const Date& date, std::int64_t days) {
  return DateFromDayNumber(DayNumber(date) + days);
}

std::int64_t MinuteNumber(const DateTime& when) {
  return DayNumber(when.date) * 1440 + when.hour * 60 + when.minute;
}

DateTime DateTimeFromMinutes(std::int64_t minutes) {
  // Minute -1 falls on day -1 with rest 1439, which is 31 December 1969 23:59; rounding towards
  // zero would leave a negative time.
  const std::int64_t day = FloorDiv(minutes, 1440);
  const int rest = static_cast<int>(minutes - day * 1440);
  return DateTime{DateFromDayNumber(day), rest / 60, rest % 60, 0};
}

DateTime AddMinutes(const DateTime& when, std::int64_t minutes) {
  DateTime moved = DateTimeFromMinutes(MinuteNumber(when) + minutes);
  // The minute count drops the seconds, so they are carried over here.
  moved.second = when.second;
  return moved;
}

std::string ToIso(const Date& date) {
  std::string out;
  out.reserve(10);
  AppendPadded(out, date.year, 4);
  out.push_back('-');
  AppendPadded(out, date.month, 2);
  out.push_back('-');
  AppendPadded(out, date.day, 2);
  return out;
}

std::string ToIso(const DateTime& when) {
  std::string out = ToIso(when.date);
  out.push_back('T');
  AppendPadded(out, when.hour, 2);
  out.push_back(':');
  AppendPadded(out, when.minute, 2);
  out.push_back(':');
  AppendPadded(out, when.second, 2);
  return out;
}

std::optional<Date> ParseIsoDate(std::string_view text) {
  // The length test comes first so that positions 4 and 7 exist.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  Date date;
  if (!ReadNumber(text, 0, 4, date.year) || !ReadNumber(text, 5, 2, date.month) ||
      !ReadNumber(text, 8, 2, date.day) || !IsValid(date)) {
    return std::nullopt;
  }
  return date;
}

std::optional<DateTime> ParseIsoDateTime(std::string_view text) {
  if (text.size() == 10) {
    if (auto date = ParseIsoDate(text)) return DateTime{*date, 0, 0, 0};
    return std::nullopt;
  }
  // A blank is accepted in place of the T, though ToIso writes the T.
  if (text.size() != 19 || (text[10] != 'T' && text[10] != ' ') || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  auto date = ParseIsoDate(text.substr(0, 10));
  if (!date) return std::nullopt;
  DateTime when{*date, 0, 0, 0};
  // IsValid also refuses hour 24 and second 60.
  if (!ReadNumber(text, 11, 2, when.hour) || !ReadNumber(text, 14, 2, when.minute) ||
      !ReadNumber(text, 17, 2, when.second) || !IsValid(when)) {
    return std::nullopt;
  }
  return when;
}

}  // namespace qbx::calendar
