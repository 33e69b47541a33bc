/*
 * Puts entities into a drawing, queues the clicks and dialog answers a construction command will
 * ask for, then runs that command and collects what it added. Queue the input before calling Run,
 * since the command takes it from the scripted window while it runs. Run compares the entity table
 * before and after the call, and the two macros check the returned entities within a tolerance.
 */
#pragma once
// A drawing with a few entities, queued clicks and dialog answers, and the
// construction commands run by their control names.
#include <cmath>
#include <string>
#include <vector>

#include "geometry/core/command_groups.h"
#include "geometry/core/command_table.h"
#include "geometry/core/construction_flow.h"
#include "geometry/core/ecoords.h"
#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {

class ConstructionTest : public DialogModelsTest {
 protected:
  using Input = ScriptedWindow::Input;
  // Switches units or machine as the window's load does.
  void Machine(bool metric, bool lathe) {
    // The machine comes first, so that the drawing and the view are reset under the new units and
    // mode.
    UseMachine(metric, lathe);
    ResetForWindowLoad(D());
    ResetView(window_.View());
  }
  int Put(const Entity& e) {
    int slot = D().Entities.LowestFree();
    D().Entities.FillFree(slot, e);
    return slot;
  }
  int Point(float x, float y) { return Put(MakeEntity(1, x, y)); }
  int Line(float x1, float y1, float x2, float y2) { return Put(MakeEntity(2, x1, y1, 0, x2, y2)); }
  // A circle is an arc entity, kind 3, whose angles run from 0 to kFullCircle.
  int Circle(float x, float y, float r) { return Put(MakeEntity(3, x, y, r, 0, 0, 0, kFullCircle)); }
  int Arc(float x, float y, float r, float a1, float a2) { return Put(MakeEntity(3, x, y, r, 0, 0, a1, a2)); }

  void Click(float x, float y, int button = 0) { window_.QueueInput({Input::Click, x, y, button}); }
  void Esc() { window_.QueueInput({Input::Esc}); }
  void Ok(std::vector<ScriptedWindow::DialogSetting> settings = {}) {
    window_.QueueDialog({true, std::move(settings)});
  }
  void Cancel() { window_.QueueDialog({false, {}}); }

  // Runs a command; returns the entities it added, in slot order.
  std::vector<Entity> Run(const std::string& name) {
    // One element more than kTableSlots, because slots count from 1.
    std::vector<bool> before(kTableSlots + 1);
    for (int s = 1; s <= kTableSlots; ++s) before[s] = D().Entities[s].Used();
    RegisterGeometryCommands();
    const GeomCommand* command = GeometryCommands().Find(name);
    // An ASSERT would not compile in a function that returns a value, so the null check below
    // guards the call instead.
    EXPECT_NE(command, nullptr) << name;
    if (command != nullptr) (*command)(D(), window_);
    std::vector<Entity> added;
    for (int s = 1; s <= kTableSlots; ++s) {
      // Only slots that went from free to used count; an entity changed in place is not returned.
      if (!before[s] && D().Entities[s].Used()) added.push_back(D().Entities[s]);
    }
    EXPECT_EQ(window_.PromptText(), kIdlePrompt) << name;
    return added;
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> out;
    for (const auto& c : window_.CallsOf(ScriptedWindow::Kind::Prompt)) out.push_back(c.text);
    return out;
  }
  std::vector<std::string> Messages() const { return prompter_.Messages(); }
};

// The tolerance grows with the expected value: 2e-5 at 0, about 0.002 at 100. The arguments are
// expanded more than once, so pass expressions without side effects.
#define EXPECT_POINT(e, x, y)               \
  do {                                      \
    EXPECT_NEAR((e).X1, (x), 2e-5 * (1 + std::fabs(x))); \
    EXPECT_NEAR((e).Y1, (y), 2e-5 * (1 + std::fabs(y))); \
  } while (0)

#define EXPECT_LINE(e, x1, y1, x2, y2)      \
  do {                                      \
    EXPECT_EQ((e).Kind, 2);                 \
    EXPECT_POINT(e, x1, y1);                \
    EXPECT_NEAR((e).X2, (x2), 2e-5 * (1 + std::fabs(x2))); \
    EXPECT_NEAR((e).Y2, (y2), 2e-5 * (1 + std::fabs(y2))); \
  } while (0)

}  // namespace qbx::geometry::testing
