#pragma once
// A change made on a record that another planner changed meanwhile, laid
// over what is stored now: every field the user left as read takes the
// stored value, every field the user changed keeps the typed one.
#include "platform/calendar/core/calendar_types.h"

namespace qbx::calendar {

Event Rebase(const Event& asRead, const Event& stored, const Event& typed);
Task Rebase(const Task& asRead, const Task& stored, const Task& typed);
Contact Rebase(const Contact& asRead, const Contact& stored, const Contact& typed);

}  // namespace qbx::calendar
