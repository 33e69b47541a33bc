/*
 * Turns mouse and key input into changes of the shared WindowView and reports in an EventOutcome
 * what is left for the window to do. A zoom runs through three handlers: the press sets the
 * anchor, moves drag the opposite corner while the button is held, and the release makes the two
 * corners the new ViewWindow. The zoom branch of the release returns before the pending wait is
 * looked at, so one release cannot serve both.
 */
#include "geometry/core/picture_events.h"

#include <cmath>

#include "geometry/core/helpers.h"
#include "geometry/core/picture_scale.h"
#include "platform/format/picture_format.h"
#include "shell/core/program_state.h"

namespace qbx::geometry {

EventOutcome MousePress(WindowView& view, MouseButton button, float x, float y) {
  EventOutcome out;
  if (view.ZoomMode) {
    view.ButtonHeld = true;
    view.RubberAnchorX = x;
    view.RubberAnchorY = y;
    // One unit off the anchor stands for "not dragged yet". MouseRelease tests for exactly this
    // offset, so the two places must change together.
    view.RubberEndX = x + 1;
    view.RubberEndY = y + 1;
    return out;
  }
  // During a wait the right button only ends the wait, on its release.
  if (button == MouseButton::Right && !view.PickPending) out.showViewMenu = true;
  return out;
}

bool MouseMove(WindowView& view, float x, float y) {
  if (!InsideVisible(view, x, y)) return false;
  if (view.ButtonHeld &&
      (view.ZoomMode || view.RubberLine || view.RubberCircle)) {
    view.RubberEndX = x;
    view.RubberEndY = y;
    return true;
  }
  return false;
}

EventOutcome MouseRelease(WindowView& view, MouseButton button, float x, float y) {
  EventOutcome out;
  // Cleared before the position test, so a release outside the visible window still stops the
  // dragging, while zoom mode and a pending wait stay on for the next press.
  view.ButtonHeld = false;
  if (!InsideVisible(view, x, y)) return out;
  if (view.ZoomMode) {
    view.ZoomMode = false;
    out.restorePen = true;
    const float x2 = view.RubberEndX, y2 = view.RubberEndY;
    const float ax = view.RubberAnchorX, ay = view.RubberAnchorY;
    // A press and release without a move between them is no zoom.
    const bool moved = !(x2 == ax + 1 && y2 == ay + 1);
    // A side shorter than 0.001 would give a window of almost no width or height. Zoom mode is
    // already off here, so such a drag ends the zoom and leaves the view alone.
    if (moved && std::fabs(ax - x2) >= 0.001f && std::fabs(ay - y2) >= 0.001f) {
      // The drag may run in any direction: from (5, 1) to (2, 8) gives X 2..5 and Y 1..8.
      view.ViewWindow.XMax = MaxOf(ax, x2);
      view.ViewWindow.XMin = MinOf(ax, x2);
      view.ViewWindow.YMax = MaxOf(ay, y2);
      view.ViewWindow.YMin = MinOf(ay, y2);
      out.zoomed = true;
    }
    // The release that ends a zoom does not also end a wait.
    return out;
  }
  if (view.RubberLine || view.RubberCircle) {
    view.RubberLine = false;
    view.RubberCircle = false;
    out.restorePen = true;
  }
  if (view.PickPending) {
    view.PickPending = false;
    out.waitEnded = true;
    out.click = Click{x, y, button};
  }
  return out;
}

EventOutcome KeyPress(WindowView& view, int key) {
  EventOutcome out;
  switch (key) {
    case 27:
      // Must be read before the next line clears the flag.
      out.waitEnded = view.PickPending;
      view.PickPending = false;
      if (view.RubberLine || view.RubberCircle) {
        view.RubberLine = false;
        view.RubberCircle = false;
        out.restorePen = true;
      }
      break;
    case 'P': case 'p': view.PickFilter = 1; break;
    case 'L': case 'l': view.PickFilter = 2; break;
    case 'A': case 'a': case 'C': case 'c': view.PickFilter = 3; break;
    case 'T': case 't': view.PickFilter = 4; break;
    default: break;
  }
  return out;
}

std::string Readout(const DrawingState& drawing, float x, float y, bool lathe, bool metric) {
  const char* pattern = metric ? "0.0#" : "0.0###";
  auto f = [&](float v) { return format::FormatNumber(v, pattern); };
  // The lathe's Z runs along the picture's horizontal axis and its X along the vertical one, so
  // the coordinates swap.
  if (lathe) return "X" + f(y) + ",Z" + f(x);
  return "X" + f(x) + ",Y" + f(y) + shell::LineBreak + "Z" + f(drawing.ToolZ);
}

}  // namespace qbx::geometry
