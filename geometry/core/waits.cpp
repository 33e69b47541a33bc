#include "geometry/core/waits.h"

#include "geometry/core/pick.h"

namespace qbx::geometry {

bool IndicatePoint(WindowSeam& window, const std::string& text) {
  WindowView& view = window.View();
  const std::string before = window.CurrentPrompt();
  window.SetPrompt(text + kIndicateSuffix);
  view.PickPending = true;
  view.PickLeftButton = false;
  const bool left = window.AwaitClick() && view.PickLeftButton;
  view.PickPending = false;
  window.SetPrompt(before);
  return left;
}

bool PickEntity(Drawing& drawing, WindowSeam& window, int& slot) {
  WindowView& view = window.View();
  view.PickFilter = 0;
  window.SetPointer(Pointer::CrossHair);
  view.PickPending = true;
  view.PickLeftButton = false;
  const bool left = window.AwaitClick() && view.PickLeftButton;
  view.PickPending = false;
  window.SetPointer(Pointer::CrossHair);
  if (!left) return false;
  const int found = NearestEntity(drawing, view.PickX, view.PickY, view.PickFilter,
                                  drawing.State.PickAperture);
  if (found == 0) return false;
  slot = found;
  return true;
}

}  // namespace qbx::geometry
