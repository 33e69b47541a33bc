#pragma once
// Shared set-up of the geometry core tests: a fresh program state, the real
// library from the build's program folder, and a drawing and a view reset as
// the window loads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "shell/core/library_binding.h"
#include "shell/core/program_state.h"
#include "geometry/core/ecoords.h"
#include "geometry/core/tables.h"
#include "geometry/core/text_box_dialogs.h"
#include "geometry/core/view.h"
#include "geometry/core/scripted_window.h"
#include "geometry/core/drawing_state.h"
#include "platform/testing/temp_folder.h"

namespace qbx::geometry::testing {

inline void UseMachine(bool metric, bool lathe) {
  shell::Program().MetricUnits = metric;
  TheChoices().LatheMode = lathe;
}

class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
    shell::ResetProgramState();
    TheChoices() = GeometryChoices{};
    drawing_ = std::make_unique<Drawing>();
    ResetForWindowLoad(*drawing_);
    ResetView(window_.View());
    window_.ClearCalls();
    prompter_.ClearCalls();
  }

  // A fresh folder of this test's own.
  std::filesystem::path Folder() {
    if (!folder_) folder_.emplace("qbx-geometry");
    return folder_->Path();
  }
  void TearDown() override { folder_.reset(); }

  static std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }

  static Entity MakeEntity(int16_t kind, float x1, float y1, float r = 0, float x2 = 0,
                           float y2 = 0, float a1 = 0, float a2 = 0, int16_t color = 11) {
    Entity e;
    e.Kind = kind;
    e.Color = color;
    e.X1 = x1;
    e.Y1 = y1;
    e.R = r;
    e.X2 = x2;
    e.Y2 = y2;
    e.A1 = a1;
    e.A2 = a2;
    return e;
  }
  static ToolMotion MakeMotion(int16_t kind, float p1, float p2, float p3, float p4 = 0,
                               float p5 = 0, float p6 = 0, float feed = 0) {
    ToolMotion m;
    m.Kind = kind;
    m.Color = 12;
    m.Layer = 1;
    m.P1 = p1;
    m.P2 = p2;
    m.P3 = p3;
    m.P4 = p4;
    m.P5 = p5;
    m.P6 = p6;
    m.Feed = feed;
    return m;
  }

  Drawing& D() { return *drawing_; }
  std::unique_ptr<Drawing> drawing_;
  shell::ScriptedAnswers prompter_;
  ScriptedWindow window_{prompter_};

 private:
  std::optional<qbx::tests::TempFolder> folder_;
};

// A geometry test whose shared dialog models (the coordinate dialog, the text
// and box dialogs) start from their first state and are put back after it.
class DialogModelsTest : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    ResetEcoordsModel();
    ResetTextBoxDialogs();
  }
  void TearDown() override {
    ResetEcoordsModel();
    ResetTextBoxDialogs();
    GeometryTest::TearDown();
  }
};

}  // namespace qbx::geometry::testing
