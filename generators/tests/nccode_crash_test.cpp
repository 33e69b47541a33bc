// NCCODE.DAT written by a hole pattern over an earlier tool path, killed
// midway or stopped by a full disk: the post-processor's reader finds the
// earlier tool path or the new one, each with its end line.
#include <gtest/gtest.h>

#include "platform/files/testing/crash_check.h"
#include "generators/core/drill_writer.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::generators {
namespace {

namespace fs = std::filesystem;

toolpath::DrillCycleParams Drilling() {
  toolpath::DrillCycleParams p;
  p.Depth = -0.5f;
  p.Clearance = 0.1f;
  p.Feed = 5;
  p.Cycle = 81;
  return p;
}

std::string Grid(const fs::path& folder, float columns, float rows) {
  GridPattern grid;
  grid.columns = columns;
  grid.rows = rows;
  const auto outcome = WriteGridPattern(folder / "NCCODE.DAT", grid, Drilling());
  return outcome == toolpath::ToolpathOutcome::kWritten ? ""
                                                        : toolpath::ToolpathOutcomeMessage(outcome);
}

TEST(ToolpathCrashSafety, AGeneratorRunSurvivesKillsAndAFullDisk) {
  files::testing::SaveUnderTest s;
  s.writeOld = [](const fs::path& folder) { ASSERT_EQ(Grid(folder, 4, 3), ""); };
  s.save = [](const fs::path& folder) { return Grid(folder, 12, 9); };
  s.read = [](const fs::path& folder, std::string& content) -> std::string {
    toolpath::FileText file;
    if (!file.Open(folder / "NCCODE.DAT")) return "NCCODE.DAT cannot be read";
    toolpath::ToolpathReader reader(file.Text());
    toolpath::ToolpathRecord record;
    toolpath::ReadOutcome outcome;
    while ((outcome = reader.Next(record)) == toolpath::ReadOutcome::kRecord) {
    }
    if (outcome == toolpath::ReadOutcome::kFault) return reader.Fault().Describe();
    if (outcome != toolpath::ReadOutcome::kEndLine) return "the tool path has no end line";
    content = std::to_string(reader.RecordNumber()) + " records\n" + std::string(file.Text());
    return "";
  };
  files::testing::ExpectSurvivesKillsAndFullDisk(s, "nccode");
}

}  // namespace
}  // namespace qbx::generators
