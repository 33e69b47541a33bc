/*
 * Saves a file by collecting its bytes elsewhere and touching the target only at commit. Open
 * resolves the target and chooses between two routes: a temporary file beside it that Commit
 * renames over it, or a spool that Commit copies into it; targetFd_ is set only on the second. The
 * first error stays in error_ until the next Open and makes later Write and Commit calls fail.
 * Process-wide fault and kill-point counters are consulted along the way so that tests can stop a
 * save at a chosen step.
 */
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
  // With skipWrites 2 and failWrites 1, Opens 0 and 1 pass, 2 fails and 3 passes again.
  const int n = f.opens++;
  if (n < f.fault.skipWrites) return false;
  return f.fault.failWrites < 0 || n < f.fault.skipWrites + f.fault.failWrites;
}

// Removes the temporary files a crashed save of target left in folder:
// ".NAME.tmp.PID.N" of a process that no longer runs.
void RemoveLeftTemporaries(const fs::path& folder, const fs::path& target) {
  const std::string prefix = "." + target.filename().string() + ".tmp.";
  std::error_code ec;
  // An error while listing just ends the clean-up; the save itself goes on.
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
    // This process's own files may belong to a save still under way. Zero and negative numbers
    // must not reach kill, where they address process groups.
    if (pid <= 0 || pid == ::getpid() || pid > 0x7fffffff) continue;
    // Signal 0 only asks whether the process exists. Any error but ESRCH, such as EPERM for
    // another user's process, keeps the file.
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
  // Also true for a count of 0, which lets a caller test the kill point without passing one.
  if (killPoint >= 0 && pointsPassed >= killPoint) ::raise(SIGKILL);
}

void SetWriteFaultForTests(const WriteFault& fault) { Faults() = {true, fault, 0, 0}; }
void ClearWriteFaultForTests() { Faults() = {}; }
int FailedWrites() { return Faults().failed; }

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Fail(int error) {
  // Only the first error is kept, so a later failing close does not hide the cause. An errno of 0
  // becomes EIO because an empty error_ means success.
  if (error_.empty()) error_ = std::strerror(error != 0 ? error : EIO);
}

bool AtomicFile::Open(const fs::path& path, bool createFolder) {
  // An unfinished save held by this object is dropped first.
  Discard();
  error_.clear();
  faultAt_ = -1;
  written_ = 0;
  PassKillPoints(0);
  if (OpenFails()) {
    ++Faults().failed;
    // A fault at byte 0 fails right here; a later one lets the file open and leaves the failing to
    // Write through faultAt_.
    if (Faults().fault.atByte <= 0) {
      Fail(Faults().fault.error);
      return false;
    }
    faultAt_ = Faults().fault.atByte;
  }
  std::error_code ec;
  target_ = path;
  // The link is resolved so that the rename replaces the file it points to, not the link. A link
  // to nothing fails, since canonical needs an existing path.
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

  // A file the user may not write is not replaced, although the folder
  // would let a new file take its name.
  struct stat old {};
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  if (exists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
    Fail(errno);
    return false;
  }

  RemoveLeftTemporaries(folder, target_);
  static std::atomic<std::uint64_t> counter{0};
  // O_EXCL refuses a name already taken; only then is the next counter value tried, at most 100
  // times.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = folder / ("." + target_.filename().string() + ".tmp." + std::to_string(::getpid()) +
                      "." + std::to_string(counter.fetch_add(1)));
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    // errno is saved before other calls can change it, and temp_ is cleared so that Discard does
    // not unlink a file this object never made.
    const int error = errno;
    temp_.clear();
    // A folder the user may not write, over a file the user may: the file
    // is written in place.
    if (exists && (error == EACCES || error == EPERM) && S_ISREG(old.st_mode)) return OpenInPlace();
    Fail(error);
    return false;
  }
  // A replaced file keeps its permissions; a new one has those of open().
  if (exists) ::fchmod(fd_, old.st_mode & 07777);
  PassKillPoints(1);
  return true;
}

bool AtomicFile::OpenInPlace() {
  // Opened without O_TRUNC: the old bytes must stay until CommitInPlace has the whole new content.
  targetFd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
  if (targetFd_ < 0) {
    Fail(errno);
    return false;
  }
  // The new bytes wait in a nameless file of the system's temporary folder
  // until they are complete.
  std::error_code ec;
  const fs::path spoolFolder = fs::temp_directory_path(ec);
  const std::string spoolName = ec ? std::string("/tmp") : spoolFolder.string();
  // Readable as well, because the commit reads the spool back. Where O_TMPFILE is not supported, a
  // named file unlinked at once serves the same way.
  fd_ = ::open(spoolName.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    std::string pattern = (fs::path(spoolName) / ".qbx-save-XXXXXX").string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ >= 0) ::unlink(pattern.c_str());
  }
  if (fd_ < 0) {
    Fail(errno);
    ::close(targetFd_);
    targetFd_ = -1;
    return false;
  }
  PassKillPoints(1);
  return true;
}

