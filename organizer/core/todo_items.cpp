/*
 * Turns to-do items into grid cells and printed text, and reads the edit boxes back into values.
 * Dates travel as day numbers and become text only at the edges, so stepping a date is plain
 * addition. An absent value stays distinct from an invalid one: empty cells for the first, nullopt
 * or an invalid entry for the second.
 */
#include "organizer/core/todo_items.h"

#include <cmath>

#include "shell/core/numeric_helpers.h"
#include "platform/format/dates.h"
#include "platform/format/general_number.h"
#include "platform/format/picture_format.h"

namespace qbx::organizer {

namespace {
const std::string kBreak = "\r\n";
}

std::string TodoDateText(std::optional<int32_t> day) {
  if (!day) return {};
  auto date = format::DateOfDayNumber(*day);
  return date ? format::FormatDate(*date, "mm-dd-yy") : std::string();
}

std::string PriorityText(double priority) {
  std::string text = format::FormatGeneral(priority);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::vector<std::string> TodoGridCells(const TodoItem& item) {
  return {item.complete ? "X" : "", item.priority ? PriorityText(*item.priority) : "",
          TodoDateText(item.dueDay), item.desc};
}

std::string TodoPrintHeader(const std::string& today) {
  std::string s;
  s += std::string(80, '=') + kBreak + kBreak;
  s += std::string(20, ' ') + "QUILLBEX 2018 -- To Do List for : " + today + kBreak + kBreak;
  s += std::string(80, '=') + kBreak;
  s += "Done  Priority  Due Date   Description" + kBreak;
  s += std::string(80, '-') + kBreak;
  return s;
}

// The columns match the print header: 6 for the mark, 6 for the number, 4 blanks, 8 for the date
// and 3 blanks put the description at offset 27, under its heading.
std::string FormatTodoItem(const TodoItem& item) {
  // The whole priority with a sign position, at least 6 wide, never cut.
  double p = item.priority && std::isfinite(*item.priority) ? std::floor(*item.priority) : 0.0;
  std::string number = shell::SignedNumberText(static_cast<long>(p));
  if (number.size() < 6) number += std::string(6 - number.size(), ' ');
  std::string s;
  // An item without a due date keeps the column blank, the description in line.
  const std::string date = item.dueDay ? TodoDateText(item.dueDay) : std::string(8, ' ');
  s += (item.complete ? " X    " : "      ") + number + "    " + date + "   " + item.desc + "  " +
       kBreak;
  s += kBreak;
  s += "Notes:" + kBreak;
  s += item.notes + kBreak;
  s += std::string(80, '-') + kBreak;
  return s;
}

std::optional<int32_t> ReadDueDate(std::string_view text, int thisYear) {
  auto date = format::ParseMaskedDate(text, thisYear);
  if (!date) return std::nullopt;
  return format::DayNumber(*date);
}

DueDateEntry ReadDueDateBox(std::string_view text, int thisYear) {
  // A box holding only blanks and separators counts as empty, not as a bad date.
  if (text.find_first_of("0123456789") == std::string_view::npos) return {true, std::nullopt};
  const auto day = ReadDueDate(text, thisYear);
  return {day.has_value(), day};
}

std::optional<std::string> StepDueDate(std::string_view text, int delta, int thisYear) {
  auto day = ReadDueDate(text, thisYear);
  if (!day) return std::nullopt;
  // Going through the day number carries over month ends: 02-28-19 moved by 1 gives 03-01-19.
  auto moved = format::DateOfDayNumber(*day + delta);
  if (!moved) return std::nullopt;
  return format::FormatDate(*moved, "mm-dd-yy");
}

double FloorPriority(std::string_view text) {
  double v = shell::LeadingNumber(text);
  if (!std::isfinite(v)) return 0.0;
  return std::floor(v);
}

// Ten characters hold ten digits, but a minus sign takes one, so the negative limit has only nine.
// NaN and infinities never fit.
bool PriorityFits(double priority) {
  return std::isfinite(priority) && priority >= -999999999.0 && priority <= 9999999999.0;
}

}  // namespace qbx::organizer
