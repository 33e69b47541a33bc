// An NC program saved over an older one, killed midway or stopped by a full
// disk: the old program or the new one is on disk, never a torn one.
#include <gtest/gtest.h>

#include "shell/core/nc_program_file.h"
#include "platform/files/testing/crash_check.h"

namespace qbx::shell {
namespace {

namespace fs = std::filesystem;

std::string Program(int blocks, const char* move) {
  std::string text = "%\nO1000\n";
  for (int n = 1; n <= blocks; ++n) text += "N" + std::to_string(n * 10) + " " + move + "\n";
  return text + "M30\n%\n";
}

TEST(NcProgramCrashSafety, ASaveSurvivesKillsAndAFullDisk) {
  files::testing::SaveUnderTest s;
  s.writeOld = [](const fs::path& folder) {
    ASSERT_EQ(WriteFileAtomically(folder / "PART.TAP", NcProgramBytes(Program(80, "G01 X1.5 Y2."))),
              std::nullopt);
  };
  // The editor's Save: the text with CR LF breaks, written atomically.
  s.save = [](const fs::path& folder) {
    return WriteFileAtomically(folder / "PART.TAP", NcProgramBytes(Program(120, "G02 X3. Y-1. R2.")))
        .value_or("");
  };
  s.read = [](const fs::path& folder, std::string& content) -> std::string {
    const auto text = ReadNcProgram(folder / "PART.TAP");
    if (!text) return "PART.TAP cannot be read";
    content = *text;
    return content.ends_with("M30\n%\n") ? "" : "the program is cut short";
  };
  files::testing::ExpectSurvivesKillsAndFullDisk(s, "nc");
}

}  // namespace
}  // namespace qbx::shell
