// A drawing saved over an older .QBG, killed midway or stopped by a full
// disk: the reader opens the old drawing or the new one without a message.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/core/program_state.h"
#include "platform/files/testing/crash_check.h"
#include "geometry/core/geometry_file.h"
#include "geometry/core/scripted_window.h"
#include "geometry/core/tables.h"

namespace qbx::geometry {
namespace {

namespace fs = std::filesystem;

// A drawing of lines radiating from the origin, and one tool motion.
std::string SaveDrawing(const fs::path& folder, int lines) {
  Drawing drawing;
  ResetForWindowLoad(drawing);
  for (int i = 1; i <= lines; ++i) {
    Entity& e = drawing.Entities[i];
    e.Kind = entity_kind::kLine;
    e.Color = 11;
    e.X2 = static_cast<float>(i) * 0.25f;
    e.Y2 = 1.5f;
  }
  ToolMotion& m = drawing.ToolMotions[1];
  m.Kind = motion_kind::kLinear;
  m.Color = 12;
  m.P1 = 1;
  m.P2 = 2;
  shell::ScriptedAnswers answers;
  ScriptedWindow window(answers);
  std::string path = (folder / "BRACKET.QBG").string();
  if (WriteGeometryFile(drawing, window, path)) return "";
  const auto messages = answers.Messages();
  return messages.empty() ? "not saved, without a message" : messages.back();
}

TEST(GeometryFileCrashSafety, ADrawingSaveSurvivesKillsAndAFullDisk) {
  ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
  shell::ResetProgramState();
  files::testing::SaveUnderTest s;
  s.writeOld = [](const fs::path& folder) { ASSERT_EQ(SaveDrawing(folder, 30), ""); };
  s.save = [](const fs::path& folder) { return SaveDrawing(folder, 90); };
  s.read = [](const fs::path& folder, std::string& content) -> std::string {
    Drawing drawing;
    ResetForWindowLoad(drawing);
    shell::ScriptedAnswers answers;
    ScriptedWindow window(answers);
    const auto status = ReadGeometryFile(drawing, window, (folder / "BRACKET.QBG").string());
    const auto messages = answers.Messages();
    if (status != ReadStatus::kRead || !messages.empty())
      return messages.empty() ? "the drawing was not read" : messages.front();
    content = GeometryFileText(drawing);
    return "";
  };
  files::testing::ExpectSurvivesKillsAndFullDisk(s, "qbg");
}

}  // namespace
}  // namespace qbx::geometry
