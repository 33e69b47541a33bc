// The library is found in the program folder; a missing one is named with the
// folder searched.
#include "core/library_binding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace qbx::shell {
namespace {

TEST(LibraryBindingTest, LoadsFromTheProgramFolderAndCalls) {
  ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
  float value = 0;
  int16_t pos = -1;
  EXPECT_EQ(lib::Eval("3/4", value, pos), 0);
  EXPECT_FLOAT_EQ(value, 0.75f);
  EXPECT_EQ(pos, 0);
  EXPECT_NO_THROW(lib::Setdgr(6));
  EXPECT_NE(ResolveEntryPoint("Orient"), nullptr);
  try {
    ResolveEntryPoint("orient");
    ADD_FAILURE() << "a lower-case name must not bind";
  } catch (const LibraryError& e) {
    EXPECT_NE(std::string(e.what()).find("orient"), std::string::npos);
  }
}

// Runs in a freshly started child process, where nothing is loaded yet.
TEST(LibraryBindingTest, MissingLibraryNamesFileAndFolder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto empty = std::filesystem::temp_directory_path() / "qbx-no-library-here";
  std::filesystem::create_directories(empty);
  EXPECT_EXIT(
      {
        ::setenv("QBX_PROGRAM_DIR", empty.c_str(), 1);
        for (int attempt = 0; attempt < 2; ++attempt) {  // stays missing, never crashes
          try {
            lib::Setdgr(6);
            std::exit(2);
          } catch (const LibraryError& e) {
            if (attempt == 1) {
              std::fputs(e.what(), stderr);
              std::exit(0);
            }
          }
        }
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "libQbxlib32\\.so could not be loaded from the folder .*qbx-no-library-here");
}

}  // namespace
}  // namespace qbx::shell
