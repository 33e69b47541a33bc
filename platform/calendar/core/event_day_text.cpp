/*
 * Words an event's times for one day, taking the covered days from event_days and the clock format
 * from date_entry.
 */
#include "platform/calendar/core/event_day_text.h"

#include "platform/calendar/core/date_entry.h"
#include "platform/calendar/core/event_days.h"

namespace qbx::calendar {

std::string StartOnDayText(const Event& event, const Date& day) {
  if (event.allDay) return "All day";
  if (StartsOn(event, day)) return FormatEnteredTime(event.start.hour, event.start.minute);
  return "continued";
}

std::string SpanOnDayText(const Event& event, const Date& day) {
  if (event.allDay) return "All day";
  // An event from 10 PM to midnight has its start day as its last, so it reads "10:00 PM to 12:00
  // AM", not "next day".
  const bool endsToday = DaysCovered(event).last == DayNumber(day);
  return StartOnDayText(event, day) + " to " +
         (endsToday ? FormatEnteredTime(event.end.hour, event.end.minute) : "next day");
}

}  // namespace qbx::calendar
