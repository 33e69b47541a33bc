#pragma once
// The appointment table APPT.DBF as the appointment book uses it: one day's
// records read into a grid, a day's grid written back, a range listed.
//
// Writing a day replaces only what the grid showed: the day's records whose
// time has a row (TimeHasRow). Records at other times, or with a time that
// cannot be read, stay. The deletes and the adds are one change set; a
// change set refused because the file changed on disk is made once more on
// the table as read again. Errors are dbf::DbfError.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "dbf/dbf_table.h"
#include "organizer/core/day_grid.h"

namespace qbx::organizer {

class ApptTable {
 public:
  explicit ApptTable(std::filesystem::path folder);

  // The grid of a day: each record of the day whose time has a row puts its
  // Notes there, a later record replacing an earlier one.
  DayGrid LoadDay(int32_t day);
  // Writes grid as the day's records. With loaded (the grid as last loaded
  // for that day) an unchanged grid writes nothing; without it (the day was
  // never read) the grid's rows are added and nothing is deleted. Returns
  // whether the table was written.
  bool SaveDay(int32_t day, const DayGrid& grid, const std::optional<DayGrid>& loaded);
  // The printed list of the days from first to last (both included), lines
  // joined with CR LF, records in table order.
  std::string RangeReport(int32_t first, int32_t last);

  // The table, opened on first use and read again when it changed on disk.
  dbf::Table& Table();
  // Forgets the open table (the next use opens the file again).
  void Close() { table_.reset(); }

 private:
  void StageDay(int32_t day, const DayGrid& grid, bool replace);

  std::filesystem::path folder_;
  std::shared_ptr<dbf::Table> table_;
};

}  // namespace qbx::organizer
