/*
 * Builds the bytes of a new, empty table from a schema and puts them on disk. CreateEmptyTable
 * checks each field and packs it into a 32-byte descriptor while adding up the record length, then
 * looks for an existing table, and after that fills in the header and writes. With memo fields the
 * memo file goes out before the table, so a failed memo write leaves no table without its notes. A
 * bad schema leaves through Refuse, a failed write as a DbfError of kind Io.
 */
#include "platform/dbf/dbf_schema.h"

#include <system_error>

#include "platform/dbf/dbf_error.h"
#include "platform/files/atomic_file.h"
#include "platform/format/dates.h"
#include "platform/paths/windows_folder.h"

namespace qbx::dbf {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const TableSchema& s, const std::string& why) {
  throw DbfError(ErrorKind::Usage, "The table \"" + s.fileName + "\" cannot be made: " + why + ".");
}

// A length of 0 means not given. Date, Logical and Memo then get their fixed width, while
// Character and Numeric stay at 0 and fail the range check in CreateEmptyTable.
int ImpliedLength(const FieldSpec& f) {
  if (f.length != 0) return f.length;
  switch (f.type) {
    case FieldType::Date: return 8;
    case FieldType::Logical: return 1;
    case FieldType::Memo: return 10;
    default: return 0;
  }
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

}  // namespace

std::string MemoFileName(const std::string& tableFileName) {
  const size_t dot = tableFileName.rfind('.');
  return (dot == std::string::npos ? tableFileName : tableFileName.substr(0, dot)) + ".DBT";
}

bool CreateEmptyTable(const fs::path& folder, const TableSchema& schema) {
  if (schema.fields.empty()) Refuse(schema, "it has no fields");
  bool hasMemo = false;
  // Starts at 1 for the deletion mark in front of the fields: a date and a memo field give 1 + 8 +
  // 10 = 19.
  size_t recordLength = 1;
  std::string descriptors;
  for (const FieldSpec& f : schema.fields) {
    const int length = ImpliedLength(f);
    if (f.name.empty() || f.name.size() > 10) Refuse(schema, "the field name \"" + f.name + "\" is not 1 to 10 characters");
    bool ok = length >= 1 && length <= 254;
    switch (f.type) {
      case FieldType::Numeric: ok = ok && length <= 20 && f.decimals >= 0 && f.decimals < length; break;
      case FieldType::Date: ok = length == 8; break;
      case FieldType::Logical: ok = length == 1; break;
      case FieldType::Memo: ok = length == 10; hasMemo = true; break;
      case FieldType::Character: break;
    }
    if (!ok) Refuse(schema, "the field \"" + f.name + "\" has an impossible length");
    std::string d(32, '\0');
    // The name has at most 10 bytes, so byte 10 stays zero and ends it for a reader.
    d.replace(0, f.name.size(), f.name);
    d[11] = static_cast<char>(f.type);
    d[16] = static_cast<char>(length);
    d[17] = static_cast<char>(f.type == FieldType::Numeric ? f.decimals : 0);
    descriptors += d;
    recordLength += static_cast<size_t>(length);
  }
  if (recordLength > 0xFFFF) Refuse(schema, "its records are too long");

  const fs::path table = paths::FindNoCase(folder, schema.fileName);
  if (Exists(table)) return false;

  const format::DateTime today = format::Today();
  std::string bytes(32, '\0');
  bytes[0] = static_cast<char>(hasMemo ? 0x8B : 0x03);
  bytes[1] = static_cast<char>(today.year - 1900);
  bytes[2] = static_cast<char>(today.month);
  bytes[3] = static_cast<char>(today.day);
  const size_t headerLength = 32 + descriptors.size() + 1;
  // Low byte first: three fields give 32 + 96 + 1 = 129, stored as 0x81 0x00.
  bytes[8] = static_cast<char>(headerLength & 0xFF);
  bytes[9] = static_cast<char>(headerLength >> 8);
  bytes[10] = static_cast<char>(recordLength & 0xFF);
  bytes[11] = static_cast<char>(recordLength >> 8);
  bytes[29] = static_cast<char>(0x57);  // Windows-1252 (ANSI)
  bytes += descriptors;
  bytes += '\x0D';
  bytes += '\x1A';

  if (hasMemo) {
    const fs::path memo = paths::FindNoCase(folder, MemoFileName(schema.fileName));
    // A memo file that is already there is kept as it is, and the new table goes beside it.
    if (!Exists(memo)) {
      std::string block(512, '\0');
      block[0] = 1;  // the next free block
      const std::string stem = schema.fileName.substr(0, schema.fileName.rfind('.')).substr(0, 8);
      block.replace(8, stem.size(), stem);
      // The block size, low byte first as 0x00 0x02, at the place where Table::Parse reads it.
      block[20] = static_cast<char>(512 & 0xFF);
      block[21] = static_cast<char>(512 >> 8);
      if (auto error = files::WriteFileAtomically(memo, block))
        throw DbfError(ErrorKind::Io, "The memo file \"" + memo.filename().string() +
                                          "\" could not be written: " + *error + ".");
    }
  }
  if (auto error = files::WriteFileAtomically(table, bytes))
    throw DbfError(ErrorKind::Io, "The table \"" + schema.fileName + "\" could not be written: " +
                                      *error + ".");
  return true;
}

}  // namespace qbx::dbf
