#pragma once
// Crash and full-disk checks of a save, for tests. The save runs in a child
// process (fork) over a folder of its own:
// - ExpectSurvivesKills: the child kills itself at kill points of the writes
//   (files::SetKillPointForTests), some at each step of a file's write and the
//   rest at random bytes from a printed seed (QBX_CRASH_SEED repeats one);
//   after each kill every file of the folder holds exactly its old or its new
//   bytes and the program's reader reads the old or the new content.
// - ExpectSurvivesFullDisk: the child runs under a file size limit
//   (RLIMIT_FSIZE, SIGXFSZ ignored as the programs do) that the save cannot
//   fit; the save must say so with the system's reason, every file keeps its
//   old bytes and no other file is left in the folder.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace qbx::files::testing {

struct SaveUnderTest {
  // Puts the old files into the folder (run once, in the test process).
  std::function<void(const std::filesystem::path& folder)> writeOld;
  // The save, run in the child: "" when it saved, else its error message.
  std::function<std::string(const std::filesystem::path& folder)> save;
  // The program's reader: fills content with what it read (in a form that
  // tells the old from the new) and returns "", or returns its message.
  std::function<std::string(const std::filesystem::path& folder, std::string& content)> read;
  // Names left out of the byte comparison (a database's journal).
  std::function<bool(const std::string& name)> ignored = [](const std::string&) { return false; };
  // Compare the files byte for byte (a database is compared by content only).
  bool compareBytes = true;
  // The save writes its file in place (a database): a full disk still lets
  // it write its own blocks again, so only limits that leave the old files
  // room (and 0) are tried.
  bool overwritesInPlace = false;
  // Whether the save's message carries the system's reason (a few messages
  // are fixed texts of the program's own).
  bool givesReason = true;
};

// Every regular file of a folder, by name.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder);

// Returns how many kill points were tried (a failed expectation is reported
// through the test framework).
int ExpectSurvivesKills(const SaveUnderTest& save, const std::filesystem::path& folder,
                        int randomPoints = 40);
// Returns how many size limits were tried.
int ExpectSurvivesFullDisk(const SaveUnderTest& save, const std::filesystem::path& folder);

// Both checks in a fresh folder of the temporary folder named after name,
// removed afterwards; at least minKills kill points and three limits.
void ExpectSurvivesKillsAndFullDisk(const SaveUnderTest& save, const std::string& name,
                                    int minKills = 40);

}  // namespace qbx::files::testing
