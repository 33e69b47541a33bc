#pragma once
// What the calendar views and dialogs need of a store: resources and, per
// resource, events, tasks and contacts. Every change is stored at once and
// whole, or not at all; a failure throws StoreError with a message for the
// user. A store that failed to open stands in as an empty, unchanging one.
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/core/calendar_types.h"

namespace qbx::calendar {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CalendarStore {
 public:
  virtual ~CalendarStore() = default;

  // Resources in the order of their numbers.
  virtual std::vector<Resource> Resources() = 0;
  // The number the next new resource gets (not taken until stored).
  virtual RecordId NextResourceId() = 0;
  // Stores a new resource under resource.id, or, with kNoRecord, under the
  // next free number; returns the number.
  virtual RecordId AddResource(const Resource& resource) = 0;
  virtual void UpdateResource(const Resource& resource) = 0;
  // Removes the resource with all its events, tasks and contacts.
  virtual void PurgeResource(RecordId resourceId) = 0;

  // Events of the resource that touch [from, to): starting before to and
  // ending after from (an event of no length at from counts), by start.
  virtual std::vector<Event> Events(RecordId resourceId, const DateTime& from,
                                    const DateTime& to) = 0;
  // Stores the event (new when its id is kNoRecord); returns its id.
  virtual RecordId SaveEvent(const Event& event) = 0;
  virtual void DeleteEvent(RecordId eventId) = 0;

  // Tasks of the resource by due date (none last), then description.
  virtual std::vector<Task> Tasks(RecordId resourceId) = 0;
  virtual RecordId SaveTask(const Task& task) = 0;
  virtual void DeleteTask(RecordId taskId) = 0;

  // Contacts of the resource by last name, then first name.
  virtual std::vector<Contact> Contacts(RecordId resourceId) = 0;
  virtual RecordId SaveContact(const Contact& contact) = 0;
  virtual void DeleteContact(RecordId contactId) = 0;
};

// A store with nothing in it that refuses every change: what the views show
// when the real store could not be opened.
class EmptyStore final : public CalendarStore {
 public:
  std::vector<Resource> Resources() override { return {}; }
  RecordId NextResourceId() override { return 1; }
  RecordId AddResource(const Resource&) override { Refuse(); }
  void UpdateResource(const Resource&) override { Refuse(); }
  void PurgeResource(RecordId) override { Refuse(); }
  std::vector<Event> Events(RecordId, const DateTime&, const DateTime&) override { return {}; }
  RecordId SaveEvent(const Event&) override { Refuse(); }
  void DeleteEvent(RecordId) override { Refuse(); }
  std::vector<Task> Tasks(RecordId) override { return {}; }
  RecordId SaveTask(const Task&) override { Refuse(); }
  void DeleteTask(RecordId) override { Refuse(); }
  std::vector<Contact> Contacts(RecordId) override { return {}; }
  RecordId SaveContact(const Contact&) override { Refuse(); }
  void DeleteContact(RecordId) override { Refuse(); }

 private:
  [[noreturn]] static void Refuse() {
    throw StoreError("The planner's database is not open: nothing can be stored.");
  }
};

}  // namespace qbx::calendar
