/*
 * Runs the profile functions on real files in a temporary folder that stands in for the Windows
 * folder. Tests put a file there with plain streams, call the functions by bare file name, and
 * then compare the file's exact bytes, the folder's listing or the inode number. The inode tells a
 * rewrite from an untouched file, because a write renames a new file into place. The open batch
 * and the last error belong to the whole process, so a test must not leave a batch open for the
 * next one.
 */
#include "platform/profile/profile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/testing/temp_folder.h"

namespace qbx::profile {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Binary mode keeps the line ends as they are. A file that cannot be opened reads as an empty
// string, so a test that needs to tell missing from empty has to ask fs::exists.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Overwrites the file in place, without the profile code. The stream closes on return, so the
// bytes are there for the next read.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Sorted, because a directory iterator gives no fixed order. Comparing the full listing also
// reveals a temporary file left behind or a second file in another case.
std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets its own Windows folder, not created yet.
class ProfileTest : public ::testing::Test {
 protected:
  // Only the path is set here. Tests rely on the folder being absent to show that reads create
  // nothing and that the first write makes it.
  void SetUp() override {
    windows_ = root_ / "windows";
    ::setenv("QBX_WINDOWS_DIR", windows_.c_str(), 1);
  }
  // Gives the owner's rights back after the test that makes the folder read-only, since its
  // entries could not be deleted otherwise. The error code overload keeps a folder that was never
  // created from throwing.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(windows_, fs::perms::owner_all, fs::perm_options::add, ec);
    ::unsetenv("QBX_WINDOWS_DIR");
  }
  fs::path Ini(const std::string& name = "TEST.INI") { return windows_ / name; }
  void Put(const std::string& bytes, const std::string& name = "TEST.INI") {
    fs::create_directories(windows_);
    WriteBytes(Ini(name), bytes);
  }

  // Must stay declared before root_, which is initialised from it; members are set up in the order
  // of their declaration.
  qbx::tests::TempFolder temp_{"qbx-profile"};
  fs::path root_ = temp_.Path();
  fs::path windows_;
};

// The blanks around values and the quotes are there to be stripped on reading. Tests below cut
// lines out of this text by position, so RecentFile1 must stay the last line.
const std::string kSettings =
    "; user settings\r\n"
    "[DEFAULTS]\r\n"
    "FONTNAME = Courier New \r\n"
    "FONTSIZE= 10\r\n"
    "METRIC=-1\r\n"
    "\r\n"
    "[Recent Files]\r\n"
    "RecentFile1=\"/home/me/part 1.nc\"\r\n";

// The folder itself must still be absent at the end, not just the file.
TEST_F(ProfileTest, MissingFileReadsAsDefaultsAndIsNotCreated) {
  EXPECT_EQ(GetString("DEFAULTS", "FONTNAME", "SYSTEM", "TEST.INI"), "SYSTEM");
  EXPECT_EQ(GetInt("DEFAULTS", "FONTSIZE", 10, "TEST.INI"), 10);
  EXPECT_TRUE(GetKeys("DEFAULTS", "TEST.INI").empty());
  EXPECT_FALSE(fs::exists(windows_));
}

TEST_F(ProfileTest, ReadsBareNameFromWindowsFolder) {
  Put(kSettings);
  EXPECT_EQ(ProfilePath("TEST.INI"), Ini());
  EXPECT_EQ(GetString("defaults", "fontname", "SYSTEM", "TEST.INI"), "Courier New");
  EXPECT_EQ(GetString("Recent Files", "RecentFile1", "Not Used", "TEST.INI"), "/home/me/part 1.nc");
  EXPECT_EQ(GetString("DEFAULTS", "ECOLOR", "dflt", "TEST.INI"), "dflt");
  EXPECT_EQ(GetString("Nowhere", "FONTNAME", "dflt", "TEST.INI"), "dflt");
  EXPECT_EQ(GetInt("DEFAULTS", "METRIC", 0, "TEST.INI"), -1);
  EXPECT_EQ(GetInt("DEFAULTS", "ECOLOR", 11, "TEST.INI"), 11);
  EXPECT_EQ(GetKeys("Defaults", "TEST.INI"),
            (std::vector<std::string>{"FONTNAME", "FONTSIZE", "METRIC"}));
}

struct IntCase {
  const char* value;
  long expected;
};

