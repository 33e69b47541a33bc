#pragma once
// How a generator's writing of NCCODE.DAT ended, and what the user is told.
// Every generator run counts its records from the inputs before it writes
// and refuses a tool path beyond the one record budget (kGeneratorRecordBudget);
// a refused or failed write leaves the earlier file whole, and the post window
// stays shut.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "platform/toolpath/toolpath_file.h"

namespace qbx::toolpath {

// How a write ended; a failed write carries the system's reason ("No space
// left on device") where there is one. Outcomes compare by their kind.
class ToolpathOutcome {
 public:
  enum Kind {
    kWritten,       // the file is complete and in place
    kCannotCreate,  // the file could not be made or written
    kNotFinite,     // a value of the tool path is not a finite number
    kOverBudget,    // more records than the budget
  };
  ToolpathOutcome(Kind kind = kWritten, std::string reason = {})
      : kind_(kind), reason_(std::move(reason)) {}
  Kind kind() const { return kind_; }
  const std::string& reason() const { return reason_; }
  friend bool operator==(const ToolpathOutcome& a, const ToolpathOutcome& b) {
    return a.kind_ == b.kind_;
  }

 private:
  Kind kind_;
  std::string reason_;
};

// True when records lies within the budget.
constexpr bool WithinRecordBudget(long long records) { return records <= kGeneratorRecordBudget; }

// The message of an outcome other than kWritten (empty for kWritten):
// "Can't create NCCODE.DAT" (with ": " and the reason when there is one),
// "A value of the tool path is out of range", "The tool path would need more
// than 2000000 records".
std::string ToolpathOutcomeMessage(ToolpathOutcome outcome);

// Writes a tool-path file: opens path, lets records write every record (it
// answers false once a write has failed) and finishes the file. A failed
// write leaves the earlier file as it was; the outcome says why it failed
// (kNotFinite for a value that is not a finite number, else kCannotCreate).
ToolpathOutcome WriteToolpath(const std::filesystem::path& path,
                              const std::function<bool(ToolpathFileWriter&)>& records);

}  // namespace qbx::toolpath
