/*
 * Checks the calendar arithmetic on day numbers, weekdays and minutes, and the strict ISO text
 * form.
 */
#include "platform/calendar/core/date_time.h"

#include <gtest/gtest.h>

namespace qbx::calendar {
namespace {

TEST(DateTimeTest, DayNumbersRoundTripAcrossLeapYearsAndCenturies) {
  // The range reaches about 2,190 years to either side of 1970, so negative day numbers are
  // covered too.
  for (std::int64_t day = -800000; day <= 800000; day += 997) {
    EXPECT_EQ(DayNumber(DateFromDayNumber(day)), day);
  }
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(AddDays({2024, 2, 28}, 1), (Date{2024, 2, 29}));
  // 2100 is divisible by 100 but not by 400, so it has no February 29.
  EXPECT_EQ(AddDays({2100, 2, 28}, 1), (Date{2100, 3, 1}));
  EXPECT_EQ(AddDays({2000, 12, 31}, 1), (Date{2001, 1, 1}));
}

TEST(DateTimeTest, WeekdaysStartOnSunday) {
  EXPECT_EQ(Weekday({2026, 12, 13}), 0);  // a Sunday
  EXPECT_EQ(Weekday({2026, 12, 12}), 6);
  EXPECT_EQ(Weekday({2000, 1, 1}), 6);
}

TEST(DateTimeTest, MinutesCrossMidnightBothWays) {
  EXPECT_EQ(AddMinutes({{2026, 12, 31}, 23, 45, 0}, 30), (DateTime{{2027, 1, 1}, 0, 15, 0}));
  // Ten minutes past midnight less 20 is -10, which must round down to the day before, not toward
  // zero.
  EXPECT_EQ(AddMinutes({{1970, 1, 1}, 0, 10, 0}, -20), (DateTime{{1969, 12, 31}, 23, 50, 0}));
}

TEST(DateTimeTest, IsoTextRoundTripsAndRefusesAnythingElse) {
  // A year below 1000 shows that the text is padded to four digits.
  const DateTime when{{987, 3, 5}, 7, 30, 9};
  EXPECT_EQ(ToIso(when), "0987-03-05T07:30:09");
  EXPECT_EQ(ParseIsoDateTime(ToIso(when)), when);
  EXPECT_EQ(ParseIsoDateTime("2026-02-01"), (DateTime{{2026, 2, 1}, 0, 0, 0}));
  // A time needs its seconds and takes no zone suffix, though a date alone reads as midnight.
  for (const char* bad : {"", "2026-02-30", "2026-13-01", "2026-1-01", "2026-01-01T24:00:00",
                          "2026-01-01T10:60:00", "20x6-01-01", "2026-01-01T10:00", "+026-01-01",
                          "2026-01-01T10:00:00Z"}) {
    EXPECT_FALSE(ParseIsoDateTime(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace qbx::calendar
