/*
 * Words the names of records and the messages built on them. RecordLabel gives the label that
 * DeleteQuestion and ChangedElsewhereMessage take as plain text, so both depend on how a label
 * begins.
 */
#include "platform/calendar/core/record_label.h"

#include "platform/calendar/core/date_entry.h"
#include "platform/calendar/core/event_days.h"

namespace qbx::calendar {

namespace {
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string When(const DateTime& when) {
  return FormatEnteredDate(when.date) + " " + FormatEnteredTime(when.hour, when.minute);
}
}  // namespace

std::string RecordLabel(const Event& event) {
  if (event.allDay) return Quoted(event.description) + ", " + FormatEnteredDate(event.start.date) + ", all day";
  return Quoted(event.description) + ", " + When(event.start);
}

std::string EventSpanText(const Event& event) {
  if (event.allDay) {
    // The last day comes from DaysCovered, not from the end's date, and is written only when it
    // differs from the first.
    const Date last = DateFromDayNumber(DaysCovered(event).last);
    std::string dates = FormatEnteredDate(event.start.date);
    if (last != event.start.date) dates += " to " + FormatEnteredDate(last);
    return Quoted(event.description) + ", " + dates + ", all day";
  }
  return Quoted(event.description) + ", " + When(event.start) + " to " + When(event.end);
}

std::string RecordLabel(const Task& task) {
  std::string label = "The task " + Quoted(task.description);
  if (task.dueDate) label += ", due " + FormatEnteredDate(*task.dueDate);
  return label;
}

std::string RecordLabel(const Contact& contact) {
  std::string name = contact.lastName;
  // The comma appears only between two names: "Ray" and "Ann" give "Ray, Ann", a first name alone
  // gives "Ann". With the company empty as well, the quotes stay empty.
  if (!contact.firstName.empty()) name += (name.empty() ? "" : ", ") + contact.firstName;
  if (name.empty()) name = contact.company;
  return "The contact " + Quoted(name);
}

std::string RecordLabel(const Resource& resource) {
  return "Resource " + std::to_string(resource.id) + " " + Quoted(resource.description);
}

std::string DeleteQuestion(const std::string& label) {
  // The label begins a sentence of its own ("The task ..."): here it is the
  // object of one.
  std::string object = label;
  // An event's label opens with a quotation mark, so a title such as "The big run" keeps its
  // capital, as does "Resource 3".
  if (object.starts_with("The ")) object[0] = 't';
  return "Delete " + object + "?";
}

std::string ChangedElsewhereMessage(const std::string& label) {
  return label +
         ": another planner changed or deleted it since it was opened here, so nothing was "
         "stored. The stored version is shown now.";
}

}  // namespace qbx::calendar
