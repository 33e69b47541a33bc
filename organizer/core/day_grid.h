#pragma once
// The appointment book's day: 21 half-hour rows from 7:00 am, each holding
// "Type: text" or nothing. Texts are the table's 8-bit (Windows-1252) bytes.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/format/dates.h"

namespace qbx::organizer {

inline constexpr int kDayRows = 21;
using DayGrid = std::array<std::string, kDayRows>;

// The start of a row: dayStartTime + row * slotLength.
format::TimeOfDay RowTime(int row);
// Column 0's label of a row, "hh:mm am/pm": "07:00 am", "01:30 pm".
std::string RowLabel(int row);
// The row of a time: (time - dayStartTime) / slotLength in whole seconds,
// rounded to the nearest row with a tie going to the even row; nullopt when
// that row is not one of 0..20.
std::optional<int> RowOfTime(const format::TimeOfDay& time);
// Whether a record at this time is shown in the grid (and so replaced when
// the day is saved): from dayStartTime to dayEndTime, on a row 0..20.
bool TimeHasRow(const format::TimeOfDay& time);
// The Time field's text, "HH:MM:SS".
std::string TimeFieldText(const format::TimeOfDay& time);

// Texts as the table keeps them: trailing blanks do not count.
std::string_view WithoutTrailingBlanks(std::string_view text);
bool SameGrid(const DayGrid& a, const DayGrid& b);

// The type and text of a row "Type: text" (the blank after the colon
// skipped); nullopt for a row without ":".
struct Appointment {
  std::string type, text;
};
std::optional<Appointment> SplitRow(std::string_view row);

}  // namespace qbx::organizer
