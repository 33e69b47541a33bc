#include "organizer/core/organizer_backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "dbf/dbf_error.h"
#include "dbf/dbf_table.h"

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

bool WriteSynced(const fs::path& p, const std::string& bytes) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

struct Staged {
  fs::path target, temp, saved;  // saved: the old target kept aside (empty: none)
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

  // 2. Each written beside its target.
  std::vector<Staged> staged(targets.size());
  auto dropTemps = [&] {
    for (auto& st : staged) RemoveQuietly(st.temp);
  };
  const std::string tag = ".qbx" + std::to_string(::getpid()) + ".tmp";
  for (size_t i = 0; i < targets.size(); ++i) {
    staged[i].target = targets[i];
    staged[i].temp = targets[i];
    staged[i].temp += tag;
    if (!WriteSynced(staged[i].temp, bytes[i])) {
      dropTemps();
      return {false, "cannot write beside \"" + targets[i].filename().string() + "\""};
    }
  }

  // 3. Renamed into place; an old target is kept aside until all are done.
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
    dropTemps();
  };
  for (auto& st : staged) {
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
    fs::rename(st.temp, st.target, ec);
    if (ec) {
      RemoveQuietly(st.saved);
      st.saved.clear();
      rollBack();
      return {false, "cannot replace \"" + st.target.filename().string() + "\""};
    }
    st.replaced = true;
  }
  for (auto& st : staged) RemoveQuietly(st.saved);
  return {true, {}};
}

}  // namespace qbx::organizer
