#pragma once
// Backing up and restoring the organizer's five table files, all or nothing.
//
// Every source of the chosen direction must exist, be readable and parse (a
// table whose memo pointers lie inside its memo file; a memo file) before
// anything is written, so a damaged file never overwrites a good copy. Each
// file is then written to a temporary beside its target; only when all five
// are written are they renamed into place, and a failing rename puts back the
// files already replaced. The memo files go in before the tables on a backup
// and after them on a restore, so that a crash between two renames leaves
// each table over a memo file holding its notes (memos are only appended).
#include <array>
#include <filesystem>
#include <string>

namespace qbx::organizer {

struct BackupPair {
  const char* table;
  const char* copy;
};
inline constexpr std::array<BackupPair, 5> kBackupPairs{{{"APPT.DBF", "APPTDBF.BAK"},
                                                         {"PHONE.DBF", "PHONEDBF.BAK"},
                                                         {"TODO.DBF", "TODODBF.BAK"},
                                                         {"PHONE.DBT", "PHONEDBT.BAK"},
                                                         {"TODO.DBT", "TODODBT.BAK"}}};

enum class BackupDirection { Backup, Restore };

struct BackupOutcome {
  bool ok = false;
  std::string error;  // what failed (for logs and tests), empty on success
};

// Copies the tables of tableFolder onto the copies in copyFolder (Backup) or
// back (Restore).
BackupOutcome RunBackup(BackupDirection direction, const std::filesystem::path& tableFolder,
                        const std::filesystem::path& copyFolder);

// Checks that the bytes hold a sound table (dbf with memo bytes dbt) or a
// sound memo file (dbf empty); the error text when not.
std::string CheckTableBytes(const std::string& dbf, const std::string& dbt, const std::string& name);
std::string CheckMemoBytes(const std::string& dbt, const std::string& name);

}  // namespace qbx::organizer
