#pragma once
// Table definitions and the making of new, empty tables.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/dbf_value.h"

namespace qbx::dbf {

struct FieldSpec {
  std::string name;  // at most 10 characters
  FieldType type;
  int length = 0;    // D 8, L 1, M 10 are implied when 0
  int decimals = 0;
};

struct TableSchema {
  std::string fileName;  // the documented spelling, e.g. "PHONE.DBF"
  std::vector<FieldSpec> fields;
};

// The memo file's name of a table file name ("PHONE.DBF" -> "PHONE.DBT").
std::string MemoFileName(const std::string& tableFileName);

// Writes the empty table of schema into folder: version 0x03, or 0x8B with an
// empty dBASE IV memo file when it has memo fields; language byte 0x57.
// Refuses (DbfError Usage) a schema it cannot write, and never replaces a
// file: when the table (in any letter case) exists it returns false and
// writes nothing. True when it made the table.
bool CreateEmptyTable(const std::filesystem::path& folder, const TableSchema& schema);

}  // namespace qbx::dbf
