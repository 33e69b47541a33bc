#pragma once
// What the calendar views and dialogs need of a store: resources and, per
// resource, events, tasks and contacts. Every change is stored at once and
// whole, or not at all; a failure throws StoreError with a message for the
// user. A store that failed to open stands in as an empty, unchanging one.
// An update or delete names the record as the caller read it (asRead) and is
// written only while the stored record still equals it; otherwise it throws
// ChangedElsewhereError and writes nothing, so no change made by another
// planner in the meantime is overwritten or deleted unseen.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/calendar/core/calendar_types.h"

namespace qbx::calendar {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A change refused because the stored record no longer holds what the caller
// read: another program changed or deleted it meanwhile. Nothing was written.
class ChangedElsewhereError : public StoreError {
 public:
  using StoreError::StoreError;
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
  virtual void UpdateResource(const Resource& asRead, const Resource& changed) = 0;
  // Removes the resource with all its events, tasks and contacts.
  virtual void PurgeResource(const Resource& asRead) = 0;

  // Events of the resource that touch [from, to): starting before to and
  // ending after from (an event of no length at from counts), by start.
  virtual std::vector<Event> Events(RecordId resourceId, const DateTime& from,
                                    const DateTime& to) = 0;
  // Stores a new event under the next free number; returns it.
  virtual RecordId AddEvent(const Event& event) = 0;
  virtual void UpdateEvent(const Event& asRead, const Event& changed) = 0;
  virtual void DeleteEvent(const Event& asRead) = 0;

  // Tasks of the resource by due date (none last), then description.
  virtual std::vector<Task> Tasks(RecordId resourceId) = 0;
  virtual RecordId AddTask(const Task& task) = 0;
  virtual void UpdateTask(const Task& asRead, const Task& changed) = 0;
  virtual void DeleteTask(const Task& asRead) = 0;

  // Contacts of the resource by last name, then first name.
  virtual std::vector<Contact> Contacts(RecordId resourceId) = 0;
  virtual RecordId AddContact(const Contact& contact) = 0;
  virtual void UpdateContact(const Contact& asRead, const Contact& changed) = 0;
  virtual void DeleteContact(const Contact& asRead) = 0;
};

// A store with nothing in it that refuses every change: what the views show
// when the real store could not be opened.
class EmptyStore final : public CalendarStore {
 public:
  std::vector<Resource> Resources() override { return {}; }
  RecordId NextResourceId() override { return 1; }
  RecordId AddResource(const Resource&) override { Refuse(); }
  void UpdateResource(const Resource&, const Resource&) override { Refuse(); }
  void PurgeResource(const Resource&) override { Refuse(); }
  std::vector<Event> Events(RecordId, const DateTime&, const DateTime&) override { return {}; }
  RecordId AddEvent(const Event&) override { Refuse(); }
  void UpdateEvent(const Event&, const Event&) override { Refuse(); }
  void DeleteEvent(const Event&) override { Refuse(); }
  std::vector<Task> Tasks(RecordId) override { return {}; }
  RecordId AddTask(const Task&) override { Refuse(); }
  void UpdateTask(const Task&, const Task&) override { Refuse(); }
  void DeleteTask(const Task&) override { Refuse(); }
  std::vector<Contact> Contacts(RecordId) override { return {}; }
  RecordId AddContact(const Contact&) override { Refuse(); }
  void UpdateContact(const Contact&, const Contact&) override { Refuse(); }
  void DeleteContact(const Contact&) override { Refuse(); }

 private:
  [[noreturn]] static void Refuse() {
    throw StoreError("The planner's database is not open: nothing can be stored.");
  }
};

}  // namespace qbx::calendar
