#pragma once
// The shown day as the appointment book edits it: for each half-hour row the
// appointments it shows, each tied to the table record it was read from.
// Several records of one row stay separate records; the grid shows them
// joined in the row, and the edit boxes work on the row's first one.
//
// The book remembers the records as read (or last written), so a save can
// write only what the user changed: records of a row that was cleared, or
// replaced by a drop or a move onto it, are deleted; edited or moved ones are
// changed in place; new ones are added; every other record is left alone.
// Texts are the table's bytes.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "organizer/core/day_grid.h"

namespace qbx::organizer {

struct DayEntry {
  std::optional<size_t> record;  // the record read; nullopt for a new one
  std::string time;              // its Time field text, "HH:MM:SS"
  std::string notes;             // "Type: text"
  bool changed = false;          // to be written by the next save
};

// A record as it was read or last written.
struct ReadRecord {
  size_t record = 0;
  std::string time, notes;
};

// Between the entries of a row shown together.
inline constexpr const char* kJoinedEntries = " | ";

class DayBook {
 public:
  const std::vector<DayEntry>& Row(int row) const { return rows_.at(static_cast<size_t>(row)); }
  std::vector<DayEntry>& Row(int row) { return rows_.at(static_cast<size_t>(row)); }
  bool Empty(int row) const { return Row(row).empty(); }
  // The text the grid shows: the notes of the row's entries joined.
  std::string RowText(int row) const;
  DayGrid Texts() const;

  // A new appointment "Type: " in row, replacing whatever the row held.
  void StartAppointment(int row, const std::string& type);
  // Moves row from's entries onto row to (replacing what it held); they take
  // to's start time. False when from is to or from is empty.
  bool MoveRow(int from, int to);
  void ClearRow(int row);
  // The first entry's text becomes notes (an edit when it differs).
  void SetNotes(int row, const std::string& notes);

  // Reading: an entry read from the table.
  void AddRead(int row, DayEntry entry);
  const std::vector<ReadRecord>& Read() const { return read_; }
  // Whether a save has anything to write.
  bool HasChanges() const;
  // The records read that no row shows any more.
  std::vector<ReadRecord> Removed() const;
  // After a save: the entries as written are what was read.
  void MarkWritten();

 private:
  std::array<std::vector<DayEntry>, kDayRows> rows_;
  std::vector<ReadRecord> read_;
};

}  // namespace qbx::organizer
