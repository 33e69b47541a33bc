#include "organizer/core/organizer_backup.h"

#include <unistd.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/dbf/dbf_error.h"
#include "platform/dbf/dbf_table.h"
#include "platform/files/atomic_file.h"

namespace qbx::organizer {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> ReadWhole(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

struct Staged {
  fs::path target, saved;  // saved: the old target kept aside (empty: none)
  bool replaced = false;
};

void RemoveQuietly(const fs::path& p) {
  std::error_code ec;
  if (!p.empty()) fs::remove(p, ec);
}

}  // namespace

std::string CheckTableBytes(const std::string& dbf, const std::string& dbt, const std::string& name) {
  try {
    dbf::Table::FromBytes(dbf, dbt, name);
  } catch (const dbf::DbfError& e) {
    return e.what();
  }
  return {};
}

std::string CheckMemoBytes(const std::string& dbt, const std::string& name) {
  if (dbt.size() < 512) return "\"" + name + "\" is shorter than a memo file header";
  return {};
}

BackupOutcome RunBackup(BackupDirection direction, const fs::path& tableFolder,
                        const fs::path& copyFolder) {
  const bool backup = direction == BackupDirection::Backup;
  std::vector<fs::path> sources, targets;
  for (const auto& pair : kBackupPairs) {
    fs::path table = tableFolder / pair.table, copy = copyFolder / pair.copy;
    sources.push_back(backup ? table : copy);
    targets.push_back(backup ? copy : table);
  }

  // 1. Every source is there and sound.
  std::vector<std::string> bytes;
  for (const auto& s : sources) {
    auto b = ReadWhole(s);
    if (!b) return {false, "cannot read \"" + s.filename().string() + "\""};
    bytes.push_back(std::move(*b));
  }
  std::string fault = CheckTableBytes(bytes[0], "", "APPT.DBF");
  if (fault.empty()) fault = CheckMemoBytes(bytes[3], sources[3].filename().string());
  if (fault.empty()) fault = CheckMemoBytes(bytes[4], sources[4].filename().string());
  if (fault.empty()) fault = CheckTableBytes(bytes[1], bytes[3], "PHONE.DBF");
  if (fault.empty()) fault = CheckTableBytes(bytes[2], bytes[4], "TODO.DBF");
  if (!fault.empty()) return {false, fault};

  // 2. Each written to a temporary file beside its target; nothing is
  // replaced until all five are complete.
  std::vector<std::unique_ptr<files::AtomicFile>> written;
  for (size_t i = 0; i < targets.size(); ++i) {
    auto& file = written.emplace_back(std::make_unique<files::AtomicFile>());
    if (!file->Open(targets[i]) || !file->Write(bytes[i]))
      return {false, "cannot write beside \"" + targets[i].filename().string() + "\": " + file->Error()};
  }

  // 3. Renamed into place; an old target is kept aside until all are done.
  // Memo blocks are only ever appended, so the newer of two memo files holds
  // every block the older table points at: a backup puts the memo files in
  // first, a restore the tables, and a crash between two renames leaves
  // each table over a memo file that holds its notes.
  std::vector<size_t> order{0, 1, 2, 3, 4};
  if (backup) order = {3, 4, 0, 1, 2};
  std::vector<Staged> staged(targets.size());
  auto rollBack = [&] {
    for (auto& st : staged) {
      if (!st.replaced) continue;
      std::error_code ec;
      if (!st.saved.empty())
        fs::rename(st.saved, st.target, ec);
      else
        fs::remove(st.target, ec);
    }
    for (auto& st : staged) RemoveQuietly(st.saved);
  };
  for (const size_t i : order) {
    Staged& st = staged[i];
    st.target = targets[i];
    std::error_code ec;
    if (fs::exists(st.target, ec)) {
      st.saved = st.target;
      st.saved += ".qbx" + std::to_string(::getpid()) + ".old";
      RemoveQuietly(st.saved);
      fs::create_hard_link(st.target, st.saved, ec);
      if (ec) {
        ec.clear();
        fs::copy_file(st.target, st.saved, fs::copy_options::overwrite_existing, ec);
      }
      if (ec) {
        st.saved.clear();
        rollBack();
        return {false, "cannot keep \"" + st.target.filename().string() + "\" aside"};
      }
    }
    if (!written[i]->Commit()) {
      RemoveQuietly(st.saved);
      st.saved.clear();
      rollBack();
      return {false, "cannot replace \"" + st.target.filename().string() + "\": " + written[i]->Error()};
    }
    st.replaced = true;
  }
  for (auto& st : staged) RemoveQuietly(st.saved);
  return {true, {}};
}

}  // namespace qbx::organizer
