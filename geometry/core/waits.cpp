#include "geometry/core/waits.h"

#include "geometry/core/pick.h"
#include "shell/core/program_state.h"

namespace qbx::geometry {

bool IndicatePoint(Drawing& drawing, WindowSeam& window, const std::string& text) {
  WindowState& state = drawing.State;
  const std::string before = window.CurrentPrompt();
  window.SetPrompt(text + kIndicateSuffix);
  state.PickPending = true;
  state.PickLeftButton = false;
  const bool left = window.AwaitClick(state) && state.PickLeftButton;
  state.PickPending = false;
  window.SetPrompt(before);
  return left;
}

bool PickEntity(Drawing& drawing, WindowSeam& window, int& slot) {
  WindowState& state = drawing.State;
  state.PickFilter = 0;
  window.SetPointer(Pointer::CrossHair);
  state.PickPending = true;
  state.PickLeftButton = false;
  const bool left = window.AwaitClick(state) && state.PickLeftButton;
  state.PickPending = false;
  window.SetPointer(Pointer::CrossHair);
  if (!left) return false;
  const int found = NearestEntity(drawing, state.PickX, state.PickY, state.PickFilter,
                                  shell::Program().PickAperture);
  if (found == 0) return false;
  slot = found;
  return true;
}

}  // namespace qbx::geometry