// Digits are gathered modulo 2^32 and then read as a signed number: 4294967297 is 2^32 + 1 and
// gives 1, while 2147483648 gives -2147483648. Text without a leading number, such as "abc" or "-
// 5", gives 0 and not the default, because the key exists.
TEST_F(ProfileTest, GetIntTakesLeadingDecimalNumber) {
  const IntCase cases[] = {
      {"42abc", 42}, {"-1", -1}, {" 10", 10}, {"abc", 0}, {"", 0}, {"+7", 7}, {"-0", 0},
      {"\"12\"", 12}, {"- 5", 0}, {"3.9", 3}, {"0x10", 0}, {"007", 7},
      {"2147483647", 2147483647L}, {"-2147483648", -2147483648L},
      // Beyond 32 bits the number wraps; its low 16 bits stay those of the text.
      {"2147483648", -2147483648L}, {"4294967297", 1}, {"99999999999999999999", 1661992959L},
  };
  std::string bytes = "[N]\r\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    bytes += "K" + std::to_string(i) + "=" + cases[i].value + "\r\n";
  }
  Put(bytes);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The default of 99 is no row's expected value, so a key that was not found cannot pass by
    // accident.
    EXPECT_EQ(GetInt("N", "K" + std::to_string(i), 99, "TEST.INI"), cases[i].expected)
        << "value \"" << cases[i].value << "\"";
  }
  // What a 16-bit caller keeps of 70000 and of a huge number: the low 16 bits.
  Put("[N]\r\nA=70000\r\nB=99999999999999999999\r\n");
  // 70000 is 65536 + 4464, so 4464 is left.
  EXPECT_EQ(static_cast<int16_t>(GetInt("N", "A", 0, "TEST.INI")), static_cast<int16_t>(70000 & 0xFFFF));
  EXPECT_EQ(static_cast<uint16_t>(GetInt("N", "B", 0, "TEST.INI")), 0xFFFFu);
}

TEST_F(ProfileTest, GetStringReturnsAtMostMaxLength) {
  // The s suffix carries the NUL of Z into the file; a plain literal would stop after "ab".
  Put("[S]\r\nK=abcdef\r\nZ=ab\0cd\r\n"s);
  EXPECT_EQ(GetString("S", "K", "", "TEST.INI", 3), "abc");
  EXPECT_EQ(GetString("S", "K", "", "TEST.INI", 6), "abcdef");
  EXPECT_EQ(GetString("S", "K", "", "TEST.INI", 0), "");
  // The limit cuts the default as well as a stored value.
  EXPECT_EQ(GetString("S", "Missing", "default", "TEST.INI", 4), "defa");
  // As read into a character buffer, a value ends at its first NUL.
  EXPECT_EQ(GetString("S", "Z", "", "TEST.INI"), "ab");
  std::string longValue(300, 'x');
  Put("[S]\r\nK=" + longValue + "\r\n");
  EXPECT_EQ(GetString("S", "K", "", "TEST.INI", 254), std::string(254, 'x'));
}

// With a lone CR the file holds no LF at all, and L=3 has no line end in any round.
TEST_F(ProfileTest, LineEndsReadAlike) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    std::string e = end;
    Put("[A]" + e + "K=1" + e + "[B]" + e + "K=2" + e + "L=3");
    EXPECT_EQ(GetString("B", "K", "", "TEST.INI"), "2");
    EXPECT_EQ(GetString("B", "L", "", "TEST.INI"), "3");
    EXPECT_EQ(GetKeys("A", "TEST.INI"), (std::vector<std::string>{"K"}));
  }
}

TEST_F(ProfileTest, ReplaceKeepsEveryOtherByte) {
  // The second [DEFAULTS] repeats FONTSIZE with 99; that line must survive, since a write goes to
  // the first section of the name.
  const std::string before =
      "; comment = not a key\r\n"
      "[DEFAULTS]\r\n"
      "  FONTNAME =  Courier  \r\n"
      "just text\r\n"
      "FONTSIZE= 10\r\n"
      "\t\r\n"
      "[DEFAULTS]\r\n"
      "FONTSIZE= 99\r\n";
  Put(before);
  ASSERT_TRUE(WriteString("defaults", "fontsize", " 12", "TEST.INI"));
  std::string expected = before;
  // Both texts are 12 characters long, and find stops at the first section's line. The blank in "
  // 12" is written as given.
  expected.replace(expected.find("FONTSIZE= 10"), 12, "FONTSIZE= 12");
  EXPECT_EQ(ReadBytes(Ini()), expected);
  EXPECT_EQ(GetInt("DEFAULTS", "FONTSIZE", 0, "TEST.INI"), 12);
}

