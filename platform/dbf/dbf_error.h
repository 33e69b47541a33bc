#pragma once
// The errors of table work. Every error carries a message for the user that
// names the file (and the field or value where there is one).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qbx::dbf {

enum class ErrorKind {
  NotFound,      // the table or its memo file is not there
  Damaged,       // the file contradicts itself; it is never written
  ChangedOnDisk, // the file changed since it was read; it has been read again
  BadValue,      // a value does not fit its field; nothing was written
  Io,            // the system refused a read or write
  NoRecord,      // an operation needs a current record and there is none
  Usage,         // an unknown field name or an operation in the wrong state
};

class DbfError : public std::runtime_error {
 public:
  DbfError(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  ErrorKind Kind() const { return kind_; }

 private:
  ErrorKind kind_;
};

// A write refused because another program changed the table on disk in a
// way the staged changes cannot be laid over (kind ChangedOnDisk). The table
// has been read again and the staged changes dropped; a clash names the
// record by its number in the fresh table, a record gone by its number as
// read (Table::FollowedRecord tells where the others stand now).
class WriteConflict : public DbfError {
 public:
  struct Field {
    size_t record = 0;
    std::string field;         // the field's name as stored
    std::string mine, theirs;  // the values as a user reads them
  };
  WriteConflict(const std::string& message, std::vector<Field> fields,
                std::vector<size_t> goneRecords, bool rewritten)
      : DbfError(ErrorKind::ChangedOnDisk, message),
        fields_(std::move(fields)),
        gone_(std::move(goneRecords)),
        rewritten_(rewritten) {}
  // Fields that both changed, to different values.
  const std::vector<Field>& Fields() const { return fields_; }
  // Records changed or deleted here that the other program deleted or
  // rewrote (no record holds what was read).
  const std::vector<size_t>& GoneRecords() const { return gone_; }
  // The file was rewritten (other fields, fewer records, records under
  // other numbers): its record numbers no longer name the records read.
  bool Rewritten() const { return rewritten_; }

 private:
  std::vector<Field> fields_;
  std::vector<size_t> gone_;
  bool rewritten_ = false;
};

}  // namespace qbx::dbf
