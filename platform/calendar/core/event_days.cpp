/*
 * Reduces an event to a span of day numbers and cuts out the minutes that fall on one day, with
 * the midnight rule kept in DaysCovered for the others to share.
 */
#include "platform/calendar/core/event_days.h"

#include <algorithm>

namespace qbx::calendar {

DaySpan DaysCovered(const Event& event) {
  const std::int64_t first = DayNumber(event.start.date);
  std::int64_t last = DayNumber(event.end.date);
  const bool endsAtMidnight = event.end.hour == 0 && event.end.minute == 0;
  // The first test keeps an event of no length at midnight on its own day.
  if (last > first && endsAtMidnight) --last;
  return {first, std::max(first, last)};
}

bool Covers(const Event& event, const Date& day) {
  const DaySpan span = DaysCovered(event);
  const std::int64_t n = DayNumber(day);
  return n >= span.first && n <= span.last;
}

bool StartsOn(const Event& event, const Date& day) { return event.start.date == day; }

std::optional<DayPart> PartOnDay(const Event& event, const Date& day) {
  if (!Covers(event, day)) return std::nullopt;
  const std::int64_t dayStart = MinuteNumber(DateTime{day});
  // From 22:00 to 06:00 the next day, the first day gets 1320 to 1440 and the second 0 to 360.
  const std::int64_t start = std::clamp<std::int64_t>(MinuteNumber(event.start) - dayStart, 0, 1440);
  const std::int64_t end =
      std::clamp<std::int64_t>(MinuteNumber(event.end) - dayStart, start, 1440);
  return DayPart{static_cast<int>(start), static_cast<int>(end)};
}

}  // namespace qbx::calendar
