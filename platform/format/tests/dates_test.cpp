/*
 * Checks the conversion between calendar dates and day numbers, along with weekday, month length,
 * day arithmetic, parsing and clock helpers. Day 0 is 30 December 1899, and dates outside the
 * years 1 to 9999 give an empty optional. Small tables pin the edges, and a run against Python
 * covers the days from 1753 to 2078. The clock test changes state that outlives the call, so it
 * ends by putting the real clock back.
 */
#include "platform/format/dates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace qbx::format {
namespace {

TEST(Dates, DayNumbersBothWays) {
  struct Case { int y, m, d; int32_t n; };
  const Case cases[] = {
      {1899, 12, 30, 0},     {1900, 1, 1, 2},     {2019, 3, 1, 43525}, {1753, 1, 1, -53688},
      {2078, 12, 31, 65380}, {1, 1, 1, -693593},  {9999, 12, 31, 2958465},
      {1900, 3, 1, 61},  // 1900 is no leap year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(DayNumber(c.y, c.m, c.d), c.n);
    const auto back = DateOfDayNumber(c.n);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->year, c.y);
    EXPECT_EQ(back->month, c.m);
    EXPECT_EQ(back->day, c.d);
  }
  EXPECT_FALSE(DateOfDayNumber(-693594));
  EXPECT_FALSE(DateOfDayNumber(2958466));
  EXPECT_FALSE(DayNumber(2019, 2, 29));
  EXPECT_FALSE(DayNumber(0, 12, 31));
  EXPECT_FALSE(DayNumber(10000, 1, 1));
}

TEST(Dates, WeekdayMonthLengthAndAddingDays) {
  // Weekdays run from 1 for Sunday to 7 for Saturday.
  EXPECT_EQ(Weekday(0), 7);       // Saturday 30 Dec 1899
  EXPECT_EQ(Weekday(43525), 6);   // Friday 1 Mar 2019
  EXPECT_EQ(Weekday(-53688), 2);  // Monday 1 Jan 1753
  EXPECT_EQ(MonthLength(2000, 2), 29);
  EXPECT_EQ(MonthLength(2100, 2), 28);
  EXPECT_EQ(MonthLength(2018, 13), 0);

  DateTime d{2017, 12, 31, 14, 30, 0};
  auto next = AddDays(d, 1);
  ASSERT_TRUE(next);
  EXPECT_EQ(FormatDate(*next, "mm-dd-yy hh:mm"), "01-01-18 14:30");
  auto prev = AddDays(DateTime{2018, 3, 1}, -1);
  EXPECT_EQ(FormatDate(*prev, "mm-dd-yy"), "02-28-18");
  EXPECT_FALSE(AddDays(DateTime{9999, 12, 31}, 1));
  EXPECT_FALSE(AddDays(DateTime{1, 1, 1}, -1));
}

// Every day from 1753 to 2078 against Python's datetime and calendar.
TEST(Dates, AgreeWithPythonOnEveryDayFrom1753To2078) {
  const std::string cmd = std::string("/usr/bin/python3 ") + QBX_CALENDAR_REFERENCE;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  int y, m, d, n, w, len;
  int count = 0, wrong = 0;
  int32_t expected_next = -53688;
  while (std::fscanf(pipe.get(), "%d %d %d %d %d %d", &y, &m, &d, &n, &w, &len) == 6) {
    ++count;
    const auto mine = DayNumber(y, m, d);
    const auto back = DateOfDayNumber(n);
    const bool ok = mine == n && n == expected_next && back && back->year == y &&
                    back->month == m && back->day == d && Weekday(n) == w &&
                    MonthLength(y, m) == len;
    // Each bad day is counted, but only the first four are printed.
    if (!ok && ++wrong < 5) ADD_FAILURE() << y << "-" << m << "-" << d << " n=" << n;
    // Restarting from the day just read makes a gap count as one wrong line instead of failing
    // every line after it.
    expected_next = n + 1;
  }
  // Both ends are included, hence the + 1, which makes 119069 days. A script that stops early
  // shows up here, because the loop just ends.
  EXPECT_EQ(count, 65380 + 53688 + 1);
  EXPECT_EQ(wrong, 0);
}

