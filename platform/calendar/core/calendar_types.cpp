/*
 * Supplies the ten-category table and the checks that decide whether a record's fields make sense.
 * Each Validate overload tests its fields in turn and returns the first problem found, so the
 * caller gets one message at a time and the record is left unchanged. The date checks come from
 * date_time, and CategoryOk is shared by events, tasks and contacts.
 */
#include "platform/calendar/core/calendar_types.h"

namespace qbx::calendar {

const std::array<Category, kCategoryCount>& Categories() {
  // Being static, the table outlives the call, so references from here and from CategoryOf stay
  // valid.
  static const std::array<Category, kCategoryCount> categories{{
      {0x000080, "Category 0"},  // navy
      {0xFF0000, "Category 1"},  // red
      {0xFFFF00, "Category 2"},  // yellow
      {0x00FF00, "Category 3"},  // lime
      {0x800080, "Category 4"},  // purple
      {0x008080, "Category 5"},  // teal
      {0xFF00FF, "Category 6"},  // fuchsia
      {0x808000, "Category 7"},  // olive
      {0x00FFFF, "Category 8"},  // aqua
      {0x800000, "Category 9"},  // maroon
  }};
  return categories;
}

// A number outside the table still yields a colour: -3 gives category 0 and 12 gives category 9.
const Category& CategoryOf(int index) {
  if (index < 0) index = 0;
  if (index >= kCategoryCount) index = kCategoryCount - 1;
  return Categories()[static_cast<std::size_t>(index)];
}

namespace {
bool CategoryOk(int category) { return category >= 0 && category < kCategoryCount; }
}  // namespace

std::optional<ValidationError> Validate(const Event& event) {
  if (!IsValid(event.start)) return ValidationError{"The start date or time is not valid."};
  if (!IsValid(event.end)) return ValidationError{"The end date or time is not valid."};
  // Runs after both validity checks, so it compares real dates. Equal start and end pass: an event
  // may have no length.
  if (event.end < event.start) {
    return ValidationError{"The end of the event is before its start."};
  }
  if (!CategoryOk(event.category)) return ValidationError{"The category must be 0 to 9."};
  if (event.alarmAdvanceMinutes < 0) {
    return ValidationError{"The alarm advance cannot be negative."};
  }
  return std::nullopt;
}

std::optional<ValidationError> Validate(const Task& task) {
  // A missing date is accepted; one that is given must exist in the calendar.
  if (task.dueDate && !IsValid(*task.dueDate)) {
    return ValidationError{"The due date is not valid."};
  }
  if (task.completedOn && !IsValid(*task.completedOn)) {
    return ValidationError{"The completion date is not valid."};
  }
  if (!CategoryOk(task.category)) return ValidationError{"The category must be 0 to 9."};
  return std::nullopt;
}

std::optional<ValidationError> Validate(const Contact& contact) {
  if (contact.birthday && !IsValid(*contact.birthday)) {
    return ValidationError{"The birthday is not a valid date."};
  }
  if (!CategoryOk(contact.category)) return ValidationError{"The category must be 0 to 9."};
  return std::nullopt;
}

std::optional<ValidationError> Validate(const Resource& resource) {
  // A description of nothing but blanks counts as empty.
  if (resource.description.find_first_not_of(" \t\r\n") == std::string::npos) {
    return ValidationError{"Type a description: it names the resource in the resource lists."};
  }
  return std::nullopt;
}

// A task due today is not yet overdue, and one without a due date never is.
bool IsOverdue(const Task& task, const Date& today) {
  return !task.complete && task.dueDate && *task.dueDate < today;
}

}  // namespace qbx::calendar
