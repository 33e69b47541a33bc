/*
 * Keeps a newest-first list of paths in the settings file and mirrors it in menu captions. Reading
 * and pushing share one slot reader and one test for empty slots, so they agree on what counts as
 * stored. A push changes the file alone; the captions follow after another read and Load.
 */
#include "shell/core/recent_files.h"

#include "shell/core/settings_file.h"
#include "platform/profile/profile.h"

namespace qbx::shell {

namespace {

// Also the default for a missing key, so missing and marked slots meet in one prefix test.
constexpr std::string_view kNotUsed = "Not Used";
// Values are read into a buffer of 255 characters.
constexpr std::size_t kValueLength = 254;

std::string Key(int i) { return "RecentFile" + std::to_string(i); }

std::string ReadSlot(std::string_view section, int i) {
  return profile::GetString(section, Key(i), kNotUsed, kSettingsFile, kValueLength);
}

}  // namespace

bool IsEmptyRecentValue(std::string_view value) {
  return value.empty() || value.starts_with(kNotUsed);
}

std::array<std::optional<std::string>, kRecentFileCount> ReadRecentFiles(std::string_view section) {
  std::array<std::optional<std::string>, kRecentFileCount> out;
  for (int i = 1; i <= kRecentFileCount; ++i) {
    std::string value = ReadSlot(section, i);
    if (!IsEmptyRecentValue(value)) out[static_cast<std::size_t>(i - 1)] = std::move(value);
  }
  return out;
}

void PushRecentFile(std::string_view path, std::string_view section) {
  profile::WriteBatch batch(kSettingsFile);  // the list moves down as one
  // Runs from the oldest slot down so that each value is read before its slot is overwritten: with
  // A, B, C stored, C goes to 4, B to 3, A to 2.
  for (int i = kRecentFileCount - 1; i >= 1; --i) {
    const std::string value = ReadSlot(section, i);
    if (!IsEmptyRecentValue(value)) {
      profile::WriteString(section, Key(i + 1), value, kSettingsFile);
    }
  }
  profile::WriteString(section, Key(1), path, kSettingsFile);
}

void RecentMenu::Load(const std::array<std::optional<std::string>, kRecentFileCount>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!values[i]) continue;
    separatorVisible = true;
    captions[i] = values[i];
  }
}

bool RecentMenu::IsRecentFile(std::string_view path) const {
  for (const auto& caption : captions) {
    if (caption && *caption == path) return true;
  }
  return false;
}

}  // namespace qbx::shell
