#pragma once
// How a generator's writing of NCCODE.DAT ended, and what the user is told.
// Every generator run counts its records from the inputs before it writes
// and refuses a tool path beyond the one record budget; a refused or failed
// write leaves the earlier file whole, and the post window stays shut.
#include <cstdint>
#include <string>

namespace qbx::shell {

enum class ToolpathOutcome {
  kWritten,       // the file is complete and in place
  kCannotCreate,  // the file could not be made or written
  kNotFinite,     // a value of the tool path is not a finite number
  kOverBudget,    // more records than the budget
};

// The most drill or motion records one run may write.
inline constexpr long long kRecordBudget = 2000000;

// True when records lies within the budget.
constexpr bool WithinRecordBudget(long long records) { return records <= kRecordBudget; }

// The message of an outcome other than kWritten (empty for kWritten):
// "Can't create NCCODE.DAT", "A value of the tool path is out of range",
// "The tool path would need more than 2000000 records".
std::string ToolpathOutcomeMessage(ToolpathOutcome outcome);

}  // namespace qbx::shell
