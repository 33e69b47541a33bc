// The main program finds the spreadsheet program in the built program folder
// by its own lookup.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/core/companion_programs.h"

namespace {

TEST(SpreadsheetProgram, TheMainProgramsLookupFindsItBesideTheMainProgram) {
  const std::filesystem::path folder = QBX_BUILT_PROGRAM_DIR;
  ASSERT_TRUE(std::filesystem::exists(folder / "Qbx-2018") || std::filesystem::exists(folder / "qbxss"));
  const auto found = qbx::shell::FindCompanionIn(qbx::shell::SpreadsheetProgram(), folder);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, folder / "qbxss");
  EXPECT_EQ(qbx::shell::FindCompanion(qbx::shell::SpreadsheetProgram(), folder), folder / "qbxss");
}

}  // namespace
