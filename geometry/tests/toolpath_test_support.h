/*
 * Brings the program into a known state before a test and back out of it afterwards, and lets a
 * test describe a drawing and a user's answers in single calls. Line, Arc and Point add to the
 * drawing at once, while Click and Dialog only queue answers, so they come before the command that
 * reads them. Motions then gathers the resulting tool motions in slot order.
 */
#pragma once
// Shared set-up of the tool path tests: fresh dialogs, a post window that
// counts its openings, the drilling parameters answered through the scripted
// window, and the test's own folder as the current folder.
#include <filesystem>
#include <vector>

#include "shell/core/command_registry.h"
#include "geometry/core/tables.h"
#include "geometry/core/toolpath_dialogs.h"
#include "geometry/core/toolpath_commands.h"
#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {

class ToolPathTest : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    ResetToolPathDialogs();
    postWindows_ = 0;
    // This opener and the hook below capture the fixture, so TearDown has to replace both with
    // empty ones before the object goes away.
    shell::RegisterOpener(shell::kPostWindowOpener, [this] { ++postWindows_; });
    shell::SetDrillingDialogHook([this] { return AskDrillingParameters(window_); });
    // The current folder belongs to the whole process; the old one is saved first so that TearDown
    // can put it back.
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(Folder());
  }
  void TearDown() override {
    std::filesystem::current_path(previousFolder_);
    shell::SetDrillingDialogHook({});
    shell::RegisterOpener(shell::kPostWindowOpener, {});
    GeometryTest::TearDown();
  }

  void Line(float x1, float y1, float x2, float y2) {
    AddEntity(D(), window_, MakeEntity(entity_kind::kLine, x1, y1, 0, x2, y2));
  }
  void Arc(float cx, float cy, float r, float a1, float a2) {
    AddEntity(D(), window_, MakeEntity(entity_kind::kArc, cx, cy, r, 0, 0, a1, a2));
  }
  void Point(float x, float y) { AddEntity(D(), window_, MakeEntity(entity_kind::kPoint, x, y)); }
  void Click(float x, float y, int button = 0) {
    window_.QueueInput({ScriptedWindow::Input::Click, x, y, button});
  }
  void Dialog(bool ok, std::vector<ScriptedWindow::DialogSetting> settings = {}) {
    window_.QueueDialog({ok, std::move(settings)});
  }
  std::vector<ToolMotion> Motions() const {
    std::vector<ToolMotion> out;
    for (int slot = 1; slot <= kTableSlots; ++slot) {
      const ToolMotion& m = std::as_const(drawing_->ToolMotions)[slot];
      if (m.Used()) out.push_back(m);
    }
    return out;
  }
  int postWindows_ = 0;

 private:
  std::filesystem::path previousFolder_;
};

}  // namespace qbx::geometry::testing