TEST_F(ProfileTest, AppendsKeyToItsSectionAndNewSectionAtEnd) {
  Put("[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n");
  // Z lands directly behind X, ahead of the blank line that separates the sections.
  ASSERT_TRUE(WriteString("A", "Z", "3", "TEST.INI"));
  ASSERT_TRUE(WriteString("C", "W", "4", "TEST.INI"));
  EXPECT_EQ(ReadBytes(Ini()), "[A]\r\nX=1\r\nZ=3\r\n\r\n[B]\r\nY=2\r\n\r\n[C]\r\nW=4\r\n");
}

// The first save of the settings on a machine without the file.
TEST_F(ProfileTest, FirstWritesCreateFolderAndFileWithExactLines) {
  const char* lines[][2] = {
      {"FONTNAME", "SYSTEM"}, {"FONTSIZE", " 10"}, {"ECOLOR", " 11"},  {"MCOLOR", " 12"},
      {"VCOLOR", " 13"},      {"METRIC", " 0"},    {"BWPRINT", " 0"}, {"GEOMLISTDIG", " 6"},
  };
  // Each call is a full read, edit and save; the first one also has to make the folder.
  for (const auto& line : lines) {
    ASSERT_TRUE(WriteString("DEFAULTS", line[0], line[1], "QBX2018.INI"));
  }
  EXPECT_EQ(ReadBytes(windows_ / "QBX2018.INI"),
            "[DEFAULTS]\r\nFONTNAME=SYSTEM\r\nFONTSIZE= 10\r\nECOLOR= 11\r\nMCOLOR= 12\r\n"
            "VCOLOR= 13\r\nMETRIC= 0\r\nBWPRINT= 0\r\nGEOMLISTDIG= 6\r\n");
  // A second save of the same values leaves the file as it is.
  for (const auto& line : lines) {
    ASSERT_TRUE(WriteString("DEFAULTS", line[0], line[1], "QBX2018.INI"));
  }
  EXPECT_EQ(FolderNames(windows_), (std::vector<std::string>{"QBX2018.INI"}));
}

