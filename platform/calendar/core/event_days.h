#pragma once
// Which days an event covers, one rule for every view and printout: from the
// day it starts to the day it ends, except that an event ending exactly at
// midnight does not reach into the day that midnight begins; an event of no
// length covers the day it stands on.
#include <cstdint>
#include <optional>

#include "platform/calendar/core/calendar_types.h"

namespace qbx::calendar {

// The first and last day covered, as day numbers (DayNumber).
struct DaySpan {
  std::int64_t first = 0;
  std::int64_t last = 0;
};
DaySpan DaysCovered(const Event& event);
bool Covers(const Event& event, const Date& day);
// Whether the day is the first the event covers (later days show it
// "continued").
bool StartsOn(const Event& event, const Date& day);

// The part of the event on one day, in minutes from that day's midnight
// (0..1440); nullopt on a day the event does not cover. An event of no
// length gives start == end.
struct DayPart {
  int start = 0;
  int end = 0;
};
std::optional<DayPart> PartOnDay(const Event& event, const Date& day);

}  // namespace qbx::calendar
