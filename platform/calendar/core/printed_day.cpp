/*
 * Sorts a day's events into boxes over the printed rows and text lines above and below them. An
 * event with no part on the day is skipped; the others land in exactly one of the three lists, in
 * the order they came.
 */
#include "platform/calendar/core/printed_day.h"

#include <algorithm>

#include "platform/calendar/core/event_day_text.h"
#include "platform/calendar/core/event_days.h"

namespace qbx::calendar {

PrintedDay ArrangePrintedDay(const std::vector<Event>& events, const Date& day, int firstMinute,
                             int lastMinute, int slot) {
  PrintedDay out;
  for (const Event& ev : events) {
    const auto part = PartOnDay(ev, day);
    if (!part) continue;
    if (ev.allDay) {
      out.above.push_back("All day  " + ev.description);
      continue;
    }
    if (part->start >= lastMinute) {
      out.below.push_back("Later: " + SpanOnDayText(ev, day) + "  " + ev.description);
      continue;
    }
    // The second test keeps an event of no length that starts right at the first minute in the
    // rows.
    if (part->end <= firstMinute && part->start < firstMinute) {
      out.above.push_back("Earlier: " + SpanOnDayText(ev, day) + "  " + ev.description);
      continue;
    }
    const int from = std::max(part->start, firstMinute);
    // A box is at least one slot high but stops at the last row: with rows of 30 minutes from 420,
    // 9:00 to 9:10 fills rows 4 to 5.
    const int to = std::min(std::max(part->end, from + slot), lastMinute);
    // A box cut by the first row, or of an event over several days, says
    // when the event really starts.
    const DaySpan span = DaysCovered(ev);
    std::string label = ev.description;
    if (part->start < firstMinute || span.first != span.last) {
      label = StartOnDayText(ev, day) + "  " + label;
    }
    out.boxes.push_back({&ev, static_cast<double>(from - firstMinute) / slot,
                         static_cast<double>(to - firstMinute) / slot, std::move(label)});
  }
  return out;
}

}  // namespace qbx::calendar
