/*
 * Checks the print formats held at start-up, their lookup by name, the dates a report prints and
 * the hours a printed day shows. The first two tests use one combined list in which each name
 * occurs twice, so the order in which it is built decides what a lookup finds. The others need no
 * list: they change a step or an hour on a local object and call the function under test again.
 */
#include "platform/calendar/core/print_format.h"

#include <gtest/gtest.h>

#include <set>

namespace qbx::calendar {
namespace {

// The design formats must come first: the generated ones are appended at 16 to 31 under the same
// names, and a lookup returns the first match. The month format in landscape is at 5 and at 21,
// and 5 is the answer.
std::vector<PrintFormat> StartUpFormats() {
  auto formats = DesignPrintFormats();
  AddTestPrintFormats(formats);
  return formats;
}

TEST(PrintFormats, StartUpHoldsThirtyTwoWithEveryNameTwiceAndLookupFindsTheDesignOne) {
  const auto formats = StartUpFormats();
  ASSERT_EQ(formats.size(), 32u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(formats[i].name, formats[i + 16].name);
    names.insert(formats[i].name);
    EXPECT_EQ(formats[i].dayIncrement, 0);
    ASSERT_EQ(formats[i].elements.size(), 1u);
    EXPECT_EQ(formats[i].elements[0].name, "Element 1");
  }
  // Sixteen different names in the first half mean that a name repeats only across the two halves,
  // never within one.
  EXPECT_EQ(names.size(), 16u);
  EXPECT_EQ(formats[0].name, "DayView Format Test (portrait)");
  EXPECT_EQ(formats[15].name, "Contacts Format Test (landscape)");
  // The design's landscape month format is a shape; the generated one a month view.
  EXPECT_EQ(FindPrintFormat(formats, "MonthView Format Test (landscape)"), 5);
  EXPECT_EQ(formats[5].elements[0].itemType, ItemType::Shape);
  EXPECT_EQ(formats[21].elements[0].itemType, ItemType::MonthView);
  EXPECT_EQ(formats[21].elements[0].rotation, Rotation::R270);
  const PrintElement& hello = formats[FindPrintFormat(formats, "Caption Format Test (portrait)")]
                                  .elements[0];
  EXPECT_EQ(hello.caption, "Hello World!");
  EXPECT_EQ(hello.font, (CaptionFont{"Arial", 21, false, true}));
  const PrintElement& ellipse = formats[8].elements[0];
  EXPECT_EQ(ellipse.shape, ShapeKind::Ellipse);
  EXPECT_EQ(ellipse.penWidth, 10);
  EXPECT_EQ(formats[9].elements[0].height, 100);
}

TEST(PrintFormats, LookupIsExactAndCaseSensitive) {
  const auto formats = StartUpFormats();
  EXPECT_EQ(FindPrintFormat(formats, "dayview format test (portrait)"), -1);
  EXPECT_EQ(FindPrintFormat(formats, ""), -1);
  // The trailing blank shows that names are not trimmed before they are compared.
  EXPECT_EQ(FindPrintFormat(formats, "DayView Format Test (portrait) "), -1);
  EXPECT_EQ(FindPrintFormat({}, "DayView Format Test (portrait)"), -1);
}

TEST(PrintFormats, ReportDatesEndForEveryIncrement) {
  PrintFormat format;
  const Date first{2019, 3, 1};
  struct Case {
    int increment;
    DayUnit unit;
    Date last;
    std::size_t pages;
    Date lastPrinted;
  };
  // A step of zero or less would never reach the last day, so it counts as one day. Weekly from
  // 3/1 gives 3/1, 3/8, 3/15, 3/22 and 3/29; the next, 4/5, lies past 3/31, so five pages are
  // printed and the last date is not the end of the range.
  const Case cases[] = {
      {0, DayUnit::Day, {2019, 3, 7}, 7, {2019, 3, 7}},   // 0 steps one day
      {-5, DayUnit::Day, {2019, 3, 3}, 3, {2019, 3, 3}},  // negative too
      {1, DayUnit::Day, {2019, 3, 1}, 1, {2019, 3, 1}},
      {2, DayUnit::Day, {2019, 3, 7}, 4, {2019, 3, 7}},
      {1, DayUnit::Week, {2019, 3, 31}, 5, {2019, 3, 29}},
      {1, DayUnit::Month, {2019, 12, 31}, 10, {2019, 12, 1}},
      {1, DayUnit::Year, {2021, 3, 1}, 3, {2021, 3, 1}},
  };
  for (const Case& c : cases) {
    format.dayIncrement = c.increment;
    format.dayUnit = c.unit;
    const auto dates = ReportDates(first, c.last, format);
    // Stops here on a wrong count, so that front and back are not called on an empty list.
    ASSERT_EQ(dates.size(), c.pages) << c.increment;
    EXPECT_EQ(dates.front(), first);
    EXPECT_EQ(dates.back(), c.lastPrinted);
  }
  // A range that ends before it starts prints nothing, whatever the step.
  EXPECT_TRUE(ReportDates({2019, 3, 2}, {2019, 3, 1}, format).empty());
}

TEST(PrintFormats, MonthStepsFromTheEndOfAMonthKeepToMonthEnds) {
  PrintFormat format;
  format.dayIncrement = 1;
  format.dayUnit = DayUnit::Month;
  const auto dates = ReportDates({2019, 1, 31}, {2019, 4, 30}, format);
  ASSERT_EQ(dates.size(), 4u);
  EXPECT_EQ(dates[1], (Date{2019, 2, 28}));
  // February cuts the 31st to the 28th, but March is back at the 31st: the shortened day is not
  // carried into the later months.
  EXPECT_EQ(dates[2], (Date{2019, 3, 31}));
  EXPECT_EQ(dates[3], (Date{2019, 4, 30}));
}

TEST(PrintFormats, DayEndNotAfterStartPrintsToMidnight) {
  PrinterSettings settings;  // 7:00 to 6:00
  EXPECT_EQ(PrintedDayHours(settings).start, 7);
  EXPECT_EQ(PrintedDayHours(settings).end, 24);
  // Equal hours count as an end not after the start, so the day runs to 24 and not for zero hours.
  settings.dayEndHour = 7;
  EXPECT_EQ(PrintedDayHours(settings).end, 24);
  settings.dayEndHour = 17;
  EXPECT_EQ(PrintedDayHours(settings).end, 17);
}

}  // namespace
}  // namespace qbx::calendar
