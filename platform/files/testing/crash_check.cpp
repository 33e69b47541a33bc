/*
 * Runs a save in forked children and judges from the parent what each one leaves on disk. Both
 * checks begin with an undisturbed run, which supplies the new files and, for the kill check, the
 * number of kill points to choose from. Each trial then puts the old files back from memory, runs
 * the save with one kill point or one size limit, and compares the folder and the reader's answer
 * with the saved copies. Failures go to the test framework, whose state also decides whether the
 * kill check goes on.
 */
#include "platform/files/testing/crash_check.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>

#include "platform/files/atomic_file.h"

namespace qbx::files::testing {

namespace fs = std::filesystem;

namespace {

// A killed child sends no report, so points stays 0 and error stays empty; exitCode stays -1
// unless the child exited by itself.
struct ChildRun {
  bool killed = false;
  int exitCode = -1;
  long long points = 0;
  std::string error;
};

// Runs the save in a child: with a kill point (>= 0) and a file size limit
// (>= 0) when given.
ChildRun RunSave(const SaveUnderTest& s, const fs::path& folder, long long killPoint,
                 long long sizeLimit) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) ADD_FAILURE() << "pipe: " << std::strerror(errno);
  // Text still buffered at the fork would be copied into the child and could be printed twice.
  std::cout.flush();
  std::cerr.flush();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    // At its default action SIGXFSZ would end the child at the limit; ignored, the write fails
    // with EFBIG and the save can report it.
    IgnoreFileSizeSignal();
    if (sizeLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(sizeLimit), static_cast<rlim_t>(sizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    SetKillPointForTests(killPoint);
    std::string error;
    try {
      error = s.save(folder);
    } catch (const std::exception& e) {
      // Left uncaught, the exception would unwind into the child's copy of the test framework,
      // which could go on running tests there.
      error = std::string("unexpected exception: ") + e.what();
    }
    // The first newline ends the count, so the error text may hold newlines of its own. The file
    // size limit does not apply to a pipe, so the report gets through even at limit 0.
    const std::string report = std::to_string(KillPointsPassed()) + "\n" + error;
    [[maybe_unused]] const auto put = ::write(pipeFds[1], report.data(), report.size());
    ::_exit(error.empty() ? 0 : 1);
  }
  ::close(pipeFds[1]);
  std::string report;
  char buffer[4096];
  // The parent has closed its write end, so the read returns 0 once the child is gone, killed or
  // not. Reading before waitpid keeps a child with a long report from blocking on a full pipe.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    report.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ChildRun run;
  // Another signal, such as a segmentation fault, leaves killed false and exitCode -1, which fails
  // the expectations of both checks.
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  const auto cut = report.find('\n');
  if (cut != std::string::npos) {
    run.points = std::atoll(report.substr(0, cut).c_str());
    run.error = report.substr(cut + 1);
  }
  return run;
}

// Emptying the folder first also removes temporaries of the trial before. Only names and bytes
// come back, not modes or subfolders. Each stream is closed at the end of its statement, so the
// bytes are written out before the next fork.
void Restore(const fs::path& folder, const std::map<std::string, std::string>& files) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& [name, bytes] : files) std::ofstream(folder / name, std::ios::binary) << bytes;
}

// A temporary file a killed writer leaves: ".NAME.tmp.PID.N".
bool IsLeftTemporary(const std::string& name) {
  return !name.empty() && name[0] == '.' && name.find(".tmp.") != std::string::npos;
}

// dropTemporaries is passed as true only after a kill, when the child had no chance to clean up.
std::map<std::string, std::string> Compared(const SaveUnderTest& s, const fs::path& folder,
                                            bool dropTemporaries) {
  std::map<std::string, std::string> files;
  for (auto& [name, bytes] : FolderBytes(folder)) {
    if (s.ignored(name) || (dropTemporaries && IsLeftTemporary(name))) continue;
    files.emplace(name, std::move(bytes));
  }
  return files;
}

// A reader's message is recorded as a failure but does not stop the caller, which goes on with
// whatever content was filled in.
std::string Content(const SaveUnderTest& s, const fs::path& folder, const std::string& when) {
  std::string content;
  const std::string message = s.read(folder, content);
  EXPECT_EQ(message, "") << when;
  return content;
}

