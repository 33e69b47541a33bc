#include "platform/profile/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "platform/files/atomic_file.h"
#include "platform/paths/windows_folder.h"
#include "platform/profile/ini_document.h"

namespace qbx::profile {

namespace {

namespace fs = std::filesystem;

enum class ReadStatus { kOk, kMissing, kFailed };

// Reads the whole file. A missing file is not a failure (it reads as empty);
// one that exists but cannot be read is, so that a writer never replaces it.
ReadStatus ReadFile(const fs::path& path, std::string& out) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::kMissing : ReadStatus::kFailed;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadStatus::kFailed;
  }
  if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      out.clear();
      return ReadStatus::kFailed;
    }
    if (got == 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return ReadStatus::kOk;
}

// The open write batch: its file as read when the batch opened and the
// document its writes changed.
struct OpenBatch {
  fs::path path;
  std::string bytes;
  bool readFailed = false;
  IniDocument doc = IniDocument::Parse({});
};

std::optional<OpenBatch>& Batch() {
  static std::optional<OpenBatch> batch;
  return batch;
}

OpenBatch* BatchOf(const fs::path& path) {
  std::optional<OpenBatch>& batch = Batch();
  return batch && batch->path == path ? &*batch : nullptr;
}

IniDocument Load(std::string_view fileName) {
  if (fileName.empty()) return IniDocument::Parse({});
  const fs::path path = ProfilePath(fileName);
  if (OpenBatch* batch = BatchOf(path)) return batch->doc;
  std::string bytes;
  ReadFile(path, bytes);
  return IniDocument::Parse(bytes);
}

std::string& WriteError() {
  static std::string error;
  return error;
}

// Puts bytes in place of the file; the Windows folder is made on the first
// write.
bool Store(const fs::path& path, const std::string& bytes) {
  auto error = files::WriteFileAtomically(path, bytes, /*createFolder=*/true);
  if (error) WriteError() = *error;
  return !error.has_value();
}

// Reads the file, lets edit change the document and writes it back when the
// bytes changed; while a batch holds the file, the batch's document is
// changed instead. edit returns false when it changed nothing; the file is
// then not touched (and a missing file is not created).
template <typename Edit>
bool Rewrite(std::string_view fileName, Edit&& edit) {
  WriteError().clear();
  if (fileName.empty()) return false;
  fs::path path = ProfilePath(fileName);
  if (OpenBatch* batch = BatchOf(path)) {
    if (batch->readFailed) {
      WriteError() = "the file cannot be read";
      return false;
    }
    edit(batch->doc);
    return true;
  }
  std::string bytes;
  if (ReadFile(path, bytes) == ReadStatus::kFailed) {
    WriteError() = "the file cannot be read";
    return false;
  }
  IniDocument doc = IniDocument::Parse(bytes);
  if (!edit(doc)) return true;
  std::string updated = doc.Serialize();
  if (updated == bytes) return true;
  return Store(path, updated);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool HasKeyName(std::string_view key) {
  for (char c : key) {
    if (c == '\r' || c == '\n') return false;
    if (!IsBlank(c)) return true;
  }
  return false;
}

}  // namespace

std::filesystem::path ProfilePath(std::string_view fileName) {
  fs::path name{std::string(fileName)};
  if (!name.has_parent_path()) return paths::FindNoCase(paths::WindowsFolder(), fileName);
  return paths::FindNoCase(name.parent_path(), name.filename().string());
}

std::string GetString(std::string_view section, std::string_view key,
                      std::string_view defaultValue, std::string_view fileName,
                      std::size_t maxLength) {
  std::optional<std::string> value = Load(fileName).Get(section, key);
  std::string result = value ? std::move(*value) : std::string(defaultValue);
  // As in a character buffer, the text ends at its first NUL.
  if (std::size_t nul = result.find('\0'); nul != std::string::npos) result.resize(nul);
  if (result.size() > maxLength) result.resize(maxLength);
  return result;
}

long GetInt(std::string_view section, std::string_view key, long defaultValue,
            std::string_view fileName) {
  std::optional<std::string> value = Load(fileName).Get(section, key);
  if (!value) return defaultValue;
  std::string_view v = *value;
  std::size_t i = 0;
  while (i < v.size() && IsBlank(v[i])) ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) {
    negative = v[i] == '-';
    ++i;
  }
  // Unsigned arithmetic wraps modulo 2^32 without overflow.
  std::uint32_t magnitude = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    magnitude = magnitude * 10u + static_cast<std::uint32_t>(v[i] - '0');
  }
  if (negative) magnitude = 0u - magnitude;
  return static_cast<long>(static_cast<std::int32_t>(magnitude));
}

std::vector<std::string> GetKeys(std::string_view section, std::string_view fileName) {
  return Load(fileName).Keys(section);
}

bool WriteString(std::string_view section, std::string_view key,
                 std::optional<std::string_view> value, std::string_view fileName) {
  if (!HasKeyName(key)) return false;
  return Rewrite(fileName, [&](IniDocument& doc) {
    if (!value) return doc.Remove(section, key);
    doc.Set(section, key, *value);
    return true;
  });
}

bool DeleteKey(std::string_view section, std::string_view key, std::string_view fileName) {
  return WriteString(section, key, std::nullopt, fileName);
}

bool RemoveKeys(std::string_view section,
                const std::function<bool(std::string_view key)>& predicate,
                std::string_view fileName) {
  return Rewrite(fileName,
                 [&](IniDocument& doc) { return doc.RemoveIf(section, predicate) > 0; });
}

std::string LastWriteError() { return WriteError(); }

WriteBatch::WriteBatch(std::string_view fileName) {
  if (Batch() || fileName.empty()) return;
  OpenBatch batch;
  batch.path = ProfilePath(fileName);
  batch.readFailed = ReadFile(batch.path, batch.bytes) == ReadStatus::kFailed;
  batch.doc = IniDocument::Parse(batch.bytes);
  Batch() = std::move(batch);
  owner_ = true;
}

WriteBatch::~WriteBatch() {
  if (owner_ && !committed_) Commit();
}

bool WriteBatch::Commit() {
  if (!owner_ || committed_) return true;
  committed_ = true;
  OpenBatch batch = std::move(*Batch());
  Batch().reset();
  WriteError().clear();
  if (batch.readFailed) {
    WriteError() = "the file cannot be read";
    return false;
  }
  const std::string updated = batch.doc.Serialize();
  if (updated == batch.bytes) return true;
  return Store(batch.path, updated);
}

}  // namespace qbx::profile
