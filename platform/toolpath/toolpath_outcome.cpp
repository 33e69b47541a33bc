/*
 * Runs one tool-path write from opening the file to putting it in place, and words the result for
 * the user. The caller's callback writes the records between Open and Finish; what stops the run
 * comes back as an outcome, which the message function turns into text.
 */
#include "platform/toolpath/toolpath_outcome.h"

#include "platform/toolpath/toolpath_record.h"

namespace qbx::toolpath {

std::string ToolpathOutcomeMessage(ToolpathOutcome outcome) {
  switch (outcome.kind()) {
    case ToolpathOutcome::kWritten:
      return {};
    case ToolpathOutcome::kCannotCreate:
      return std::string("Can't create ") + kToolpathFileName +
             (outcome.reason().empty() ? std::string() : ": " + outcome.reason());
    case ToolpathOutcome::kNotFinite:
      return "A value of the tool path is out of range";
    case ToolpathOutcome::kOverBudget:
      return "The tool path would need more than " + std::to_string(kGeneratorRecordBudget) +
             " records";
  }
  return {};
}

ToolpathOutcome WriteToolpath(const std::filesystem::path& path,
                              const std::function<bool(ToolpathFileWriter&)>& records) {
  ToolpathFileWriter writer;
  if (!writer.Open(path)) return {ToolpathOutcome::kCannotCreate, writer.SystemReason()};
  // A writer left unfinished drops its half-written file.
  if (records(writer) && writer.Finish()) return ToolpathOutcome::kWritten;
  if (writer.Fault() == ToolpathFileWriter::WriteFault::kNotFinite) {
    return ToolpathOutcome::kNotFinite;
  }
  // A callback that answers false without a writer fault also ends here; the reason is then empty
  // and the message has no colon part.
  return {ToolpathOutcome::kCannotCreate, writer.SystemReason()};
}

}  // namespace qbx::toolpath
