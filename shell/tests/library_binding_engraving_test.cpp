// The engraving entry point through the main program's binding, with the
// fonts of the program folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/core/library_binding.h"
#include "platform/testing/temp_folder.h"

namespace qbx::shell {
namespace {

namespace fs = std::filesystem;

// Reads the bytes as they stand, so the CR LF ends stay visible to the comparisons. A file that
// cannot be opened gives an empty string, which then fails the check rather than stopping the
// test.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LibraryBindingEngravingTest, EngravesIntoTheCurrentFolder) {
  ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
  const qbx::tests::TempFolder work("qbx-binding");
  const fs::path old = fs::current_path();
  // INGQBG.TMP is written and read by its bare name, so the process has to stand in the temporary
  // folder before the first call.
  fs::current_path(work.Path());
  const std::string folder = std::string(QBX_TEST_PROGRAM_DIR) + "\\";

  EXPECT_EQ(lib::ingraver(6, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, "H", folder.c_str(), false), 0);
  const std::string straight = ReadAll("INGQBG.TMP");
  // 57 is the length of the first row with its CR LF; the mirrored row needs 59 because two values
  // gain a minus sign.
  EXPECT_EQ(straight.substr(0, 57), "2 1 0 0 0.190476 1.000000 0.0 0.190476 0.000000 0.0 0.0\r\n");
  // Mirrored: X negated about the start point.
  EXPECT_EQ(lib::ingraver(6, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, "H", folder.c_str(), true), 0);
  EXPECT_EQ(ReadAll("INGQBG.TMP").substr(0, 59),
            "2 1 0 0 -0.190476 1.000000 0.0 -0.190476 0.000000 0.0 0.0\r\n");
  // Refusals keep the last rows.
  EXPECT_EQ(lib::ingraver(6, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, "H", folder.c_str(), false), 2);
  EXPECT_EQ(lib::ingraver(6, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, nullptr, folder.c_str(), false), 4);
  EXPECT_EQ(lib::ingraver(6, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, "H", nullptr, false), 1);
  EXPECT_EQ(lib::ingraver(6, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, "H", "/no/such/folder/", false), 1);
  // The minus after "2 1 0 0 " occurs in the mirrored row alone, which proves that the file is
  // still the one from the second call.
  EXPECT_EQ(ReadAll("INGQBG.TMP").substr(0, 9), "2 1 0 0 -");

  // The current folder belongs to the whole process, so later tests would inherit the change.
  fs::current_path(old);
}

}  // namespace
}  // namespace qbx::shell