// Copies the complete spool over the target's bytes: room for the new length
// is taken first, so a full disk fails the save before the old bytes change.
bool AtomicFile::CommitInPlace() {
  // Write only appends, so the current position is the spool's length.
  const off_t size = ::lseek(fd_, 0, SEEK_CUR);
  if (size < 0) Fail(errno);
  // KEEP_SIZE reserves blocks without changing the target's length. A length of 0 is skipped
  // because fallocate rejects it, and a file system lacking the call goes on without the
  // reservation.
  if (error_.empty() && size > 0 && ::fallocate(targetFd_, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    Fail(errno);
  }
  if (error_.empty()) PassKillPoints(1);
  char buffer[1 << 16];
  for (off_t at = 0; error_.empty() && at < size;) {
    const ssize_t got = ::pread(fd_, buffer, static_cast<std::size_t>(std::min<off_t>(size - at, sizeof buffer)), at);
    // Reaching the end before size bytes were read counts as EIO.
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      Fail(got < 0 ? errno : EIO);
      break;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::pwrite(targetFd_, buffer + done, static_cast<std::size_t>(got - done), at + done);
      if (put < 0) {
        if (errno == EINTR) continue;
        Fail(errno);
        // Leaves only the inner loop; the outer one stops on error_.
        break;
      }
      done += put;
    }
    at += got;
  }
  // Cuts the old tail when the new content is shorter: 60 bytes over 100 leave 40 to remove.
  if (error_.empty() && ::ftruncate(targetFd_, size) != 0) Fail(errno);
  if (error_.empty() && ::fsync(targetFd_) != 0) Fail(errno);
  if (::close(targetFd_) != 0) Fail(errno);
  targetFd_ = -1;
  ::close(fd_);
  fd_ = -1;
  if (error_.empty()) PassKillPoints(1);
  return error_.empty();
}

bool AtomicFile::Write(std::string_view bytes) {
  if (fd_ < 0 || !error_.empty()) return false;
  // With faultAt_ 10, written_ 8 and 5 bytes given, 2 are still written by the inner call, which
  // no longer exceeds the limit, and then the error is set.
  if (faultAt_ >= 0 && written_ + static_cast<long long>(bytes.size()) > faultAt_) {
    bytes = bytes.substr(0, static_cast<std::size_t>(std::max(0LL, faultAt_ - written_)));
    Write(bytes);
    Fail(Faults().fault.error);
    return false;
  }
  written_ += static_cast<long long>(bytes.size());
  while (!bytes.empty()) {
    std::size_t chunk = bytes.size();
    // The chunk ends exactly at the kill point: with 3 points left and 10 bytes to go, 3 are
    // written before PassKillPoints kills the process.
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
  if (targetFd_ >= 0) return CommitInPlace();
  // Synced before the rename, so that the target's name does not come to stand for bytes not yet
  // on disk. After a failed Write this is skipped and the temporary file is removed below.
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
  // The name is gone after the rename, so the destructor has nothing left to unlink.
  temp_.clear();
  return true;
}

// Each handle and name is reset once released, so a repeated call does nothing.
void AtomicFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (targetFd_ >= 0) {
    ::close(targetFd_);
    targetFd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

std::optional<std::string> WhyNotWritable(const fs::path& path) {
  std::error_code ec;
  fs::path target = path;
  if (fs::is_symlink(target, ec)) target = fs::weakly_canonical(target, ec);
  struct stat st {};
  int error = 0;
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = EISDIR;
    } else if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      error = errno;
    }
  } else {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // A new file needs write permission on its folder to add the name and search permission to
    // reach it; a missing folder is reported through errno too.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) error = errno;
  }
  if (error == 0) return std::nullopt;
  return std::string(std::strerror(error));
}

std::optional<std::string> WriteFileAtomically(const fs::path& path, std::string_view bytes,
                                               bool createFolder) {
  AtomicFile file;
  // The first failing step ends the chain. Error() is copied into the result before file is
  // destroyed, and its destructor then drops any remains.
  if (file.Open(path, createFolder) && file.Write(bytes) && file.Commit()) return std::nullopt;
  return file.Error();
}

}  // namespace qbx::files
