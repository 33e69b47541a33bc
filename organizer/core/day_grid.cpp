/*
 * Converts between grid rows and times of day, using the start, end and slot length held by
 * Organizer(), and handles the text forms of times and rows.
 */
#include "organizer/core/day_grid.h"

#include <cstdio>

#include "platform/format/picture_format.h"
#include "organizer/core/organizer_values.h"

namespace qbx::organizer {

format::TimeOfDay RowTime(int row) {
  const auto& v = Organizer();
  const int seconds = v.dayStartTime.Seconds() + row * v.slotLength.Seconds();
  return {seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
}

std::string RowLabel(int row) {
  const format::TimeOfDay t = RowTime(row);
  return format::FormatDate({1899, 12, 30, t.hour, t.minute, t.second}, "hh:mm am/pm");
}

std::optional<int> RowOfTime(const format::TimeOfDay& time) {
  const auto& v = Organizer();
  const long slot = v.slotLength.Seconds();
  if (slot <= 0) return std::nullopt;
  const long offset = static_cast<long>(time.Seconds()) - v.dayStartTime.Seconds();
  // Floor division, then round the remainder half to even.
  long q = offset / slot;
  // Division truncates toward zero, so a time before the start leaves a negative remainder that is
  // corrected here.
  long r = offset % slot;
  if (r < 0) {
    r += slot;
    --q;
  }
  // With half-hour rows from 7:00, 7:15 is a tie after row 0 and stays there, while 7:45 is a tie
  // after row 1 and goes to row 2.
  if (2 * r > slot || (2 * r == slot && (q % 2 != 0))) ++q;
  if (q < 0 || q >= kDayRows) return std::nullopt;
  return static_cast<int>(q);
}

bool TimeHasRow(const format::TimeOfDay& time) {
  const auto& v = Organizer();
  const int s = time.Seconds();
  // The start is tested separately because rounding would let 6:50 into row 0.
  return s >= v.dayStartTime.Seconds() && s <= v.dayEndTime.Seconds() &&
         RowOfTime(time).has_value();
}

std::string TimeFieldText(const format::TimeOfDay& time) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", time.hour, time.minute, time.second);
  return buf;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool SameGrid(const DayGrid& a, const DayGrid& b) {
  for (int i = 0; i < kDayRows; ++i)
    if (WithoutTrailingBlanks(a[i]) != WithoutTrailingBlanks(b[i])) return false;
  return true;
}

std::optional<Appointment> SplitRow(std::string_view row) {
  const size_t colon = row.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  Appointment a;
  a.type = std::string(row.substr(0, colon));
  // For "Call:" colon + 2 is 6, past the size of 5, where substr would throw; the text stays
  // empty.
  if (colon + 2 <= row.size()) a.text = std::string(row.substr(colon + 2));
  return a;
}

}  // namespace qbx::organizer
