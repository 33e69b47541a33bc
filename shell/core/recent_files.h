#pragma once
// The four most recent files of one kind: a section of the settings file
// ("Recent Files" for NC programs, "Recent Geom Files" for drawings), keys
// RecentFile1 (newest) to RecentFile4, each a full path.
// A key that is missing, empty or begins with "Not Used" is an empty slot;
// the program never writes "Not Used" itself.
//
// The menus show the list as entries 1 to 4 after a separator. Loading the
// list into the menus shows an entry for every non-empty slot with the value
// as its caption; an empty slot leaves its entry as it was, and entries are
// never hidden again during a run.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qbx::shell {

inline constexpr const char* kRecentFilesSection = "Recent Files";
inline constexpr const char* kRecentGeomFilesSection = "Recent Geom Files";
inline constexpr int kRecentFileCount = 4;

// The value stands for an empty slot.
bool IsEmptyRecentValue(std::string_view value);

// The four slots as stored (index 0 = RecentFile1); nullopt for an empty slot.
std::array<std::optional<std::string>, kRecentFileCount> ReadRecentFiles(
    std::string_view section = kRecentFilesSection);

// Shifts the list down by one and stores path as RecentFile1: for i = 3, 2, 1
// a non-empty RecentFile i is copied to RecentFile i+1 (an empty one is not
// copied, so the slot below it keeps its old value); the old RecentFile4 is
// lost.
void PushRecentFile(std::string_view path, std::string_view section = kRecentFilesSection);

// The recent-file entries of one menu: the separator and entries 1 to 4.
struct RecentMenu {
  bool separatorVisible = false;
  std::array<std::optional<std::string>, kRecentFileCount> captions;  // nullopt: hidden

  // Shows an entry for each non-empty value; empty values change nothing.
  void Load(const std::array<std::optional<std::string>, kRecentFileCount>& values);
  // path equals (letter case included) the caption of a shown entry.
  bool IsRecentFile(std::string_view path) const;
};

}  // namespace qbx::shell
