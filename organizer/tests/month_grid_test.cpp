/*
 * Checks the month grid's arithmetic and the date picker built on it. A month is reduced to its
 * first weekday and its length, from which cells, days and pointer hits are worked out. The picker
 * tests then follow one shared state through showings that end in accept, cancel or today. At the
 * end every month of the supported years is written to a file and handed to a Python script as a
 * second opinion.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "organizer/core/month_grid.h"
#include "organizer/core/picker_state.h"

namespace qbx::organizer {
namespace {

// Weekdays count from 1 for Sunday to 7 for Saturday.
TEST(MonthGrid, LayoutFirstWeekdayAndLength) {
  struct Case {
    int year, month, weekday, length;
  } cases[] = {
      {2019, 3, 6, 31},   // Friday
      {2020, 3, 1, 31},   // Sunday: day 1 top left
      {2020, 2, 7, 29},   // leap February
      {2019, 2, 6, 28},
      {1900, 2, 5, 28},   // century, not leap
      {2000, 2, 3, 29},
      {2019, 12, 1, 31},  // December through January of the next year
      {2078, 12, 5, 31},
      {1753, 1, 2, 31},
  };
  for (const auto& c : cases) {
    const MonthLayout m = LayoutOfMonth(c.year, c.month);
    EXPECT_EQ(m.firstWeekday, c.weekday) << c.year << "-" << c.month;
    EXPECT_EQ(m.length, c.length) << c.year << "-" << c.month;
  }
}

// Cells count from 1, so day 31 stands in cell 7 + 31 - 1 = 37. Rows and columns count from 0: 36
// / 7 is row 5, and the remainder 1 is the column.
TEST(MonthGrid, SaturdayThirtyOneDayMonthReachesCell37) {
  const MonthLayout m = LayoutOfMonth(2020, 8);  // 1 August 2020 is a Saturday
  ASSERT_EQ(m.firstWeekday, 7);
  EXPECT_EQ(CellOfDay(m, 1), 7);
  EXPECT_EQ(CellOfDay(m, 31), 37);
  EXPECT_EQ(CellRow(37), 5);
  EXPECT_EQ(CellColumn(37), 1);
}

// Points are in units of cells and are clamped to the grid: (3.5, 6.0) falls back to the last row,
// 5 * 7 + 3 + 1 = 39.
TEST(MonthGrid, HitTestStaysInsideTheGrid) {
  EXPECT_EQ(CellAtPoint(0.1, 0.1), 1);
  EXPECT_EQ(CellAtPoint(6.99, 0.5), 7);
  EXPECT_EQ(CellAtPoint(7.0, 0.5), 7);   // right edge: not the next row's first cell
  EXPECT_EQ(CellAtPoint(3.5, 6.0), 39);  // bottom edge: row 6
  EXPECT_EQ(CellAtPoint(-1, -1), 1);
}

TEST(MonthGrid, EmptyCellsHaveNoDay) {
  const MonthLayout m = LayoutOfMonth(2019, 3);  // Friday, 31 days
  EXPECT_EQ(DayInCell(m, 5), 0);
  EXPECT_EQ(DayInCell(m, 6), 1);
  EXPECT_EQ(DayInCell(m, 36), 31);
  EXPECT_EQ(DayInCell(m, 37), 0);
}

class PickerTest : public ::testing::Test {
 protected:
  // The picker state is one shared object that outlives a test, so each test starts by resetting
  // it.
  void SetUp() override { ResetPickerState(); }
  PickerState& p = Picker();
  const format::DateTime today{2019, 3, 14};
};

TEST_F(PickerTest, FirstShowingOpensAtTodayAndBarsSelectDayOne) {
  p.Load(today);
  EXPECT_EQ(p.shownYear, 2019);
  EXPECT_EQ(p.shownMonth, 3);
  EXPECT_EQ(p.selectedDay, 14);
  p.selectedDay = 31;
  p.SetMonth(4);
  EXPECT_EQ(p.selectedDay, 1);
  p.selectedDay = 9;
  p.SetYear(2020);
  EXPECT_EQ(p.selectedDay, 1);
}

TEST_F(PickerTest, ClickOnEmptyCellChangesNothing) {
  p.Load(today);
  p.pointerX = 0.5, p.pointerY = 0.5;  // before 1 March 2019
  EXPECT_FALSE(p.SelectDayAtPointer());
  EXPECT_EQ(p.selectedDay, 14);
  // Column 6 of row 1 is cell 14, and 14 - 6 + 1 = 9 because the month starts in cell 6.
  p.pointerX = 6.5, p.pointerY = 1.5;  // Saturday of the second week: 9 March
  EXPECT_TRUE(p.SelectDayAtPointer());
  EXPECT_EQ(p.selectedDay, 9);
}

TEST_F(PickerTest, CancelReopensAtTheDateTheShowingBeganWith) {
  p.Load(today);
  p.selectedDay = 20;
  const auto accepted = p.Accept();
  EXPECT_EQ(accepted.day, 20);
  // Once a date was accepted, the today passed to Load no longer decides where the picker opens.
  p.Load(today);  // next showing: the date accepted last
  EXPECT_EQ(p.selectedDay, 20);
  p.SetMonth(7);
  p.Cancel();
  p.Load(today);
  EXPECT_EQ(p.shownMonth, 3);
  EXPECT_EQ(p.selectedDay, 20);
  p.GoToday({2021, 5, 2});  // Today then Cancel: today
  p.Cancel();
  p.Load(today);
  EXPECT_EQ(p.shownYear, 2021);
  EXPECT_EQ(p.selectedDay, 2);
}

// A year past the range opens at its last month, a year before it at its first.
TEST_F(PickerTest, TodayOutsideTheCalendarYearsStartsAtTheNearestEnd) {
  p.Load({2100, 6, 1});
  EXPECT_EQ(p.shownYear, 2078);
  EXPECT_EQ(p.shownMonth, 12);
  ResetPickerState();
  p.Load({1700, 6, 1});
  EXPECT_EQ(p.shownYear, 1753);
  EXPECT_EQ(p.shownMonth, 1);
}

}  // namespace
}  // namespace qbx::organizer

namespace qbx::organizer {
namespace {

// Every month of the picker's years against Python's calendar module.
TEST(MonthGrid, AgreesWithPythonCalendarOnEveryMonth) {
  std::string input;
  for (int y = kCalendarFirstYear; y <= kCalendarLastYear; ++y)
    for (int m = 1; m <= 12; ++m) {
      const MonthLayout l = LayoutOfMonth(y, m);
      input += std::to_string(y) + " " + std::to_string(m) + " " + std::to_string(l.firstWeekday) +
               " " + std::to_string(l.length) + " " + std::to_string(CellOfDay(l, l.length)) + "\n";
    }
  const std::string in = ::testing::TempDir() + "months_" + std::to_string(::getpid()) + ".txt";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the script reads it.
  std::ofstream(in) << input;
  const std::string command = "/usr/bin/python3 " QBX_CHECKS "/month_check.py < '" + in + "' 2>&1";
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = pclose(p);
  std::remove(in.c_str());
  EXPECT_EQ(status, 0) << out;
  // 1753 to 2078 are 326 years, times 12 is 3912. The count catches a script that succeeds after
  // reading only part of the input.
  EXPECT_NE(out.find("months=3912"), std::string::npos) << out;
}

}  // namespace
}  // namespace qbx::organizer
