#pragma once
// Dates and times as people type and read them in the planner's fields:
// "M/d/yyyy" and "h:mm AM" (12-hour). A two-digit year is put into the
// hundred years around today (from 50 years back to 49 ahead), so the window
// moves with today instead of stopping at a fixed year.
#include <optional>
#include <string>
#include <string_view>

#include "platform/calendar/core/date_time.h"

namespace qbx::calendar {

// "3/5/2026", "03/05/26", "3-5-26" and "2026-03-05"; blanks around are
// ignored. nullopt for anything else or an impossible date.
std::optional<Date> ParseEnteredDate(std::string_view text, const Date& today);
// "7:30 AM", "7:30pm", "19:30", "7 pm", "12:00 AM" (midnight).
struct ClockTime {
  int hour = 0, minute = 0;
};
std::optional<ClockTime> ParseEnteredTime(std::string_view text);

std::string FormatEnteredDate(const Date& date);  // "M/d/yyyy"
std::string FormatEnteredTime(int hour, int minute);  // "h:mm AM"

}  // namespace qbx::calendar
