// The planner's database when the program is killed in the middle of a
// change, or the disk fills up during one: SQLite's journal must bring back
// the old content or keep the new, and the store must open the file without
// a message.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "planner/core/sqlite_store.h"
#include "platform/files/atomic_file.h"
#include "platform/files/testing/crash_check.h"

namespace qbx::planner {
namespace {

namespace fs = std::filesystem;
using calendar::DateTime;
using calendar::Event;

// A file layer over SQLite's own that passes one kill point before each
// write, sync, truncation and deletion, so that the crash checks kill the
// store between any two of its steps.
struct KillPointFile {
  sqlite3_file base;
  sqlite3_file* real;
};
sqlite3_vfs* realVfs = nullptr;

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<KillPointFile*>(f)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), b, n, at); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
  files::PassKillPoints(1);
  return Real(f)->pMethods->xWrite(Real(f), b, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  files::PassKillPoints(1);
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  files::PassKillPoints(1);
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

const sqlite3_io_methods kKillPointMethods = {
    1, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<KillPointFile*>(f);
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  const int rc = realVfs->xOpen(realVfs, name, file->real, flags, outFlags);
  file->base.pMethods = file->real->pMethods != nullptr ? &kKillPointMethods : nullptr;
  return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  files::PassKillPoints(1);
  return realVfs->xDelete(realVfs, name, syncDir);
}

// Makes the kill-point layer SQLite's default (once per process).
void UseKillPointFiles() {
  static sqlite3_vfs vfs;
  if (realVfs != nullptr) return;
  sqlite3_initialize();
  realVfs = sqlite3_vfs_find(nullptr);
  vfs = *realVfs;
  vfs.iVersion = std::min(vfs.iVersion, 3);
  vfs.zName = "qbx-kill-points";
  vfs.szOsFile = static_cast<int>(sizeof(KillPointFile)) + realVfs->szOsFile;
  vfs.xOpen = Open;
  vfs.xDelete = Delete;
  sqlite3_vfs_register(&vfs, 1);
}

DateTime At(int day, int hour) { return DateTime{{2026, 3, day}, hour, 0, 0}; }

// The store's content: every resource and its events over the month.
std::string Content(SqliteStore& store) {
  std::string out;
  for (const auto& r : store.Resources()) {
    out += r.description + ":\n";
    for (const Event& e : store.Events(r.id, At(1, 0), At(31, 23)))
      out += "  " + calendar::ToIso(e.start) + " " + e.description + " " + e.notes + "\n";
  }
  return out;
}

fs::path Database(const fs::path& folder) { return folder / "qbdata.sqlite3"; }

void WriteOld(const fs::path& folder) {
  SqliteStore store(Database(folder));
  for (const char* name : {"Lathe 1", "Mill 2"}) {
    const auto id = store.AddResource({calendar::kNoRecord, name, ""});
    for (int i = 0; i < 60; ++i) {
      Event e;
      e.resourceId = id;
      e.start = At(1 + i % 28, 6 + i % 12);
      e.end = calendar::AddMinutes(e.start, 90);
      e.description = "job " + std::to_string(i);
      e.notes = std::string(300, static_cast<char>('a' + i % 26));
      store.AddEvent(e);
    }
  }
}

std::string ReadStore(const fs::path& folder, std::string& content) {
  try {
    SqliteStore store(Database(folder));
    content = Content(store);
  } catch (const calendar::StoreError& e) {
    return e.what();
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2(Database(folder).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  std::string verdict = sqlite3_step(check) == SQLITE_ROW
                            ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                            : sqlite3_errmsg(db);
  sqlite3_finalize(check);
  sqlite3_close(db);
  return verdict == "ok" ? "" : "integrity check: " + verdict;
}

// A change of one transaction over the store.
files::testing::SaveUnderTest StoreChange(std::function<void(SqliteStore&)> change) {
  files::testing::SaveUnderTest s;
  s.writeOld = WriteOld;
  s.save = [change](const fs::path& folder) -> std::string {
    try {
      SqliteStore store(Database(folder));
      change(store);
    } catch (const calendar::StoreError& e) {
      return e.what();
    }
    return {};
  };
  s.read = ReadStore;
  // The journal a killed change leaves is SQLite's own, rolled back on the
  // next open; the database is compared by what it holds.
  s.compareBytes = false;
  s.ignored = [](const std::string& name) { return name.ends_with("-journal"); };
  s.overwritesInPlace = true;
  return s;
}

// The mill goes, with its 60 events: pages all over the file change.
void PurgeMill(SqliteStore& store) {
  for (const auto& r : store.Resources())
    if (r.description == "Mill 2") store.PurgeResource(r);
}

// An event with a long note: the file grows.
void AddLongNote(SqliteStore& store) {
  Event e;
  e.resourceId = store.Resources().front().id;
  e.start = At(30, 7);
  e.end = At(30, 9);
  e.description = "rebuild the spindle";
  e.notes = std::string(120000, 'n');
  store.AddEvent(e);
}

TEST(PlannerCrashSafety, ChangesSurviveKillsAndAFullDisk) {
  UseKillPointFiles();
  const fs::path folder = fs::temp_directory_path() / ("qbx-planner-crash-" + std::to_string(::getpid()));
  EXPECT_GE(files::testing::ExpectSurvivesKills(StoreChange(PurgeMill), folder), 10);
  EXPECT_GE(files::testing::ExpectSurvivesKills(StoreChange(AddLongNote), folder), 10);
  EXPECT_GE(files::testing::ExpectSurvivesFullDisk(StoreChange(AddLongNote), folder), 3);
  fs::remove_all(folder);
}

// A disk with no room left when the planner starts: the planner opens
// read-only and says that the disk is full (here: a size limit, which fails
// the write as a full disk does), not that the folder may not be written.
TEST(PlannerCrashSafety, AFullDiskAtStartIsToldAsAFullDisk) {
  files::IgnoreFileSizeSignal();
  const fs::path folder = fs::temp_directory_path() / ("qbx-planner-full-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  WriteOld(folder);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit none = old;
  none.rlim_cur = 0;  // no file may grow
  ::setrlimit(RLIMIT_FSIZE, &none);
  std::string reason;
  {
    SqliteStore store(Database(folder));
    reason = store.ReadOnlyReason();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(reason, std::strerror(EFBIG));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace qbx::planner