// A batch's writes reach the file in one rewrite at Commit; reads see them
// before; other files are written at once; an unchanged file stays as it is.
TEST_F(ProfileTest, ABatchWritesItsFileOnceAtCommit) {
  Put(kSettings);
  struct stat before {};
  ASSERT_EQ(::stat(Ini().c_str(), &before), 0);
  {
    WriteBatch batch("TEST.INI");
    ASSERT_TRUE(WriteString("DEFAULTS", "FONTSIZE", " 12", "TEST.INI"));
    ASSERT_TRUE(WriteString("DEFAULTS", "ECOLOR", " 4", "TEST.INI"));
    ASSERT_TRUE(DeleteKey("Recent Files", "RecentFile1", "TEST.INI"));
    // A batch catches writes by path, so this one goes straight to disk while the batch is open.
    ASSERT_TRUE(WriteString("S", "K", "1", "OTHER.INI"));
    EXPECT_EQ(GetInt("DEFAULTS", "FONTSIZE", 0, "TEST.INI"), 12);  // read through the batch
    EXPECT_EQ(ReadBytes(Ini()), kSettings);                        // not yet on disk
    EXPECT_EQ(ReadBytes(Ini("OTHER.INI")), "[S]\r\nK=1\r\n");
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_EQ(ReadBytes(Ini()),
            "; user settings\r\n[DEFAULTS]\r\nFONTNAME = Courier New \r\nFONTSIZE= 12\r\n"
            "METRIC=-1\r\nECOLOR= 4\r\n\r\n[Recent Files]\r\n");
  // Written once more with the same values: the file keeps its inode.
  struct stat written {};
  ASSERT_EQ(::stat(Ini().c_str(), &written), 0);
  // A new inode shows that Commit replaced the file, which makes the equal inode further down
  // meaningful.
  EXPECT_NE(written.st_ino, before.st_ino);
  {
    // Setting the same value yields the same bytes, so the commit in the destructor finds nothing
    // to store.
    WriteBatch batch("TEST.INI");
    WriteString("DEFAULTS", "FONTSIZE", " 12", "TEST.INI");
  }  // commits as it ends
  struct stat after {};
  ASSERT_EQ(::stat(Ini().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, written.st_ino);
  // A batch on a missing file that writes nothing creates nothing.
  { WriteBatch batch("NONE.INI"); }
  // The missing file read as empty and the untouched document serializes to nothing, so the two
  // are equal and no file is made.
  EXPECT_FALSE(fs::exists(Ini("NONE.INI")));
}

// A batch that cannot write says why and leaves the old file.
TEST_F(ProfileTest, AFailedBatchKeepsTheOldFileAndGivesTheReason) {
  Put(kSettings);
  WriteBatch batch("TEST.INI");
  WriteString("DEFAULTS", "FONTSIZE", " 12", "TEST.INI");
  // Set up only now because the write above changes just the batch's document; the fault is meant
  // for the save in Commit.
  files::ScopedWriteFault fault({0, -1, 8, ENOSPC});
  // A batch counts as committed even when its save fails, so the destructor does not try again at
  // the end of the test.
  EXPECT_FALSE(batch.Commit());
  EXPECT_NE(LastWriteError().find("No space left on device"), std::string::npos) << LastWriteError();
  EXPECT_EQ(ReadBytes(Ini()), kSettings);
  EXPECT_EQ(FolderNames(windows_), (std::vector<std::string>{"TEST.INI"}));
}

TEST_F(ProfileTest, NullValueDeletesThatKeyOnly) {
  Put(kSettings);
  ASSERT_TRUE(WriteString("DEFAULTS", "fontsize", std::nullopt, "TEST.INI"));
  std::string expected = kSettings;
  // The 14 bytes are the 12 of the text and its CR LF.
  expected.erase(expected.find("FONTSIZE= 10\r\n"), 14);
  EXPECT_EQ(ReadBytes(Ini()), expected);
  ASSERT_TRUE(DeleteKey("Recent Files", "RecentFile1", "TEST.INI"));
  // Erases to the end of the text, as this is the last line; the emptied section keeps its header.
  expected.erase(expected.find("RecentFile1"));
  EXPECT_EQ(ReadBytes(Ini()), expected);
}

TEST_F(ProfileTest, DeletingMissingKeyDoesNotRewriteFile) {
  const std::string bytes = "[S]\nK=1\n";  // a rewrite would change the line ends
  Put(bytes);
  struct stat before {};
  ASSERT_EQ(::stat(Ini().c_str(), &before), 0);
  // A missing key and a missing section are both success: the edit reports no change, and the
  // document is never serialized.
  EXPECT_TRUE(DeleteKey("S", "Other", "TEST.INI"));
  EXPECT_TRUE(DeleteKey("T", "K", "TEST.INI"));
  struct stat after {};
  ASSERT_EQ(::stat(Ini().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadBytes(Ini()), bytes);
  // Nor does deleting from a missing file create it.
  EXPECT_TRUE(DeleteKey("S", "K", "OTHER.INI"));
  EXPECT_FALSE(fs::exists(Ini("OTHER.INI")));
}

TEST_F(ProfileTest, FileNamedInOtherCaseIsFoundAndKept) {
  Put("[Machine Names]\r\nMachine1=Bridgeport\r\n", "wposts.ini");
  EXPECT_EQ(GetString("Machine Names", "Machine1", "Not Used", "WPOSTS.INI"), "Bridgeport");
  ASSERT_TRUE(WriteString("Machine Names", "Number", " 1", "WPOSTS.INI"));
  // Had the lookup minded case, the write would have made a second file, WPOSTS.INI, next to this
  // one.
  EXPECT_EQ(FolderNames(windows_), (std::vector<std::string>{"wposts.ini"}));
  EXPECT_EQ(ReadBytes(Ini("wposts.ini")),
            "[Machine Names]\r\nMachine1=Bridgeport\r\nNumber= 1\r\n");
}

TEST_F(ProfileTest, NameWithFolderIsUsedAsItIs) {
  // The folder "elsewhere" does not exist yet, so the write has to create it.
  fs::path other = root_ / "elsewhere" / "my.ini";
  ASSERT_TRUE(WriteString("S", "K", "v", other.string()));
  EXPECT_EQ(ReadBytes(other), "[S]\r\nK=v\r\n");
  EXPECT_EQ(GetString("S", "K", "", other.string()), "v");
  EXPECT_FALSE(fs::exists(windows_));
}

TEST_F(ProfileTest, RewriteKeepsPermissionsAndLeavesNoTemporaryFile) {
  Put("[S]\r\nK=1\r\n");
  // A file renamed into place brings its own mode along, so the old mode has to be carried over to
  // it.
  fs::permissions(Ini(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteString("S", "K", "2", "TEST.INI"));
  EXPECT_EQ(fs::status(Ini()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FolderNames(windows_), (std::vector<std::string>{"TEST.INI"}));
}

TEST_F(ProfileTest, WritesThroughSymbolicLink) {
  Put("[S]\r\nK=1\r\n", "real.ini");
  // The target is relative and resolves from the link's own folder.
  fs::create_symlink("real.ini", Ini());
  ASSERT_TRUE(WriteString("S", "K", "2", "TEST.INI"));
  // Renaming onto the link itself would have turned it into a plain file and left real.ini with
  // the old value.
  EXPECT_TRUE(fs::is_symlink(Ini()));
  EXPECT_EQ(ReadBytes(Ini("real.ini")), "[S]\r\nK=2\r\n");
}

TEST_F(ProfileTest, FailedWriteReturnsFalseAndKeepsOldFile) {
  const std::string bytes = "[S]\r\nK=1\r\n";
  Put(bytes);
  // The file can still be read, but no entry can be added to the folder, so the temporary file
  // cannot be made.
  fs::permissions(windows_, fs::perms::owner_read | fs::perms::owner_exec);
  // A privileged user may write into the folder all the same.
  if (::access(windows_.c_str(), W_OK) == 0) GTEST_SKIP() << "read-only folder is writable here";
  // Replacing, appending and deleting each change the bytes, so each call gets as far as the save
  // and fails there.
  EXPECT_FALSE(WriteString("S", "K", "2", "TEST.INI"));
  EXPECT_FALSE(WriteString("S", "New", "2", "TEST.INI"));
  EXPECT_FALSE(DeleteKey("S", "K", "TEST.INI"));
  EXPECT_EQ(ReadBytes(Ini()), bytes);
  EXPECT_EQ(FolderNames(windows_), (std::vector<std::string>{"TEST.INI"}));
}

TEST_F(ProfileTest, WriteThatCannotReadOrCreateTheFileFails) {
  // A folder in place of the file: it can be neither read nor replaced.
  fs::create_directories(Ini() / "inside");
  // The path opens as a folder, not a regular file; that counts as a failed read, and the write
  // stops before it tries to store anything.
  EXPECT_FALSE(WriteString("S", "K", "v", "TEST.INI"));
  EXPECT_TRUE(fs::is_directory(Ini() / "inside"));
  // Reading ignores the failure that stops a write and falls back to the default.
  EXPECT_EQ(GetString("S", "K", "dflt", "TEST.INI"), "dflt");
  // A file in place of the folder.
  WriteBytes(root_ / "plain", "x");
  // Here the path counts as missing rather than unreadable, so the edit goes ahead and it is the
  // save that fails.
  EXPECT_FALSE(WriteString("S", "K", "v", (root_ / "plain" / "my.ini").string()));
  EXPECT_EQ(ReadBytes(root_ / "plain"), "x");
  // No key name, no file name.
  EXPECT_FALSE(WriteString("S", " ", "v", "TEST2.INI"));
  // An empty file name is refused before a path is formed; otherwise it would lead to the Windows
  // folder itself.
  EXPECT_FALSE(WriteString("S", "K", "v", ""));
  EXPECT_FALSE(fs::exists(Ini("TEST2.INI")));
}

TEST_F(ProfileTest, RemoveKeysDeletesMatchingKeysInOneRewrite) {
  Put("[S]\r\nA1=1\r\nB=2\r\nA2=3\r\n[T]\r\nA3=4\r\n");
  // A3 matches too but belongs to [T], so it stays.
  ASSERT_TRUE(RemoveKeys(
      "s", [](std::string_view key) { return key.substr(0, 1) == "A"; }, "TEST.INI"));
  EXPECT_EQ(ReadBytes(Ini()), "[S]\r\nB=2\r\n[T]\r\nA3=4\r\n");
  // No match is still success, and so is a missing file, which is not created even though the
  // predicate accepts any name.
  EXPECT_TRUE(RemoveKeys("S", [](std::string_view) { return false; }, "TEST.INI"));
  EXPECT_TRUE(RemoveKeys("S", [](std::string_view) { return true; }, "MISSING.INI"));
  EXPECT_FALSE(fs::exists(Ini("MISSING.INI")));
}

}  // namespace
}  // namespace qbx::profile
