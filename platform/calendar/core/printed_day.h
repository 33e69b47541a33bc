#pragma once
// What a printed day view holds: boxes over the hour rows for what happens in
// the printed hours, and lines above ("All day", "Earlier: ...") and below
// ("Later: ...") the rows for the rest, each with the event's own times, so
// that no event is printed in a row it does not occupy.
#include <string>
#include <vector>

#include "platform/calendar/core/calendar_types.h"

namespace qbx::calendar {

struct PrintedBox {
  const Event* event;
  double firstRow, endRow;  // in rows from the first printed one
  std::string label;        // the real start first when the box does not show it
};

struct PrintedDay {
  std::vector<PrintedBox> boxes;
  std::vector<std::string> above, below;
};

// Arranges the events on day for rows of slot minutes from firstMinute to
// lastMinute (minutes after midnight). The boxes point into events.
PrintedDay ArrangePrintedDay(const std::vector<Event>& events, const Date& day, int firstMinute,
                             int lastMinute, int slot);

}  // namespace qbx::calendar