// The names whose bytes differ, or that only one side has.
std::string Differences(const std::map<std::string, std::string>& now,
                        const std::map<std::string, std::string>& was) {
  // Equal maps give "". With A=1, B=2 now and A=0, C=3 before, the result says that A changed, B
  // was left behind and C is gone.
  std::string names;
  for (const auto& [name, bytes] : now) {
    const auto old = was.find(name);
    if (old == was.end()) names += "\"" + name + "\" was left behind; ";
    else if (old->second != bytes) names += "\"" + name + "\" changed; ";
  }
  for (const auto& [name, bytes] : was)
    if (!now.contains(name)) names += "\"" + name + "\" is gone; ";
  return names;
}

unsigned Seed() {
  if (const char* fixed = std::getenv("QBX_CRASH_SEED")) return static_cast<unsigned>(std::atoll(fixed));
  return std::random_device{}();
}

}  // namespace

std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // The test follows links, so a link to a regular file is read as that file; subfolders are
    // skipped, not searched.
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    // An empty file inserts nothing and sets the stream's failbit, but str() still gives the right
    // "".
    bytes << in.rdbuf();
    files.emplace(entry.path().filename().string(), bytes.str());
  }
  return files;
}

int ExpectSurvivesKills(const SaveUnderTest& s, const fs::path& folder, int randomPoints) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  s.writeOld(folder);
  const auto oldFiles = FolderBytes(folder);
  // oldFiles keeps the ignored names too, because Restore needs them; oldCompared holds only what
  // is judged.
  const auto oldCompared = Compared(s, folder, false);
  const std::string oldContent = Content(s, folder, "the old files");

  const ChildRun whole = RunSave(s, folder, -1, -1);
  EXPECT_EQ(whole.exitCode, 0) << whole.error;
  const auto newCompared = Compared(s, folder, false);
  const std::string newContent = Content(s, folder, "the new files");
  EXPECT_NE(newContent, oldContent) << "the save changes nothing";
  // A save that passes no kill point did not write through the atomic writer.
  EXPECT_GT(whole.points, 0) << "the save does not write through files::AtomicFile";
  // Without a sound reference run the trials could prove nothing. HasFailure also sees failures
  // recorded earlier in the same test, so those end the check here too.
  if (whole.points <= 0 || ::testing::Test::HasFailure()) return 0;

  const unsigned seed = Seed();
  std::cout << "kill points from seed " << seed << " (QBX_CRASH_SEED=" << seed
            << " repeats them)\n";
  ::testing::Test::RecordProperty("crash_seed", std::to_string(seed));
  // The same seed repeats the same points only while the save passes the same number of them,
  // since that number bounds the distribution.
  std::mt19937_64 random(seed);
  std::set<long long> points;
  // Few points are all tried.
  if (whole.points <= 4LL * randomPoints)
    for (long long p = 0; p < whole.points; ++p) points.insert(p);
  // With 40 random points, a save of up to 160 points has all of them tried. One of 3003 gets 0 to
  // 5, 2997 to 3002 and up to 40 others; the set merges duplicates, so the total may be below 52.
  for (long long p = 0; p < std::min(whole.points, 6LL); ++p) points.insert(p);
  for (long long p = std::max(0LL, whole.points - 6); p < whole.points; ++p) points.insert(p);
  std::uniform_int_distribution<long long> any(0, whole.points - 1);
  for (int i = 0; i < randomPoints; ++i) points.insert(any(random));

  int tried = 0;
  for (const long long point : points) {
    Restore(folder, oldFiles);
    const ChildRun run = RunSave(s, folder, point, -1);
    const std::string where = "killed at point " + std::to_string(point) + " of " +
                              std::to_string(whole.points) + " (seed " + std::to_string(seed) + ")";
    EXPECT_TRUE(run.killed) << where << ": the child was not killed (" << run.error << ")";
    const auto after = Compared(s, folder, true);
    if (s.compareBytes) {
      // The union of names brings in files that vanished as well as files that appeared.
      std::set<std::string> names;
      for (const auto& f : oldCompared) names.insert(f.first);
      for (const auto& f : newCompared) names.insert(f.first);
      for (const auto& f : after) names.insert(f.first);
      for (const auto& name : names) {
        const auto now = after.find(name);
        const auto was = oldCompared.find(name);
        const auto will = newCompared.find(name);
        // A missing file counts as old if it was missing before the save, and as new if the
        // finished save removes it. Each name is judged alone, so a mix of old and new files
        // passes here; the content check below is what demands one whole state.
        const bool asOld = now == after.end() ? was == oldCompared.end()
                                              : was != oldCompared.end() && was->second == now->second;
        const bool asNew = now == after.end() ? will == newCompared.end()
                                              : will != newCompared.end() && will->second == now->second;
        EXPECT_TRUE(asOld || asNew) << where << ": \"" << name << "\" is neither old nor new";
      }
    }
    const std::string content = Content(s, folder, where);
    EXPECT_TRUE(content == oldContent || content == newContent)
        << where << ": read back neither the old nor the new content:\n" << content;
    ++tried;
    if (::testing::Test::HasFailure()) break;
  }
  // The next save clears the temporary file a killed one left.
  if (s.compareBytes && !::testing::Test::HasFailure()) {
    Restore(folder, oldFiles);
    // Half way, for example point 1501 of 3003, lies among the bytes of a single large file, where
    // a temporary exists but has not been renamed.
    RunSave(s, folder, whole.points / 2, -1);
    const ChildRun again = RunSave(s, folder, -1, -1);
    EXPECT_EQ(again.exitCode, 0) << again.error;
    for (const auto& [name, bytes] : FolderBytes(folder))
      EXPECT_FALSE(IsLeftTemporary(name)) << "a save after the kills left \"" << name << "\"";
  }
  std::cout << tried << " kill points tried over " << whole.points << " points\n";
  return tried;
}

