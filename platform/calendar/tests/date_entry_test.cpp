/*
 * Checks how typed dates and times are read and how they are written back. Dates are read month
 * first or in ISO order, and today is passed in, so the results don't depend on the clock.
 */
#include "platform/calendar/core/date_entry.h"

#include <gtest/gtest.h>

namespace qbx::calendar {
namespace {

TEST(DateEntryTest, TypedDatesWithATwoDigitYearWindowThatMovesWithToday) {
  // A two-digit year falls from 50 years back to 49 ahead of today: in 2026, 75 is 2075 but 76 is
  // 1976. In 2070, 30 means 2030, since 2130 would be 60 years ahead.
  struct Case {
    const char* text;
    Date today;
    std::optional<Date> expected;
  } cases[] = {
      {"3/5/2026", {2026, 1, 1}, Date{2026, 3, 5}},
      {" 03/05/26 ", {2026, 1, 1}, Date{2026, 3, 5}},
      {"3-5-26", {2026, 1, 1}, Date{2026, 3, 5}},
      {"2026-03-05", {2026, 1, 1}, Date{2026, 3, 5}},
      {"1/1/75", {2026, 1, 1}, Date{2075, 1, 1}},   // 49 years ahead
      {"1/1/76", {2026, 1, 1}, Date{1976, 1, 1}},   // 50 years back
      {"1/1/30", {2070, 6, 1}, Date{2030, 1, 1}},   // no fixed 2029 limit
      {"2/29/2024", {2026, 1, 1}, Date{2024, 2, 29}},
      {"2/29/2023", {2026, 1, 1}, std::nullopt},
      {"13/1/2026", {2026, 1, 1}, std::nullopt},
      {"3/5", {2026, 1, 1}, std::nullopt},
      {"3/5/202", {2026, 1, 1}, std::nullopt},
      {"tomorrow", {2026, 1, 1}, std::nullopt},
      {"", {2026, 1, 1}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseEnteredDate(c.text, c.today), c.expected) << c.text;
}

TEST(DateEntryTest, TypedTimesInTwelveAndTwentyFourHourForm) {
  // Twelve is the special hour: 12:00 AM is 0 and 12:15 PM stays 12. An hour of 13 is refused
  // together with "pm", and minutes need two digits.
  struct Case {
    const char* text;
    int hour, minute;  // -1: refused
  } cases[] = {
      {"7:30 AM", 7, 30}, {"7:30pm", 19, 30}, {"19:30", 19, 30}, {"7 pm", 19, 0},
      {"12:00 AM", 0, 0}, {"12:15 PM", 12, 15}, {"0:00", 0, 0},  {"13:00 pm", -1, 0},
      {"7:60", -1, 0},    {"24:00", -1, 0},    {"7:5", -1, 0},   {"noon", -1, 0},
  };
  for (const Case& c : cases) {
    const auto t = ParseEnteredTime(c.text);
    if (c.hour < 0) {
      EXPECT_FALSE(t.has_value()) << c.text;
    } else {
      // The assertion ends the test here, so an empty result is not dereferenced below.
      ASSERT_TRUE(t.has_value()) << c.text;
      EXPECT_EQ(t->hour, c.hour) << c.text;
      EXPECT_EQ(t->minute, c.minute) << c.text;
    }
  }
  EXPECT_EQ(FormatEnteredTime(0, 5), "12:05 AM");
  EXPECT_EQ(FormatEnteredTime(13, 30), "1:30 PM");
  EXPECT_EQ(FormatEnteredDate({2026, 3, 5}), "3/5/2026");
}

}  // namespace
}  // namespace qbx::calendar
