/*
 * Checks the half-hour rows of one day and the text they hold. Labels and row lookup are tested as
 * two directions of one mapping, first with times that fall between rows, then with the stricter
 * question whether a time has a row at all. The last test covers the row text, split at its colon,
 * and the comparison of two grids.
 */
#include <gtest/gtest.h>

#include "organizer/core/day_grid.h"
#include "organizer/core/organizer_values.h"

namespace qbx::organizer {
namespace {

TEST(DayGrid, RowLabelsRunFromSevenToFive) {
  ResetOrganizerValues();
  EXPECT_EQ(RowLabel(0), "07:00 am");
  EXPECT_EQ(RowLabel(10), "12:00 pm");
  EXPECT_EQ(RowLabel(13), "01:30 pm");
  EXPECT_EQ(RowLabel(20), "05:00 pm");
}

// A row is the time since 7:00 in half hours, ties going to the even row: 7:15 is 0.5 and gives 0,
// 8:15 is 2.5 and gives 2, 6:45 is -0.5 and gives 0, but 6:44:59 rounds to -1 and has no row.
TEST(DayGrid, RowOfTimeRoundsTiesToTheEvenRow) {
  ResetOrganizerValues();
  struct Case {
    const char* text;
    int row;  // -1: no row
  } cases[] = {
      {"7:15", 0},   {"8:15", 2},   {"6:45", 0},  {"5:15 pm", 20}, {"2:00pm", 14},
      {"7:10", 0},   {"7:20", 1},   {"6:00am", -1}, {"5:30pm", -1}, {"6:44:59", -1},
      {"17:14:59", 20}, {"12:00 am", -1},
  };
  for (const auto& c : cases) {
    const auto t = format::ParseTime(c.text);
    ASSERT_TRUE(t) << c.text;
    const auto row = RowOfTime(*t);
    EXPECT_EQ(row ? *row : -1, c.row) << c.text;
  }
  EXPECT_FALSE(format::ParseTime("abc"));
}

TEST(DayGrid, OnlyTimesOfTheDayHaveARow) {
  ResetOrganizerValues();
  EXPECT_FALSE(TimeHasRow({6, 30, 0}));
  EXPECT_FALSE(TimeHasRow({6, 45, 0}));  // rounds to row 0 but lies before the day
  EXPECT_TRUE(TimeHasRow({7, 0, 0}));
  EXPECT_TRUE(TimeHasRow({17, 0, 0}));
  EXPECT_FALSE(TimeHasRow({17, 30, 0}));
}

TEST(DayGrid, SplitAndCompareRows) {
  auto a = SplitRow("Phone: call Bob");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->type, "Phone");
  EXPECT_EQ(a->text, "call Bob");
  a = SplitRow("Phone:");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->text, "");
  EXPECT_FALSE(SplitRow("no colon"));
  DayGrid x, y;
  x[3] = "Lunch: x  ";
  y[3] = "Lunch: x";
  // Trailing spaces do not make two rows differ.
  EXPECT_TRUE(SameGrid(x, y));
  y[4] = "a";
  EXPECT_FALSE(SameGrid(x, y));
}

}  // namespace
}  // namespace qbx::organizer
