#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/ordinary_user.h"
#include "platform/testing/temp_folder.h"

namespace qbx::files {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
  }

  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // Names in the folder: no temporary file may be left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  qbx::tests::TempFolder temp_{"qbx-atomic"};
  fs::path dir_ = temp_.Path();
};

TEST_F(AtomicFileTest, WritesNewAndReplacedFilesKeepingTheirMode) {
  const fs::path file = dir_ / "P.TAP";
  ASSERT_EQ(WriteFileAtomically(file, "N10 G00\r\n"), std::nullopt);
  EXPECT_EQ(Read(file), "N10 G00\r\n");
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  ASSERT_EQ(WriteFileAtomically(file, std::string("\0\xFF", 2)), std::nullopt);
  EXPECT_EQ(Read(file), std::string("\0\xFF", 2));
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Names(), std::vector<std::string>{"P.TAP"});
}

TEST_F(AtomicFileTest, AFailureLeavesTheOldFileAndNoTemporaryFile) {
  const auto missing = WriteFileAtomically(dir_ / "no-such-folder" / "P.TAP", "x");
  ASSERT_TRUE(missing.has_value());
  EXPECT_FALSE(missing->empty());
  fs::create_directories(dir_ / "A.TAP");
  EXPECT_TRUE(WriteFileAtomically(dir_ / "A.TAP", "x").has_value());  // a folder

  const fs::path file = dir_ / "OLD.TAP";
  Put(file, "old\r\n");
  {
    AtomicFile f;
    ASSERT_TRUE(f.Open(file));
    ASSERT_TRUE(f.Write("new, not committed"));
  }  // dropped without Commit
  EXPECT_EQ(Read(file), "old\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.TAP", "OLD.TAP"}));
}

TEST_F(AtomicFileTest, WritesThroughALinkAndCreatesTheFolderWhenAsked) {
  const fs::path target = dir_ / "real.ini";
  Put(target, "[A]\r\n");
  fs::create_symlink(target, dir_ / "link.ini");
  ASSERT_EQ(WriteFileAtomically(dir_ / "link.ini", "[B]\r\n"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.ini"));
  EXPECT_EQ(Read(target), "[B]\r\n");

  const fs::path nested = dir_ / "a" / "b" / "QBX2018.INI";
  EXPECT_TRUE(WriteFileAtomically(nested, "x").has_value());
  ASSERT_EQ(WriteFileAtomically(nested, "x", /*createFolder=*/true), std::nullopt);
  EXPECT_EQ(Read(nested), "x");
}

TEST_F(AtomicFileTest, AMadeFaultFailsTheChosenWritesAndKeepsTheOldFile) {
  const fs::path file = dir_ / "APPT.DBF";
  Put(file, "old");
  struct Case {
    WriteFault fault;
    std::vector<bool> written;  // four writes in a row
  } cases[] = {
      {{0, 1, 0, ENOSPC}, {false, true, true, true}},
      {{1, 2, 0, EIO}, {true, false, false, true}},
      {{0, -1, 0, ENOSPC}, {false, false, false, false}},
      {{0, 1, 5, ENOSPC}, {false, true, true, true}},  // fails after 5 bytes
  };
  for (const auto& c : cases) {
    ScopedWriteFault fault(c.fault);
    for (size_t i = 0; i < c.written.size(); ++i) {
      Put(file, "old");
      const auto error = WriteFileAtomically(file, "new bytes " + std::to_string(i));
      EXPECT_EQ(!error.has_value(), c.written[i]) << i;
      EXPECT_EQ(Read(file), c.written[i] ? "new bytes " + std::to_string(i) : "old") << i;
      if (error) {
        EXPECT_EQ(*error, std::strerror(c.fault.error));
      }
    }
    EXPECT_EQ(FailedWrites(), static_cast<int>(std::count(c.written.begin(), c.written.end(), false)));
    EXPECT_EQ(Names(), std::vector<std::string>{"APPT.DBF"});
  }
  EXPECT_EQ(WriteFileAtomically(file, "after"), std::nullopt);  // cleared with its scope
}

// What the user protected stays as it is; what the user may write is saved,
// in place when the folder takes no new file. Run as a user who is not root.
TEST_F(AtomicFileTest, AProtectedFileIsRefusedAndAWritableOneInAClosedFolderIsWrittenInPlace) {
  QBX_RUN_AS_ORDINARY_USER();
  struct stat st {};
  const fs::path locked = dir_ / "LOCKED.TAP";
  Put(locked, "N10 G01 X1.\r\n");
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  fs::create_symlink(locked, dir_ / "link.tap");
  for (const fs::path& path : {locked, dir_ / "link.tap"}) {
    EXPECT_EQ(WriteFileAtomically(path, "N10 G00 X1.\r\n"), std::string(std::strerror(EACCES))) << path;
    AtomicFile file;
    EXPECT_FALSE(file.Open(path));
    EXPECT_EQ(file.Error(), std::strerror(EACCES));
  }
  EXPECT_EQ(Read(locked), "N10 G01 X1.\r\n");
  ASSERT_EQ(::stat(locked.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);

  // A folder the user may not write: the writable file takes the new bytes
  // (longer and shorter than the old), keeps its mode, and no file is added.
  const fs::path open = dir_ / "OPEN.TAP";
  Put(open, "N10 G00 X0.\r\n");
  ASSERT_EQ(::chmod(open.c_str(), 0640), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  const std::string longer(200000, 'x');
  for (const std::string& bytes : {longer, std::string("N10 G01 X2.\r\n")}) {
    EXPECT_EQ(WriteFileAtomically(open, bytes), std::nullopt);
    EXPECT_EQ(Read(open), bytes);
  }
  ASSERT_EQ(::stat(open.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Dropped without Commit, or failing on the way: the old bytes stay.
  {
    AtomicFile file;
    ASSERT_TRUE(file.Open(open));
    ASSERT_TRUE(file.Write("dropped"));
  }
  {
    ScopedWriteFault fault({0, 1, 3, ENOSPC});
    EXPECT_EQ(WriteFileAtomically(open, "failed"), std::strerror(ENOSPC));
  }
  EXPECT_EQ(Read(open), "N10 G01 X2.\r\n");
  // A new file cannot be made there, and the locked one is still refused.
  EXPECT_EQ(WriteFileAtomically(dir_ / "NEW.TAP", "x"), std::strerror(EACCES));
  EXPECT_EQ(WriteFileAtomically(locked, "x"), std::strerror(EACCES));
  EXPECT_EQ(Names(), (std::vector<std::string>{"LOCKED.TAP", "OPEN.TAP", "link.tap"}));
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
}

}  // namespace
}  // namespace qbx::files
