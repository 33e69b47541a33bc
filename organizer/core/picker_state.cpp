/*
 * Moves a date through the month calendar: Load copies the picker date into the shown year, month
 * and day, the setters and clicks change only those, and Accept writes them back. Load must run
 * first in a showing, since it also keeps the date that Cancel returns to.
 */
#include "organizer/core/picker_state.h"

#include <algorithm>

namespace qbx::organizer {

namespace {
format::DateTime InCalendarYears(const format::DateTime& d) {
  if (d.year < kCalendarFirstYear) return {kCalendarFirstYear, 1, 1};
  if (d.year > kCalendarLastYear) return {kCalendarLastYear, 12, 31};
  return {d.year, d.month, d.day};
}
}  // namespace

format::DateTime PickerState::ShownDate() const { return {shownYear, shownMonth, selectedDay}; }

void PickerState::Load(const format::DateTime& today) {
  savedDate = pickerDate;
  if (!pickerDate) pickerDate = InCalendarYears(today);
  const format::DateTime d = InCalendarYears(*pickerDate);
  highlightedDay = 0;
  loading = true;
  shownYear = d.year;
  shownMonth = d.month;
  selectedDay = d.day;
  loading = false;
}

void PickerState::SetYear(int year) {
  shownYear = std::clamp(year, kCalendarFirstYear, kCalendarLastYear);
  if (!loading) selectedDay = 1;
}

void PickerState::SetMonth(int month) {
  shownMonth = std::clamp(month, 1, 12);
  // Day 1 exists in every month, so leaving the 31st for a shorter month cannot show an impossible
  // date.
  if (!loading) selectedDay = 1;
}

bool PickerState::SelectDayAtPointer() {
  const MonthLayout layout = Layout();
  const int day = DayInCell(layout, CellAtPoint(pointerX, pointerY));
  if (day == 0) return false;
  selectedDay = day;
  return true;
}

format::DateTime PickerState::Accept() {
  pickerDate = ShownDate();
  return *pickerDate;
}

void PickerState::GoToday(const format::DateTime& today) {
  pickerDate = InCalendarYears(today);
  // Load saves the picker date just set, so a Cancel after this keeps today.
  Load(today);
}

PickerState& Picker() {
  static PickerState state;
  return state;
}

void ResetPickerState() { Picker() = PickerState{}; }

}  // namespace qbx::organizer
