/*
 * Turns the way a tool path run ended into the text for the user.
 */
#include "shell/core/toolpath_outcome.h"

#include "platform/toolpath/toolpath_file.h"
#include "platform/toolpath/toolpath_record.h"

namespace qbx::shell {

// Changing one budget without the other stops the build here.
static_assert(kRecordBudget == toolpath::kGeneratorRecordBudget,
              "one record budget for every generator");

std::string ToolpathOutcomeMessage(ToolpathOutcome outcome) {
  switch (outcome) {
    case ToolpathOutcome::kWritten:
      return {};
    case ToolpathOutcome::kCannotCreate:
      return std::string("Can't create ") + toolpath::kToolpathFileName;
    case ToolpathOutcome::kNotFinite:
      return "A value of the tool path is out of range";
    case ToolpathOutcome::kOverBudget:
      return "The tool path would need more than " + std::to_string(kRecordBudget) + " records";
  }
  // Reached only by values outside the enumerators; the text is empty, as for kWritten.
  return {};
}

}  // namespace qbx::shell
