#pragma once
// The two companion programs that the main program starts on request: the
// spreadsheet and the planner. Each is looked for in the program folder first,
// under its Linux name and under the name the users know from the kit's
// documentation ("qbxss" or "QBXSS.EXE"), letter case aside; failing that,
// under its Linux name on the PATH. It is started without arguments and
// without waiting.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qbx::shell {

struct CompanionProgram {
  std::vector<std::string> names;  // file names looked for, in order
  std::string notFound;            // first line of the failure message
};

const CompanionProgram& SpreadsheetProgram();
const CompanionProgram& PlannerProgram();

// The program's file in folder: the first of its names that names an
// executable regular file there (without regard to letter case), or nullopt.
std::optional<std::filesystem::path> FindCompanionIn(const CompanionProgram& program,
                                                     const std::filesystem::path& folder);

// Where the program is started from: the program folder (FindCompanionIn),
// else the first folder of the PATH that holds its Linux name (its first name)
// as an executable file; nullopt when neither has it.
std::optional<std::filesystem::path> FindCompanion(const CompanionProgram& program,
                                                   const std::filesystem::path& programFolder);

// The failure message: the program's line, CR LF, "Try RE-Installing QUILLBEX".
std::string CompanionFailureMessage(const CompanionProgram& program);

}  // namespace qbx::shell
