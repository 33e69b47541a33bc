#pragma once
// The to-do list's plain rules: grid cells, the printed list, stepping a due
// date and reading a priority.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::organizer {

inline constexpr int kTodoGridRows = 2000;

struct TodoItem {
  std::optional<int32_t> dueDay;   // day number; nullopt when empty
  std::optional<double> priority;  // nullopt when empty
  bool complete = false;
  std::string desc;
  std::string notes;
  bool operator==(const TodoItem&) const = default;
};

// A day number as "mm-dd-yy" (empty for none).
std::string TodoDateText(std::optional<int32_t> day);
// The four grid cells of an item: "X" or "", the priority, the date, the
// description.
std::vector<std::string> TodoGridCells(const TodoItem& item);

// The header of the printed list (today already formatted), CR LF line ends.
std::string TodoPrintHeader(const std::string& today);
// One printed item.
std::string FormatTodoItem(const TodoItem& item);

// The due date text moved by delta days; nullopt when the text is no date.
std::optional<std::string> StepDueDate(std::string_view text, int delta, int thisYear);
// The day number of a due date text; nullopt when it is no date.
std::optional<int32_t> ReadDueDate(std::string_view text, int thisYear);
// A due date box read at Ok: a box without any digit is an item without a
// due date (valid, no day); a partly filled or impossible date is invalid.
struct DueDateEntry {
  bool valid = false;
  std::optional<int32_t> day;
};
DueDateEntry ReadDueDateBox(std::string_view text, int thisYear);
// The leading number of text, rounded down ("2.7" 2, "-1.5" -2, "abc" 0).
double FloorPriority(std::string_view text);
// The priority as the box shows it (a plain whole number).
std::string PriorityText(double priority);
// True when priority fits the table's N10.0 field.
bool PriorityFits(double priority);

}  // namespace qbx::organizer
