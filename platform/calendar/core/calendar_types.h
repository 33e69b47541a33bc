#pragma once
// The records a calendar keeps per resource (a person, a machine, a cell):
// events, tasks and contacts, and the ten categories that colour them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/calendar/core/date_time.h"

namespace qbx::calendar {

using RecordId = std::int64_t;
inline constexpr RecordId kNoRecord = 0;

struct Resource {
  RecordId id = kNoRecord;
  std::string description;
  std::string notes;
  bool operator==(const Resource&) const = default;
};

struct Event {
  RecordId id = kNoRecord;  // kNoRecord until stored
  RecordId resourceId = kNoRecord;
  DateTime start;
  DateTime end;
  std::string description;
  std::string notes;
  int category = 0;  // 0..9
  bool allDay = false;
  bool alarmSet = false;
  int alarmAdvanceMinutes = 15;
  bool operator==(const Event&) const = default;
};

struct Task {
  RecordId id = kNoRecord;
  RecordId resourceId = kNoRecord;
  std::string description;
  std::string details;
  std::optional<Date> dueDate;
  int priority = 0;  // 0 low, 1 normal, 2 high
  int category = 0;
  bool complete = false;
  std::optional<Date> completedOn;
  Date createdOn;
  bool operator==(const Task&) const = default;
};

struct Contact {
  RecordId id = kNoRecord;
  RecordId resourceId = kNoRecord;
  std::string firstName, lastName, title, company;
  std::string workAddress, workCity, workState, workZip, workCountry;
  std::string homeAddress, homeCity, homeState, homeZip, homeCountry;
  std::string workPhone, homePhone, mobilePhone, fax;
  std::string email;
  std::optional<Date> birthday;
  int category = 0;
  std::string note;
  bool operator==(const Contact&) const = default;
};

inline constexpr int kCategoryCount = 10;

struct Category {
  std::uint32_t rgb;  // 0xRRGGBB
  const char* description;
};

// Categories 0..9: navy, red, yellow, lime, purple, teal, fuchsia, olive,
// aqua, maroon, described "Category 0" .. "Category 9".
const std::array<Category, kCategoryCount>& Categories();
// The category of index, index clamped into 0..9.
const Category& CategoryOf(int index);

// Problems the user must be told of; the text says what and why.
struct ValidationError {
  std::string message;
};
// nullopt when the event can be stored: a valid start and end, the end not
// before the start, a category 0..9 and an advance of 0 or more minutes.
std::optional<ValidationError> Validate(const Event& event);
std::optional<ValidationError> Validate(const Task& task);
std::optional<ValidationError> Validate(const Contact& contact);
// A resource needs a description: it is its name in the resource lists.
std::optional<ValidationError> Validate(const Resource& resource);

// Whether a task is overdue on today: a due date before today, not complete.
bool IsOverdue(const Task& task, const Date& today);

}  // namespace qbx::calendar
