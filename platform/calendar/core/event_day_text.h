#pragma once
// An event's times as printed on one of the days it covers: its own start on
// its first day, "continued" on the others, and never a time for an all-day
// event.
#include <string>

#include "platform/calendar/core/calendar_types.h"

namespace qbx::calendar {

// "10:00 PM" on the first day, "continued" after it, "All day".
std::string StartOnDayText(const Event& event, const Date& day);
// "10:00 PM to next day", "continued to 6:00 AM", "5:00 AM to 6:00 AM",
// "All day".
std::string SpanOnDayText(const Event& event, const Date& day);

}  // namespace qbx::calendar
