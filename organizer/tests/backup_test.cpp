// Backup and restore of the five table files: all or nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "organizer/core/organizer_backup.h"
#include "organizer/tests/sample_tables.h"
#include "platform/testing/temp_folder.h"

namespace qbx::organizer {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that line ends and memo bytes compare exactly. A file that cannot be opened
// gives an empty string rather than a failure.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class BackupTest : public ::testing::Test {
 protected:
  // Also run again inside a test, for a fresh start.
  void SetUp() override {
    // Clears both folders completely, so no copy or damaged file from an earlier round can
    // influence the next one.
    fs::remove_all(root_);
    fs::create_directories(root_ / "prog");
    fs::create_directories(root_ / "copies");
    testing::WriteSampleTables(root_ / "prog");
  }

  // Every file of both folders with its bytes.
  std::map<std::string, std::string> Snapshot() const {
    // The keys hold folder and file name, so comparing two snapshots finds missing and additional
    // files as well as changed bytes.
    std::map<std::string, std::string> files;
    for (const char* folder : {"prog", "copies"})
      for (const auto& e : fs::directory_iterator(root_ / folder))
        files[std::string(folder) + "/" + e.path().filename().string()] = Slurp(e.path());
    return files;
  }
  // The folders keep their places for both directions; only the direction decides which one is
  // read and which is written.
  BackupOutcome Run(BackupDirection d) { return RunBackup(d, root_ / "prog", root_ / "copies"); }

  qbx::tests::TempFolder temp_{"qbx-backup"};
  fs::path root_ = temp_.Path();
};

TEST_F(BackupTest, FirstBackupCreatesAllFiveAndRestoreBringsThemBack) {
  ASSERT_TRUE(Run(BackupDirection::Backup).ok);
  for (const auto& p : kBackupPairs)
    EXPECT_EQ(Slurp(root_ / "copies" / p.copy), Slurp(root_ / "prog" / p.table)) << p.copy;
  auto backedUp = Snapshot();
  // Change a table, restore, and find the old bytes.
  std::ofstream(root_ / "prog" / "TODO.DBT", std::ios::app) << std::string(512, 'z');
  // The appended bytes are on disk by now, as the temporary stream closed at the end of its
  // statement.
  ASSERT_TRUE(Run(BackupDirection::Restore).ok);
  EXPECT_EQ(Snapshot(), backedUp);
}

TEST_F(BackupTest, AnyBadSourceChangesNothing) {
  ASSERT_TRUE(Run(BackupDirection::Backup).ok);
  std::ofstream(root_ / "prog" / "PHONE.DBF", std::ios::app) << "x";  // tables changed since
  struct Case {
    const char* name;
    BackupDirection direction;
    std::function<void(const fs::path&)> damage;
  } cases[] = {
      {"restore without TODODBF.BAK", BackupDirection::Restore,
       [](const fs::path& r) { fs::remove(r / "copies/TODODBF.BAK"); }},
      {"restore of a truncated APPTDBF.BAK", BackupDirection::Restore,
       [](const fs::path& r) { fs::resize_file(r / "copies/APPTDBF.BAK", 40); }},
      {"restore of a cut memo copy", BackupDirection::Restore,
       [](const fs::path& r) { fs::resize_file(r / "copies/TODODBT.BAK", 600); }},
      {"backup of a damaged table", BackupDirection::Backup,
       [](const fs::path& r) { fs::resize_file(r / "prog/TODO.DBF", 100); }},
      {"backup without PHONE.DBT", BackupDirection::Backup,
       [](const fs::path& r) { fs::remove(r / "prog/PHONE.DBT"); }},
  };
  for (const auto& c : cases) {
    // Each case begins with good tables and a good set of copies, so the damage that follows is
    // the only reason for the run to fail.
    SetUp();
    ASSERT_TRUE(Run(BackupDirection::Backup).ok);
    c.damage(root_);
    // Taken after the damage: the failed run must leave even the damaged files exactly as it found
    // them.
    auto before = Snapshot();
    auto outcome = Run(c.direction);
    EXPECT_FALSE(outcome.ok) << c.name;
    EXPECT_FALSE(outcome.error.empty()) << c.name;
    EXPECT_EQ(Snapshot(), before) << c.name;
  }
}

TEST_F(BackupTest, ATargetThatCannotBeReplacedPutsTheOthersBack) {
  ASSERT_TRUE(Run(BackupDirection::Backup).ok);
  // The last target is a folder: the four before it are replaced first and
  // must be put back.
  fs::remove(root_ / "copies" / "TODODBT.BAK");
  // The inner folder keeps the target from being empty, so a plain remove cannot clear it out of
  // the way.
  fs::create_directories(root_ / "copies" / "TODODBT.BAK" / "inside");
  std::ofstream(root_ / "prog" / "APPT.DBF", std::ios::app) << "";  // same bytes
  auto t = dbf::Table::Open(root_ / "prog", kApptTable);
  // Without this difference, copies that were replaced and not put back would have the same bytes
  // as before, and the comparison below could not notice.
  t->Delete(0);
  t->Commit();  // the table now differs from its copy
  auto before = Snapshot();
  EXPECT_FALSE(Run(BackupDirection::Backup).ok);
  EXPECT_EQ(Snapshot(), before);
  // Working files with .qbx in their names must be gone from the copies folder after the failure
  // too.
  for (const auto& e : fs::directory_iterator(root_ / "copies"))
    EXPECT_EQ(e.path().filename().string().find(".qbx"), std::string::npos) << e.path();
}

TEST_F(BackupTest, UnwritableTargetFolderChangesNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  ASSERT_TRUE(Run(BackupDirection::Backup).ok);
  auto before = Snapshot();
  // Without write permission the folder can still be listed and its files read, but no file in it
  // can be created, renamed or removed.
  fs::permissions(root_ / "copies", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(Run(BackupDirection::Backup).ok);
  // Full rights return before the checks, so that the temporary folder can be removed whatever
  // they find.
  fs::permissions(root_ / "copies", fs::perms::owner_all);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace qbx::organizer