TEST(Dates, TwoDigitYearsMoveWithToday) {
  // The window runs from 50 years before the given year to 49 after it. For 2026 that is 1976 to
  // 2075, so 76 goes back and 75 goes forward.
  EXPECT_EQ(ExpandTwoDigitYear(30, 2026), 2030);
  EXPECT_EQ(ExpandTwoDigitYear(76, 2026), 1976);
  EXPECT_EQ(ExpandTwoDigitYear(75, 2026), 2075);
  EXPECT_EQ(ExpandTwoDigitYear(17, 2018), 2017);
  EXPECT_EQ(ExpandTwoDigitYear(67, 2018), 2067);
  EXPECT_EQ(ExpandTwoDigitYear(68, 2018), 1968);
  EXPECT_EQ(ExpandTwoDigitYear(0, 2099), 2100);
}

TEST(Dates, MaskedDates) {
  struct Case { const char* text; int y, m, d; };
  const Case good[] = {{"12-31-17", 2017, 12, 31}, {"02-29-24", 2024, 2, 29},
                       {"01-01-76", 1976, 1, 1}, {"01-01-30", 2030, 1, 1}};
  for (const Case& c : good) {
    SCOPED_TRACE(c.text);
    const auto d = ParseMaskedDate(c.text, 2026);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->year, c.y);
    EXPECT_EQ(d->month, c.m);
    EXPECT_EQ(d->day, c.d);
  }
  // Each field needs two digits with dashes between, and the day must exist: 02-30-18 has the
  // right shape but still fails.
  for (const char* bad : {"12-31-1", "12-31-__", "1_-31-17", "12-3 -17", "02-30-18", "13-01-18",
                          "00-10-18", "12/31/17", "", "12-31-170", "ab-cd-ef"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseMaskedDate(bad, 2026));
  }
}

TEST(Dates, TimesOfDay) {
  struct Case { const char* text; int h, m, s; };
  const Case good[] = {{"2:00pm", 14, 0, 0},  {"07:00 AM", 7, 0, 0}, {"12:00 AM", 0, 0, 0},
                       {"12:00 pm", 12, 0, 0}, {"7:10", 7, 10, 0},   {"14:00", 14, 0, 0},
                       {"0:30", 0, 30, 0},     {"5:30pm", 17, 30, 0}, {"23:59:59", 23, 59, 59},
                       {"7", 7, 0, 0},         {"7am", 7, 0, 0},     {" 11:15:05 Pm ", 23, 15, 5}};
  for (const Case& c : good) {
    SCOPED_TRACE(c.text);
    const auto t = ParseTime(c.text);
    ASSERT_TRUE(t);
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(*t, (TimeOfDay{c.h, c.m, c.s}));
  }
  // An am or pm marker needs an hour that fits the 12-hour clock, so 13:00pm fails although 14:00
  // alone passes.
  for (const char* bad : {"24:00", "13:00pm", "7:60", "7:00:60", "7:5", "", "pm", "7:00:00:00",
                          "7.30", "-1:00", "7:00 xm", "abc", "123:00"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseTime(bad));
  }
}

TEST(Dates, ClockCanBeSet) {
  SetClockForTests(DateTime{2018, 6, 15, 9, 30, 0});
  EXPECT_EQ(FormatDate(Now(), "yyyy-mm-dd hh:nn"), "2018-06-15 09:30");
  EXPECT_EQ(FormatDate(Today(), "yyyy-mm-dd hh:nn"), "2018-06-15 00:00");
  // The set time stays in force between calls, so it is cleared for the tests that follow.
  SetClockForTests(std::nullopt);
  EXPECT_GE(Now().year, 2024);
}

}  // namespace
}  // namespace qbx::format
