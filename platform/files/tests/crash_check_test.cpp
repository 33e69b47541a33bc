// The kill points and the size limit over the plain atomic write, and what
// an in-place write would leave (the checks must catch it).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/files/atomic_file.h"
#include "platform/files/testing/crash_check.h"

namespace qbx::files::testing {
namespace {

namespace fs = std::filesystem;

// The process id and test name keep parallel runs apart. Call it only inside a running test, as
// current_test_info() is null elsewhere.
fs::path Folder() {
  return fs::temp_directory_path() /
         ("qbx-crash-" + std::to_string(::getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Accepts only the two lengths a whole file can have here; 1500 bytes, say, would be reported as
// torn.
std::string ReadText(const fs::path& folder, std::string& content) {
  std::ifstream in(folder / "P.TAP", std::ios::binary);
  if (!in) return "cannot open P.TAP";
  content.assign(std::istreambuf_iterator<char>(in), {});
  return content.size() == 3000 || content == "old" ? "" : "a torn file of " + std::to_string(content.size());
}

// The 3000 new bytes yield the limits 0, 1500 and 2999, just the three that
// ExpectSurvivesKillsAndFullDisk requires.
SaveUnderTest AtomicSave() {
  SaveUnderTest s;
  s.writeOld = [](const fs::path& f) { std::ofstream(f / "P.TAP", std::ios::binary) << "old"; };
  s.save = [](const fs::path& f) {
    // nullopt means success, which SaveUnderTest expects as "".
    return WriteFileAtomically(f / "P.TAP", std::string(3000, 'N')).value_or("");
  };
  s.read = ReadText;
  return s;
}

TEST(CrashCheck, AnAtomicSaveSurvivesKillsAndAFullDisk) {
  ExpectSurvivesKillsAndFullDisk(AtomicSave(), "atomic");
}

TEST(CrashCheck, KillPointsCountTheStepsAndBytesOfEachFile) {
  SetKillPointForTests(-1);
  const fs::path folder = Folder();
  fs::create_directories(folder);
  ASSERT_EQ(WriteFileAtomically(folder / "A", "12345"), std::nullopt);
  EXPECT_EQ(KillPointsPassed(), 5 + 3);  // made, bytes, synced, renamed
  ASSERT_EQ(WriteFileAtomically(folder / "B", ""), std::nullopt);
  // The count runs on from one file to the next: 8 after "A", then only the three steps for an
  // empty file, making 11.
  EXPECT_EQ(KillPointsPassed(), 8 + 3);
  EXPECT_EQ(KillPointsLeft(), -1);
  fs::remove_all(folder);
}

// A save that writes the target in place: the checks must refuse it.
TEST(CrashCheck, AnInPlaceWriteIsCaught) {
  SaveUnderTest s = AtomicSave();
  s.save = [](const fs::path& f) -> std::string {
    // O_TRUNC discards the old bytes before the write, so limit 0 leaves an empty file, which
    // ReadText rejects.
    const int fd = ::open((f / "P.TAP").c_str(), O_WRONLY | O_TRUNC);
    const std::string bytes(3000, 'N');
    const bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == 3000;
    const std::string error = ok ? "" : std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return error;
  };
  const fs::path folder = Folder();
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    // Only the full-disk check is run, because this save passes no kill points. Its expectations
    // run in the parent on this thread, where the reporter can collect them.
    ExpectSurvivesFullDisk(s, folder);
  }
  EXPECT_GT(failures.size(), 0);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace qbx::files::testing
