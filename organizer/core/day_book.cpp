/*
 * Keeps the day's editable rows beside a list of the records as read, and derives what a save must
 * do by comparing the two. Editing methods touch only the rows, so a record that drops out of them
 * still stands in read_ and turns up in Removed().
 */
#include "organizer/core/day_book.h"

#include <unordered_set>

namespace qbx::organizer {

std::string DayBook::RowText(int row) const {
  std::string text;
  for (const DayEntry& e : Row(row)) {
    if (!text.empty()) text += kJoinedEntries;
    text += e.notes;
  }
  return text;
}

DayGrid DayBook::Texts() const {
  DayGrid grid;
  for (int i = 0; i < kDayRows; ++i) grid[static_cast<size_t>(i)] = RowText(i);
  return grid;
}

void DayBook::StartAppointment(int row, const std::string& type) {
  Row(row) = {DayEntry{std::nullopt, TimeFieldText(RowTime(row)), type + ": ", true}};
}

// Moved entries keep their record numbers, so a save changes them in place, while those they
// displace become removed ones.
bool DayBook::MoveRow(int from, int to) {
  if (from == to || Empty(from)) return false;
  Row(to) = std::move(Row(from));
  Row(from).clear();
  for (DayEntry& e : Row(to)) {
    e.time = TimeFieldText(RowTime(to));
    e.changed = true;
  }
  return true;
}

void DayBook::ClearRow(int row) { Row(row).clear(); }

void DayBook::SetNotes(int row, const std::string& notes) {
  auto& entries = Row(row);
  if (entries.empty() || entries.front().notes == notes) return;
  entries.front().notes = notes;
  entries.front().changed = true;
}

void DayBook::AddRead(int row, DayEntry entry) {
  if (entry.record) read_.push_back({*entry.record, entry.time, entry.notes});
  Row(row).push_back(std::move(entry));
}

bool DayBook::HasChanges() const {
  for (const auto& entries : rows_)
    for (const DayEntry& e : entries)
      if (e.changed || !e.record) return true;
  // A cleared row leaves no entry to flag, so only the comparison with read_ reveals it.
  return !Removed().empty();
}

std::vector<ReadRecord> DayBook::Removed() const {
  std::unordered_set<size_t> shown;
  for (const auto& entries : rows_)
    for (const DayEntry& e : entries)
      if (e.record) shown.insert(*e.record);
  std::vector<ReadRecord> removed;
  for (const ReadRecord& r : read_)
    if (!shown.count(r.record)) removed.push_back(r);
  return removed;
}

// New entries need their record numbers before this runs; one without a number would still count
// as a change.
void DayBook::MarkWritten() {
  read_.clear();
  for (auto& entries : rows_)
    for (DayEntry& e : entries) {
      e.changed = false;
      if (e.record) read_.push_back({*e.record, e.time, e.notes});
    }
}

}  // namespace qbx::organizer
