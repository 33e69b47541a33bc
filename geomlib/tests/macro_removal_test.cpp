/*
 * Runs RemoveMacro on small library files and compares the result byte for byte, so line ends,
 * comments and unrelated keys are covered too. The fixture points QBX_WINDOWS_DIR at a temporary
 * folder, a test writes the file there, makes the call and reads the file back. The name keys look
 * like M3N and the line keys like M3L1, within the section of one machine.
 */
#include "geomlib/core/macro_removal.h"
#include "platform/testing/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qbx::geomlib {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so tests about a missing file check for
// its existence instead.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RemoveMacroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QBX_WINDOWS_DIR", windows_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("QBX_WINDOWS_DIR");
  }
  fs::path Library() const { return windows_ / kMachineLibraryFile; }
  void PutLibrary(const std::string& bytes) {
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before RemoveMacro opens it.
    std::ofstream(Library(), std::ios::binary) << bytes;
  }

  // Must stay above windows_, whose initialiser calls it, as members are built in the order they
  // are declared.
  qbx::tests::TempFolder temp_{"qbx-macro"};
  fs::path windows_ = temp_.Path();
};

// Lines j = from..to of macro n, skipping the line numbered gap.
std::string MacroLines(int n, int from, int to, int gap = 0) {
  std::string out;
  for (int j = from; j <= to; ++j) {
    if (j == gap) continue;
    out += "M" + std::to_string(n) + "L" + std::to_string(j) + "=G01 X" + std::to_string(j) + "\r\n";
  }
  return out;
}

TEST_F(RemoveMacroTest, DeletesEveryKeyOfTheMacroAndNothingElse) {
  // The M3N here sits in another section and has to survive.
  const std::string names = "[Machine Names]\r\nNumber= 2\r\nMachine1=Mill A\r\nMachine2=Lathe B\r\nM3N=x\r\n";
  const std::string head = "\r\n[Mill A]\r\nMTYPE= 1\r\nM2N=Two\r\nM2L1=G00 X0\r\n";
  // Macro 3 has 30 lines with a gap at 27, a padded line number and a
  // lower-case key: all of them are its keys.
  const std::string macro3 = "M3N=Three\r\n" + MacroLines(3, 1, 30, 27) + "M3L01=padded\r\nm3l31=lower\r\n";
  const std::string tail =
      "; M3L2=commented out\r\n"
      "M30N=Thirty\r\n"
      "M30L1=G00\r\n"
      "M31L1=G01\r\n"
      "M3LX=not a line\r\n"
      "M3L=no number\r\n"
      "M3N2=not the name\r\n"
      "M3=bare\r\n"
      "XM3L1=prefixed\r\n"
      "M4N=Four\r\n"
      "M4L1=G02\r\n"
      "\r\n[Lathe B]\r\nM3N=Other machine\r\nM3L1=G00 Z0\r\n";
  PutLibrary(names + head + macro3 + tail);

  // The section is written [Mill A], so the machine name has to match whatever its case.
  RemoveMacro("mill a", 3);

  EXPECT_EQ(ReadBytes(Library()), names + head + tail);
}

TEST_F(RemoveMacroTest, OtherNumbersAreNotTakenForIt) {
  const std::string before = "[Mill]\r\nM1N=One\r\nM1L1=a\r\nM10N=Ten\r\nM10L1=b\r\nM-1N=neg\r\n";
  PutLibrary(before);
  RemoveMacro("Mill", 0);
  // Nothing is numbered 0, and the zero inside M10N must not count.
  EXPECT_EQ(ReadBytes(Library()), before);
  RemoveMacro("Mill", -1);
  EXPECT_EQ(ReadBytes(Library()), "[Mill]\r\nM1N=One\r\nM1L1=a\r\nM10N=Ten\r\nM10L1=b\r\n");
  RemoveMacro("Mill", 10);
  EXPECT_EQ(ReadBytes(Library()), "[Mill]\r\nM1N=One\r\nM1L1=a\r\n");
}

TEST_F(RemoveMacroTest, LeavesFileAloneWhenThereIsNothingToDelete) {
  RemoveMacro("Mill A", 3);
  EXPECT_FALSE(fs::exists(Library()));

  const std::string before = "[Mill A]\nM2N=Two\n[Lathe]\nM3N=Three\n";
  PutLibrary(before);
  struct stat st {};
  ASSERT_EQ(::stat(Library().c_str(), &st), 0);
  RemoveMacro("Mill A", 3);
  RemoveMacro("No Such Machine", 3);
  struct stat after {};
  ASSERT_EQ(::stat(Library().c_str(), &after), 0);
  // An unchanged inode shows that the file was not swapped for a rewritten copy with the same
  // content.
  EXPECT_EQ(after.st_ino, st.st_ino);
  EXPECT_EQ(ReadBytes(Library()), before);
}

TEST_F(RemoveMacroTest, FindsLibraryNamedInLowerCase) {
  std::ofstream(windows_ / "wposts.ini", std::ios::binary) << "[Mill]\r\nM1N=One\r\nM1L1=a\r\nM2N=Two\r\n";
  RemoveMacro("Mill", 1);
  EXPECT_EQ(ReadBytes(windows_ / "wposts.ini"), "[Mill]\r\nM2N=Two\r\n");
  // The existing file is edited under its own name and no second one appears beside it.
  EXPECT_FALSE(fs::exists(Library()));
}

}  // namespace
}  // namespace qbx::geomlib
