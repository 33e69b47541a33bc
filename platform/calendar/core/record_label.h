#pragma once
// How a message names a record: the event by its title and times, the task by
// its description, the contact by name, the resource by number and
// description. Times are written as they are typed ("12/16/2026 10:00 PM").
#include <string>

#include "platform/calendar/core/calendar_types.h"

namespace qbx::calendar {

// "\"Setup fixture\", 12/12/2026 8:30 AM"; all day: "\"PM visit\", 12/14/2026, all day".
std::string RecordLabel(const Event& event);
// "\"Spindle PM\", 12/14/2026 to 12/15/2026, all day" or
// "\"Run\", 12/16/2026 10:00 PM to 12/18/2026 6:00 AM".
std::string EventSpanText(const Event& event);
std::string RecordLabel(const Task& task);
// By last and first name; a contact with neither, by its company.
std::string RecordLabel(const Contact& contact);
std::string RecordLabel(const Resource& resource);

// The question before a delete: "Delete the task \"Spindle PM\"?".
std::string DeleteQuestion(const std::string& label);

// What a refused change says: the record was changed or deleted by another
// planner since it was read.
std::string ChangedElsewhereMessage(const std::string& label);

}  // namespace qbx::calendar
