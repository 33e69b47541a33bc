/*
 * Merges a user's edit into a record that changed in storage meanwhile, by comparing three copies
 * field by field. Laid does the comparison for the fields each Rebase lists, and tasks add a rule
 * for completion.
 */
#include "platform/calendar/core/record_rebase.h"

namespace qbx::calendar {

namespace {

// The stored record with the fields the user changed from asRead.
template <typename Record, typename... Members>
Record Laid(const Record& asRead, const Record& stored, const Record& typed, Members... members) {
  // Starting from the stored copy means a field missing from the list keeps its stored value, so a
  // new editable field must be added there. If read "A", stored "B" and typed "C", the result is
  // "C"; typed "A" gives "B".
  Record out = stored;
  ((out.*members = typed.*members == asRead.*members ? stored.*members : typed.*members), ...);
  return out;
}

}  // namespace

Event Rebase(const Event& asRead, const Event& stored, const Event& typed) {
  return Laid(asRead, stored, typed, &Event::start, &Event::end, &Event::description,
              &Event::notes, &Event::category, &Event::allDay, &Event::alarmSet,
              &Event::alarmAdvanceMinutes);
}

Task Rebase(const Task& asRead, const Task& stored, const Task& typed) {
  // The completion fields stay out of this list, because merging them singly could pair one
  // planner's flag with another's day.
  Task out = Laid(asRead, stored, typed, &Task::description, &Task::details, &Task::dueDate,
                  &Task::priority, &Task::category);
  // Completion and its day go together.
  if (typed.complete != asRead.complete) {
    out.complete = typed.complete;
    out.completedOn = typed.completedOn;
  }
  return out;
}

Contact Rebase(const Contact& asRead, const Contact& stored, const Contact& typed) {
  return Laid(asRead, stored, typed, &Contact::firstName, &Contact::lastName, &Contact::title,
              &Contact::company, &Contact::workAddress, &Contact::workCity, &Contact::workState,
              &Contact::workZip, &Contact::workCountry, &Contact::homeAddress, &Contact::homeCity,
              &Contact::homeState, &Contact::homeZip, &Contact::homeCountry, &Contact::workPhone,
              &Contact::homePhone, &Contact::mobilePhone, &Contact::fax, &Contact::email,
              &Contact::birthday, &Contact::category, &Contact::note);
}

}  // namespace qbx::calendar
