#pragma once
// The month calendar picker's state. It belongs to the picker window but
// outlives it: the next showing starts from the date accepted last (or, after
// a cancel, from the date that showing began with).
#include <optional>

#include "platform/format/picture_format.h"
#include "organizer/core/month_grid.h"

namespace qbx::organizer {

struct PickerState {
  int shownYear = 2000;
  int shownMonth = 1;
  int selectedDay = 1;
  int highlightedDay = 0;  // the inverted cell's day; 0 when none
  bool loading = false;
  double pointerX = 0, pointerY = 0;  // last pointer position, grid units
  std::optional<format::DateTime> pickerDate;
  std::optional<format::DateTime> savedDate;

  MonthLayout Layout() const { return LayoutOfMonth(shownYear, shownMonth); }
  format::DateTime ShownDate() const;

  // The load step: saved date = picker date; an empty picker date becomes
  // today (a today outside the calendar's years becomes the nearest end);
  // the shown month and selected day follow the picker date.
  void Load(const format::DateTime& today);
  // A bar moved: the new year or month with day 1 selected (not while loading).
  void SetYear(int year);
  void SetMonth(int month);
  // A click at the last pointer position: selects its day; false (and no
  // change) on a cell without a day.
  bool SelectDayAtPointer();
  // OK: the picker date becomes the shown date, which is returned.
  format::DateTime Accept();
  // Cancel and the close box: the picker date goes back to the saved date.
  void Cancel() { pickerDate = savedDate; }
  // Today: picker date = today, then the load step.
  void GoToday(const format::DateTime& today);
};

// The one picker state of the program.
PickerState& Picker();
void ResetPickerState();

}  // namespace qbx::organizer
