/*
 * Describes the two companion programs and searches the disk for them. FindCompanion asks
 * FindCompanionIn about the program folder first and walks the PATH only when that gives nothing.
 * A file that cannot be found or examined counts as no match, not as an error.
 */
#include "shell/core/companion_programs.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "shell/core/program_state.h"
#include "platform/paths/windows_folder.h"

namespace qbx::shell {

// The order of names matters: the first one is the only name tried on the PATH, so the Linux name
// has to stay in front.
const CompanionProgram& SpreadsheetProgram() {
  static const CompanionProgram program{{"qbxss", "QBXSS.EXE"},
                                        "Error, QUILLBEX SpreadSheet not found"};
  return program;
}

const CompanionProgram& PlannerProgram() {
  static const CompanionProgram program{{"qb2009pim", "qb2009pim.exe"},
                                        "Error, QUILLBEX P.I.M. not found"};
  return program;
}

std::optional<std::filesystem::path> FindCompanionIn(const CompanionProgram& program,
                                                     const std::filesystem::path& folder) {
  for (const std::string& name : program.names) {
    const std::filesystem::path candidate = paths::FindNoCase(folder, name);
    std::error_code ec;
    // The regular-file test is needed beside access, because X_OK also succeeds on a folder that
    // may be searched. Passing ec makes a failed lookup return false instead of throwing.
    if (std::filesystem::is_regular_file(candidate, ec) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> FindCompanion(const CompanionProgram& program,
                                                   const std::filesystem::path& programFolder) {
  if (auto found = FindCompanionIn(program, programFolder)) return found;
  const char* path = std::getenv("PATH");
  if (path == nullptr || program.names.empty()) return std::nullopt;
  const std::string_view all(path);
  std::size_t start = 0;
  // After the last entry start becomes size + 1, which ends the loop. A PATH ending in ":" gives
  // one more, empty entry, which is skipped like other empty ones.
  while (start <= all.size()) {
    std::size_t end = all.find(':', start);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view folder = all.substr(start, end - start);
    if (!folder.empty()) {
      const std::filesystem::path candidate = std::filesystem::path(folder) / program.names.front();
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec) &&
          ::access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::string CompanionFailureMessage(const CompanionProgram& program) {
  return program.notFound + LineBreak + "Try RE-Installing QUILLBEX";
}

}  // namespace qbx::shell
