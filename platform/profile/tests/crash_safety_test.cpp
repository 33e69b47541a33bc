// An INI write killed midway or stopped by a full disk leaves the old file or
// the new one, never a torn one.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/testing/crash_check.h"
#include "platform/profile/profile.h"

namespace qbx::profile {
namespace {

namespace fs = std::filesystem;

std::string IniName(const fs::path& folder) { return (folder / "QBX2018.INI").string(); }

files::testing::SaveUnderTest SettingsSave() {
  files::testing::SaveUnderTest s;
  s.writeOld = [](const fs::path& folder) {
    std::ofstream ini(IniName(folder), std::ios::binary);
    ini << "; the user's own note\r\n[Defaults]\r\nFONTNAME=Courier New\r\nFONTSIZE=10\r\n";
    for (int i = 1; i <= 40; ++i) ini << "[Machine " << i << "]\r\nSTART=G90 G17 G40\r\n";
  };
  s.save = [](const fs::path& folder) -> std::string {
    return WriteString("Defaults", "FONTNAME", "Liberation Mono", IniName(folder))
               ? ""
               : "QBX2018.INI could not be written: " + LastWriteError();
  };
  s.read = [](const fs::path& folder, std::string& content) -> std::string {
    content = GetString("Defaults", "FONTNAME", "", IniName(folder)) + "|" +
              GetString("Defaults", "FONTSIZE", "", IniName(folder)) + "|" +
              GetString("Machine 40", "START", "", IniName(folder));
    return content.ends_with("|10|G90 G17 G40") ? "" : "lines are missing: " + content;
  };
  return s;
}

TEST(ProfileCrashSafety, AnIniWriteSurvivesKillsAndAFullDisk) {
  files::testing::ExpectSurvivesKillsAndFullDisk(SettingsSave(), "ini");
}

// A save of many keys in one batch (a machine's whole section) is one write:
// after a kill or a full disk every key is old or every key is new.
TEST(ProfileCrashSafety, ABatchOfKeysIsSavedWholeOrNotAtAll) {
  files::testing::SaveUnderTest s = SettingsSave();
  s.save = [](const fs::path& folder) -> std::string {
    WriteBatch batch(IniName(folder));
    WriteString("Defaults", "FONTNAME", "Liberation Mono", IniName(folder));
    WriteString("Defaults", "FONTSIZE", "12", IniName(folder));
    for (int i = 1; i <= 40; ++i) {
      WriteString("Machine " + std::to_string(i), "START", "G91 G18", IniName(folder));
    }
    return batch.Commit() ? "" : "QBX2018.INI could not be written: " + LastWriteError();
  };
  s.read = [](const fs::path& folder, std::string& content) -> std::string {
    content.clear();
    for (int i = 1; i <= 40; ++i) {
      content += GetString("Machine " + std::to_string(i), "START", "", IniName(folder)) + "|";
    }
    content += GetString("Defaults", "FONTNAME", "", IniName(folder)) + "|" +
               GetString("Defaults", "FONTSIZE", "", IniName(folder));
    return content.find("||") == std::string::npos ? "" : "lines are missing: " + content;
  };
  files::testing::ExpectSurvivesKillsAndFullDisk(s, "ini batch");
}

}  // namespace
}  // namespace qbx::profile
