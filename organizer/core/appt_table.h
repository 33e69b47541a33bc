#pragma once
// The appointment table APPT.DBF as the appointment book uses it: one day's
// records read into a grid, a day's grid written back, a range listed.
//
// Writing a day writes only what the user changed (see DayBook): a record
// left alone keeps its bytes, its time and its place in the file. Records at
// times without a row, or with a time that cannot be read, are never shown
// and never touched. The deletes, changes and adds are one change set; a
// change set refused because the file changed on disk is made once more on
// the table as read again, where the records read are found again by day,
// time and notes (a record that is not there any more is not deleted, and
// one the user edited is added anew). Errors are dbf::DbfError.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/dbf/dbf_table.h"
#include <vector>

#include "organizer/core/day_book.h"

namespace qbx::organizer {

// A row the save wrote into while it held an appointment that another
// program had written there since the day was read; that one was kept.
struct SharedRow {
  int row = 0;
  std::vector<std::string> others;  // the other program's notes, table order
};

class ApptTable {
 public:
  explicit ApptTable(std::filesystem::path folder);

  // The records of a day whose time has a row, in table order, each in its
  // row (several may share one).
  DayBook LoadDay(int32_t day);
  // Writes the changes of book as the day's records; an unchanged book
  // writes nothing. On success the book's entries are what was written (new
  // ones know their records). Returns whether the table was written.
  // Records another program wrote meanwhile stay; those in a row the save
  // wrote into are listed in shared (when given) and join that row of the
  // book, as read.
  bool SaveDay(int32_t day, DayBook& book, std::vector<SharedRow>* shared = nullptr);
  // The printed list of the days from first to last (both included), lines
  // joined with CR LF, records in table order.
  std::string RangeReport(int32_t first, int32_t last);

  // The table, opened on first use and read again when it changed on disk.
  dbf::Table& Table();
  // Forgets the open table (the next use opens the file again).
  void Close() { table_.reset(); }

 private:
  // Stages the changes; the record of every entry, in the order of the rows.
  std::vector<std::optional<size_t>> StageDay(int32_t day, const DayBook& book,
                                              std::vector<SharedRow>& shared);
  // Puts the records of the shared rows that the book does not hold into
  // them, as read.
  void JoinOthers(int32_t day, DayBook& book, const std::vector<SharedRow>& met);

  std::filesystem::path folder_;
  std::shared_ptr<dbf::Table> table_;
};

}  // namespace qbx::organizer
