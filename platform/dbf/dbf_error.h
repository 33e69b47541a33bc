#pragma once
// The errors of table work. Every error carries a message for the user that
// names the file (and the field or value where there is one).
#include <stdexcept>
#include <string>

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

}  // namespace qbx::dbf
