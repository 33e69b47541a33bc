/*
 * Turns a wait for a click into a point or an entity slot. The public waits all go through
 * AwaitLeftClick, which drops the clicks of other buttons, so a caller cannot tell Esc from a
 * wrong button; for an entity pick, a miss looks the same too.
 */
#include "geometry/core/waits.h"

#include "geometry/core/pick.h"

namespace qbx::geometry {

namespace {

// One wait with the view's PickPending set; its left click, or nothing.
std::optional<Click> AwaitLeftClick(WindowSeam& window) {
  WindowView& view = window.View();
  view.PickPending = true;
  std::optional<Click> click = window.AwaitClick();
  // Cleared here as well, however the wait ended.
  view.PickPending = false;
  if (click && click->button != MouseButton::Left) click.reset();
  return click;
}

}  // namespace

std::optional<Click> IndicatePoint(WindowSeam& window, const std::string& text) {
  const std::string before = window.CurrentPrompt();
  window.SetPrompt(text + kIndicateSuffix);
  const std::optional<Click> click = AwaitLeftClick(window);
  window.SetPrompt(before);
  return click;
}

std::optional<EntityPick> PickEntityAt(Drawing& drawing, WindowSeam& window) {
  WindowView& view = window.View();
  // Cleared before the wait and read after it, so a key typed meanwhile can still set it through
  // the view.
  view.PickFilter = 0;
  window.SetPointer(Pointer::CrossHair);
  const std::optional<Click> click = AwaitLeftClick(window);
  window.SetPointer(Pointer::CrossHair);
  if (!click) return std::nullopt;
  const int found =
      NearestEntity(drawing, click->x, click->y, view.PickFilter, drawing.State.PickAperture);
  if (found == 0) return std::nullopt;
  return EntityPick{found, *click};
}

bool PickEntity(Drawing& drawing, WindowSeam& window, int& slot) {
  const std::optional<EntityPick> pick = PickEntityAt(drawing, window);
  if (!pick) return false;
  slot = pick->slot;
  return true;
}

}  // namespace qbx::geometry
