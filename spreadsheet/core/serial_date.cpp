/*
 * Converts between calendar dates and serial days by way of day counts from 1970, and supplies the
 * current time. Both directions use years that start in March and eras of 400 years, which are
 * 146097 days each.
 */
#include "spreadsheet/core/serial_date.h"

#include <cmath>
#include <ctime>

namespace qbx::spreadsheet {

namespace {
// Days from 1970-01-01 to a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // January and February count to the year before, which puts the leap day at the year's end,
  // where it shifts no month start.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}
constexpr long long kEpochOffset = 25569;  // 1970-01-01 as a serial day

std::function<double()>& Clock() {
  static std::function<double()> clock;
  return clock;
}
}  // namespace

double SerialFromDate(int year, int month, int day) {
  long long y = year, m = month - 1;
  // Month 13 becomes January of the next year and month 0 December of the year before; the extra
  // 12 keeps the remainder from going negative.
  y += m >= 0 ? m / 12 : -((11 - m) / 12);
  m = ((m % 12) + 12) % 12;
  return static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(m + 1), 1) + kEpochOffset + (day - 1));
}

CivilDate DateFromSerial(long long serial) {
  long long z = serial - kEpochOffset + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing, so that the last day of a leap year does not spill
  // into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return CivilDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// The second addition of 7 keeps days before day 0 in range: -7 gives 6, a Saturday.
int WeekdayFromSerial(long long serial) {
  // Day 0 (30 December 1899) was a Saturday.
  return static_cast<int>(((serial + 6) % 7 + 7) % 7);
}

double NowSerial() {
  if (Clock()) return Clock()();
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return SerialFromDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
         (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
}

void SetClockForTesting(std::function<double()> clock) { Clock() = std::move(clock); }

}  // namespace qbx::spreadsheet