int ExpectSurvivesFullDisk(const SaveUnderTest& s, const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  s.writeOld(folder);
  const auto oldFiles = FolderBytes(folder);
  const std::string oldContent = Content(s, folder, "the old files");

  const ChildRun whole = RunSave(s, folder, -1, -1);
  EXPECT_EQ(whole.exitCode, 0) << whole.error;
  // Nothing fits, half of the largest file fits, and each new file but for
  // its last byte (so that a save of several files fails at each of them).
  std::set<long long> limits{0};
  // A new file of 3000 bytes adds the limits 1500 and 2999 to the 0 already there; a file of one
  // byte adds only 0 again.
  for (const auto& [name, bytes] : Compared(s, folder, false)) {
    limits.insert(static_cast<long long>(bytes.size()) / 2);
    if (!bytes.empty()) limits.insert(static_cast<long long>(bytes.size()) - 1);
  }
  if (s.overwritesInPlace) {
    long long oldLargest = 0;
    for (const auto& [name, bytes] : oldFiles)
      oldLargest = std::max(oldLargest, static_cast<long long>(bytes.size()));
    // With an old file of 8192 bytes and a new one of 12288, the limit 6144 is dropped while 0 and
    // 12287 stay.
    std::erase_if(limits, [&](long long limit) { return limit != 0 && limit < oldLargest; });
  }

  // Exceeding RLIMIT_FSIZE gives EFBIG, not the ENOSPC of a disk that is really full.
  const std::string reason = std::strerror(EFBIG);
  int tried = 0;
  for (const long long limit : limits) {
    Restore(folder, oldFiles);
    const ChildRun run = RunSave(s, folder, -1, limit);
    const std::string where = "files limited to " + std::to_string(limit) + " bytes";
    EXPECT_FALSE(run.killed) << where;
    EXPECT_EQ(run.exitCode, 1) << where << ": the save did not fail";
    if (s.givesReason) {
      EXPECT_NE(run.error.find(reason), std::string::npos)
          << where << ": the message does not give the system's reason: " << run.error;
    }
    // Unlike the kill check, this compares the unfiltered folder: the child lived through the
    // failure, so a temporary or a changed ignored file counts against the save.
    EXPECT_EQ(Differences(FolderBytes(folder), oldFiles), "") << where;
    EXPECT_EQ(Content(s, folder, where), oldContent) << where;
    ++tried;
  }
  return tried;
}

void ExpectSurvivesKillsAndFullDisk(const SaveUnderTest& save, const std::string& name,
                                    int minKills) {
  const fs::path folder =
      fs::temp_directory_path() / ("qbx-crash-" + name + "-" + std::to_string(::getpid()));
  // These expectations do not return on failure, so the second check and the removal still follow
  // a failed first one.
  EXPECT_GE(ExpectSurvivesKills(save, folder), minKills);
  EXPECT_GE(ExpectSurvivesFullDisk(save, folder), 3);
  fs::remove_all(folder);
}

}  // namespace qbx::files::testing
