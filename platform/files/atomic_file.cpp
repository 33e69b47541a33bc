#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace qbx::files {

namespace fs = std::filesystem;

namespace {

struct FaultState {
  bool set = false;
  WriteFault fault;
  int opens = 0;
  int failed = 0;
};
FaultState& Faults() {
  static FaultState state;
  return state;
}

// Whether the Open now starting is one the fault fails.
bool OpenFails() {
  FaultState& f = Faults();
  if (!f.set) return false;
  const int n = f.opens++;
  if (n < f.fault.skipWrites) return false;
  return f.fault.failWrites < 0 || n < f.fault.skipWrites + f.fault.failWrites;
}

// Removes the temporary files a crashed save of target left in folder:
// ".NAME.tmp.PID.N" of a process that no longer runs.
void RemoveLeftTemporaries(const fs::path& folder, const fs::path& target) {
  const std::string prefix = "." + target.filename().string() + ".tmp.";
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string rest = name.substr(prefix.size());
    const auto dot = rest.find('.');
    if (dot == std::string::npos || dot == 0) continue;
    long long pid = 0;
    for (char c : rest.substr(0, dot)) {
      if (c < '0' || c > '9') {
        pid = -1;
        break;
      }
      pid = pid * 10 + (c - '0');
    }
    if (pid <= 0 || pid == ::getpid() || pid > 0x7fffffff) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
  }
}

}  // namespace

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

namespace {
long long killPoint = -1;
long long pointsPassed = 0;
}  // namespace

void SetKillPointForTests(long long point) {
  killPoint = point;
  pointsPassed = 0;
}
long long KillPointsPassed() { return pointsPassed; }
long long KillPointsLeft() { return killPoint < 0 ? -1 : std::max(0LL, killPoint - pointsPassed); }
void PassKillPoints(long long count) {
  pointsPassed += count;
  if (killPoint >= 0 && pointsPassed >= killPoint) ::raise(SIGKILL);
}

void SetWriteFaultForTests(const WriteFault& fault) { Faults() = {true, fault, 0, 0}; }
void ClearWriteFaultForTests() { Faults() = {}; }
int FailedWrites() { return Faults().failed; }

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Fail(int error) {
  if (error_.empty()) error_ = std::strerror(error != 0 ? error : EIO);
}

bool AtomicFile::Open(const fs::path& path, bool createFolder) {
  Discard();
  error_.clear();
  faultAt_ = -1;
  written_ = 0;
  PassKillPoints(0);
  if (OpenFails()) {
    ++Faults().failed;
    if (Faults().fault.atByte <= 0) {
      Fail(Faults().fault.error);
      return false;
    }
    faultAt_ = Faults().fault.atByte;
  }
  std::error_code ec;
  target_ = path;
  if (fs::is_symlink(target_, ec)) {
    const fs::path resolved = fs::canonical(target_, ec);
    if (ec) {
      Fail(ec.value());
      return false;
    }
    target_ = resolved;
  }
  if (fs::is_directory(target_, ec)) {
    Fail(EISDIR);
    return false;
  }
  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  if (createFolder) {
    fs::create_directories(folder, ec);
    if (ec) {
      Fail(ec.value());
      return false;
    }
  }

  RemoveLeftTemporaries(folder, target_);
  static std::atomic<std::uint64_t> counter{0};
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = folder / ("." + target_.filename().string() + ".tmp." + std::to_string(::getpid()) +
                      "." + std::to_string(counter.fetch_add(1)));
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    Fail(errno);
    temp_.clear();
    return false;
  }
  // A replaced file keeps its permissions; a new one has those of open().
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0) ::fchmod(fd_, old.st_mode & 07777);
  PassKillPoints(1);
  return true;
}

bool AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0 || !error_.empty()) return false;
  if (faultAt_ >= 0 && written_ + static_cast<long long>(bytes.size()) > faultAt_) {
    bytes = bytes.substr(0, static_cast<std::size_t>(std::max(0LL, faultAt_ - written_)));
    Write(bytes);
    Fail(Faults().fault.error);
    return false;
  }
  written_ += static_cast<long long>(bytes.size());
  while (!bytes.empty()) {
    std::size_t chunk = bytes.size();
    if (const long long left = KillPointsLeft(); left >= 0 && static_cast<std::size_t>(left) < chunk)
      chunk = static_cast<std::size_t>(left);
    const ssize_t put = chunk == 0 ? 0 : ::write(fd_, bytes.data(), chunk);
    if (put < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
    PassKillPoints(put);
  }
  return true;
}

bool AtomicFile::Commit() {
  if (fd_ < 0) {
    if (error_.empty()) Fail(EBADF);
    return false;
  }
  if (error_.empty() && ::fsync(fd_) != 0) Fail(errno);
  if (::close(fd_) != 0) Fail(errno);
  fd_ = -1;
  if (error_.empty()) PassKillPoints(1);
  if (error_.empty() && ::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  if (error_.empty()) PassKillPoints(1);
  if (!error_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  return true;
}

void AtomicFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

std::optional<std::string> WriteFileAtomically(const fs::path& path, std::string_view bytes,
                                               bool createFolder) {
  AtomicFile file;
  if (file.Open(path, createFolder) && file.Write(bytes) && file.Commit()) return std::nullopt;
  return file.Error();
}

}  // namespace qbx::files
