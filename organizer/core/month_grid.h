#pragma once
// The month calendar's cell arithmetic: 7 columns (Sunday first) by 6 rows,
// cells numbered 1 to 42 row by row; one grid unit is one cell.
namespace qbx::organizer {

inline constexpr int kCalendarFirstYear = 1753;
inline constexpr int kCalendarLastYear = 2078;
inline constexpr int kGridColumns = 7;
inline constexpr int kGridRows = 6;

struct MonthLayout {
  int firstWeekday = 1;  // weekday of day 1: 1 Sunday .. 7 Saturday
  int length = 31;       // days of the month
};

// The layout of a month of the years 1..9999 (month 1..12).
MonthLayout LayoutOfMonth(int year, int month);

// The cell (1..42) of day in the month.
int CellOfDay(const MonthLayout& layout, int day);
// Column and row of a cell, both counted from 0.
inline int CellColumn(int cell) { return (cell - 1) % kGridColumns; }
inline int CellRow(int cell) { return (cell - 1) / kGridColumns; }

// The cell under a pointer at x, y in grid units. Points on or beyond an
// edge count as the nearest cell inside the grid (a pointer on the right
// edge is in column 7, not the next row's first cell).
int CellAtPoint(double x, double y);
// The day in a cell, or 0 when the cell lies before day 1 or after the last.
int DayInCell(const MonthLayout& layout, int cell);

}  // namespace qbx::organizer
