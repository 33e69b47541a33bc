/*
 * Maps days of a month to numbered calendar cells and back, and pointer positions to cells, all
 * from the weekday of day 1 and the month's length.
 */
#include "organizer/core/month_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/format/dates.h"

namespace qbx::organizer {

MonthLayout LayoutOfMonth(int year, int month) {
  MonthLayout layout;
  const auto first = format::DayNumber(year, month, 1);
  if (!first) return layout;
  layout.firstWeekday = format::Weekday(*first);
  // The first day of the following month minus the first day of this one.
  const int nextYear = month == 12 ? year + 1 : year;
  const int nextMonth = month == 12 ? 1 : month + 1;
  const auto next = format::DayNumber(nextYear, nextMonth, 1);
  layout.length = next ? *next - *first : format::MonthLength(year, month);
  return layout;
}

int CellOfDay(const MonthLayout& layout, int day) { return layout.firstWeekday - 1 + day; }

int CellAtPoint(double x, double y) {
  const auto clampFloor = [](double v, int count) {
    // NaN and infinities go to the first column or row, since converting them to int is undefined.
    if (!std::isfinite(v)) return 1;
    return static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(count - 1))) + 1;
  };
  const int column = clampFloor(x, kGridColumns);
  const int row = clampFloor(y, kGridRows);
  return column + kGridColumns * (row - 1);
}

// Reverses CellOfDay: with firstWeekday 4 and length 30, cell 4 is day 1, cell 33 is day 30 and
// cell 34 gives 0.
int DayInCell(const MonthLayout& layout, int cell) {
  if (cell < layout.firstWeekday) return 0;
  const int day = cell - layout.firstWeekday + 1;
  return day > layout.length ? 0 : day;
}

}  // namespace qbx::organizer
