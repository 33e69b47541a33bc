#pragma once
// A drawing under the Modify and Inquire commands: entities put straight
// into the table, clicks and dialog answers queued on the scripted window.
#include <optional>
#include <string>
#include <vector>

#include "geometry/core/ecoords.h"
#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {

class ModifyTest : public DialogModelsTest {
 protected:
  int Put(int slot, const Entity& e) {
    D().Entities[slot] = e;
    return slot;
  }
  void Click(float x, float y) { window_.QueueInput({ScriptedWindow::Input::Click, x, y, 0}); }
  void Esc() { window_.QueueInput({ScriptedWindow::Input::Esc}); }
  void Dialog(bool ok, std::vector<ScriptedWindow::DialogSetting> settings = {}) {
    window_.QueueDialog({ok, std::move(settings)});
  }
  const Entity& At(int slot) { return std::as_const(D().Entities)[slot]; }
  int UsedCount() {
    int n = 0;
    for (int s = 1; s <= kTableSlots; ++s) n += At(s).Used() ? 1 : 0;
    return n;
  }
};

}  // namespace qbx::geometry::testing
