// A print layout file saved over an older one, killed midway or stopped by a
// full disk: the old formats or the new ones load, never a torn file.
#include <gtest/gtest.h>

#include "platform/calendar/core/layout_file.h"
#include "platform/files/testing/crash_check.h"

namespace qbx::calendar {
namespace {

namespace fs = std::filesystem;

TEST(LayoutFileCrashSafety, ASaveSurvivesKillsAndAFullDisk) {
  files::testing::SaveUnderTest s;
  s.writeOld = [](const fs::path& folder) { SavePrintLayouts(folder / "layouts.xml", DesignPrintFormats()); };
  s.save = [](const fs::path& folder) -> std::string {
    auto formats = DesignPrintFormats();
    AddTestPrintFormats(formats);
    formats[0].name = "Week and tasks";
    try {
      SavePrintLayouts(folder / "layouts.xml", formats);
    } catch (const LayoutFileError& e) {
      return e.what();
    }
    return {};
  };
  s.read = [](const fs::path& folder, std::string& content) -> std::string {
    try {
      content = WritePrintLayouts(LoadPrintLayouts(folder / "layouts.xml"));
    } catch (const LayoutFileError& e) {
      return e.what();
    }
    return {};
  };
  files::testing::ExpectSurvivesKillsAndFullDisk(s, "layout");
}

}  // namespace
}  // namespace qbx::calendar
