#pragma once
// Record sets: the rows of a table that a typed query selects, in its order,
// with a cursor, the way the organizer windows walk and edit their tables.
//
// A record source names the table, a filter (none; a D field equal to a day
// number; a D field between two day numbers, both included) and an order by
// up to two fields. Order: text without regard to case (Windows-1252), numbers by
// value, dates by day, False before True; nulls first; ties by record number.
// Deleted records are never part of a record set.
//
// Clone gives an independent cursor over the same rows: a record deleted or
// added through one is seen by all. A record added through a record set
// stays at its end until the next Refresh, which reads the table again (only
// when it changed on disk) and runs the query again.
//
// Every Update or Delete is written at once, unless BeginChanges has opened a
// change set: then they are collected and CommitChanges writes them as one
// (the appointment book deletes a day and adds its rows that way).
// Errors are DbfError (dbf_error.h).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dbf/dbf_table.h"

namespace qbx::dbf {

struct RecordFilter {
  enum class Kind { None, DayEquals, DayBetween };
  Kind kind = Kind::None;
  std::string field;  // a D field
  int32_t from = 0;   // the day (DayEquals) or the first day
  int32_t to = 0;     // the last day (DayBetween)

  static RecordFilter All() { return {}; }
  static RecordFilter OnDay(std::string field, int32_t day) {
    return {Kind::DayEquals, std::move(field), day, day};
  }
  static RecordFilter Between(std::string field, int32_t first, int32_t last) {
    return {Kind::DayBetween, std::move(field), first, last};
  }
};

struct RecordSource {
  std::string table;                 // file name, e.g. "APPT.DBF"
  RecordFilter filter;
  std::vector<std::string> orderBy;  // at most two field names; empty: file order
};

enum class EditMode { None = 0, Editing = 1, Adding = 2 };

class RecordSet {
 public:
  // Opens source.table in folder and runs the query; the first row is
  // current. Throws DbfError (NotFound, Damaged, Usage for unknown fields).
  RecordSet(const std::filesystem::path& folder, RecordSource source);

  // Reads the table again when it changed on disk, runs the query again and
  // makes the first row current. A pending edit or add is dropped.
  void Refresh();
  // An independent cursor over the same rows, on the same row.
  RecordSet Clone() const;

  const RecordSource& Source() const;
  Table& GetTable() const;

  // Moves. Moving next from the last row sets EOF, previous from the first
  // BOF; moving in an empty set sets both.
  void MoveFirst();
  void MoveNext();
  void MovePrevious();
  void MoveLast();
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  bool HasCurrent() const {
    return !bof_ && !eof_ && current_ < rows().size() && !rows()[current_].deleted;
  }
  // Rows not deleted.
  size_t RecordCount() const;
  // The bookmarks of the rows not deleted, in the set's order (grids).
  std::vector<long> Bookmarks() const;
  // The current row counted from 0, or -1 with no current record.
  long AbsolutePosition() const;
  void SetAbsolutePosition(long position);
  // A bookmark is the record number in the table; -1 with no current record.
  long Bookmark() const;
  void SetBookmark(long bookmark);
  // The bookmark of the record last added or changed through any record set
  // over these rows; -1 when none.
  long LastModified() const;

  // Field values of the current record (the typed values while editing).
  // Throws NoRecord without a current record, Usage for an unknown field.
  Value Field(std::string_view name) const;
  Value Field(size_t index) const;

  // Editing: AddNew starts a new record (all fields null), Edit the current
  // one; SetField changes a value of the record being edited (checked at
  // Update); Update writes it (or adds it to the open change set) and leaves
  // the cursor where it was; CancelUpdate drops it.
  void AddNew();
  void Edit();
  void SetField(std::string_view name, Value value);
  void Update();
  void CancelUpdate();
  EditMode GetEditMode() const { return mode_; }
  // Marks the current record deleted; the cursor stays on its place (no
  // current record) until the next move.
  void Delete();

  void BeginChanges();
  void CommitChanges();
  void RollbackChanges();  // drops the collected changes and refreshes
  bool InChangeSet() const;

  // The first row whose fields equal the values (text compared without
  // regard to case, trailing blanks not significant; numbers and days by
  // value; null equals null). True and current on a match; on no match the
  // position stays and the answer is false.
  bool FindFirst(const std::vector<std::pair<std::string, Value>>& criteria);
  bool NoMatch() const { return noMatch_; }

 private:
  struct Row {
    size_t record;
    bool deleted = false;
  };
  struct Shared;
  explicit RecordSet(std::shared_ptr<Shared> shared);
  const std::vector<Row>& rows() const;
  void RequireCurrent() const;
  // Commits unless a change set is open; true when the rows were read
  // again because the table holds its records under other numbers now.
  bool Write();
  // Runs the query again on the table as it is now; the record bookmark
  // becomes current again, or none when it is gone (-1: the first row).
  void FollowTable(long bookmark);
  // Makes the record bookmark current; false when it is not in the set.
  bool MoveToBookmark(long bookmark);

  std::shared_ptr<Shared> shared_;
  size_t current_ = 0;
  bool bof_ = true, eof_ = true;
  bool noMatch_ = false;
  EditMode mode_ = EditMode::None;
  FieldValues edits_;
};

// The ordering keys of the set's comparisons, exposed for tests: text keys
// are upper-cased Windows-1252 (š, œ, ž and ÿ included).
std::string FoldCaseWindows1252(std::string_view text);

}  // namespace qbx::dbf
