#pragma once
// Files written so that a failure never destroys the old file: the bytes go to
// a temporary file beside the target, which is renamed into place only when
// everything was written. A symbolic link is written through to its target; a
// replaced file keeps its permissions, a new one gets the usual ones (what the
// umask leaves of rw-rw-rw-). The temporary files a killed save left beside
// the target are removed by the next save of that target.
//
// The user's protection holds: a file the user may not write is refused with
// the system's "Permission denied" (or "Read-only file system"), never
// replaced. A file the user may write in a folder the user may not (no
// temporary file can be made beside it) is written in place: the new bytes
// are first written whole to a nameless file of the system's temporary
// folder, room for them is taken in the target, and only then are they
// copied over the old bytes. A full disk or a failed write before that
// leaves the old file as it was; a crash during the copy itself can leave a
// mix, which no save in such a folder can avoid.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qbx::files {

// A file being written. Commit puts it in place; without Commit (or when a
// write failed) the destructor removes the temporary file and the target is
// left as it was.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Starts writing path (its folder must exist unless createFolder is set).
  // Returns false with Error() set when the temporary file cannot be made.
  bool Open(const std::filesystem::path& path, bool createFolder = false);
  // Appends bytes; false once any write has failed.
  bool Write(std::string_view bytes);
  // Flushes, syncs and renames into place; false with Error() on failure.
  bool Commit();
  // Drops what was written; the target stays as it was.
  void Discard();

  bool IsOpen() const { return fd_ >= 0; }
  // The system's text of the first error, empty when there was none.
  const std::string& Error() const { return error_; }

 private:
  void Fail(int error);
  bool OpenInPlace();
  bool CommitInPlace();

  int fd_ = -1;        // the temporary file (in place: the spool)
  int targetFd_ = -1;  // the target itself, when it is written in place
  long long faultAt_ = -1;  // byte at which a made fault fails the writes
  long long written_ = 0;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::string error_;
};

// Writes bytes to path in one go. nullopt on success, else the system's text
// of the error (the old file, if any, is then left as it was).
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::string_view bytes,
                                               bool createFolder = false);

// Why a save of path would be refused now, in the system's words ("Permission
// denied", "No such file or directory", ...): a file the user may not write,
// or a new file in a folder that takes none; nothing when it may be saved.
// For a long job that writes its file only at its end, asked before it starts.
std::optional<std::string> WhyNotWritable(const std::filesystem::path& path);

// Made failures, for tests only: a failure of the disk (full, gone, refused)
// that also happens for root. While a fault is set, the next writes through
// AtomicFile fail as the system would fail them:
// - skipWrites: this many Opens pass untouched before the fault applies;
// - failWrites: that many Opens after them fail (-1: every one until cleared);
// - atByte: a failing file takes this many bytes and then fails its write
//   (0: it fails at Open, before a temporary file exists);
// - error: the errno reported (ENOSPC, EIO, EACCES, ...).
// The old file is kept in every case, as for a real failure. Counts are
// process-wide; FailedWrites() says how many writes the fault has failed.
struct WriteFault {
  int skipWrites = 0;
  int failWrites = 1;
  long long atByte = 0;
  int error = 28;  // ENOSPC
};
void SetWriteFaultForTests(const WriteFault& fault);
void ClearWriteFaultForTests();
int FailedWrites();

// Sets a fault for its lifetime.
class ScopedWriteFault {
 public:
  explicit ScopedWriteFault(const WriteFault& fault) { SetWriteFaultForTests(fault); }
  ~ScopedWriteFault() { ClearWriteFaultForTests(); }
  ScopedWriteFault(const ScopedWriteFault&) = delete;
  ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

// A size limit (RLIMIT_FSIZE) must fail a write with EFBIG, as a full disk
// fails it with ENOSPC, instead of killing the program with SIGXFSZ. Every
// program's main calls this first.
void IgnoreFileSizeSignal();

// Kill points, for crash tests only. The writes through AtomicFile pass
// numbered points: one when the temporary file is made, one per byte written,
// one when it is complete and synced, one when it is renamed into place. With
// a kill point set, the process kills itself (SIGKILL: no clean-up, no
// destructor) on reaching it, so a test sees what a crash at that moment
// leaves on disk. Point 0 is before the first temporary file is made.
void SetKillPointForTests(long long point);
// Points passed so far in this process (after a whole save: how many it has).
long long KillPointsPassed();
// How many points may pass before the kill (-1: no kill point is set).
long long KillPointsLeft();
// Passes count points, killing the process when the kill point is reached.
// Writers with a file layer of their own (a database) call it per step.
void PassKillPoints(long long count);

}  // namespace qbx::files
