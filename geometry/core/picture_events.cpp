#include "geometry/core/picture_events.h"

#include <cmath>

#include "geometry/core/helpers.h"
#include "geometry/core/view.h"
#include "platform/format/picture_format.h"
#include "shell/core/program_state.h"

namespace qbx::geometry {

EventOutcome MousePress(WindowState& state, MouseButton button, float x, float y) {
  EventOutcome out;
  if (state.ZoomMode) {
    state.ButtonHeld = true;
    state.RubberAnchorX = x;
    state.RubberAnchorY = y;
    state.RubberEndX = x + 1;
    state.RubberEndY = y + 1;
    return out;
  }
  // During a wait the right button only ends the wait, on its release.
  if (button == MouseButton::Right && !state.PickPending) out.showViewMenu = true;
  return out;
}

bool MouseMove(WindowState& state, float x, float y) {
  if (!InsideVisible(state, x, y)) return false;
  if (state.ButtonHeld &&
      (state.ZoomMode || state.RubberLine || state.RubberCircle)) {
    state.RubberEndX = x;
    state.RubberEndY = y;
    return true;
  }
  return false;
}

EventOutcome MouseRelease(WindowState& state, MouseButton button, float x, float y) {
  EventOutcome out;
  state.ButtonHeld = false;
  if (!InsideVisible(state, x, y)) return out;
  if (state.ZoomMode) {
    state.ZoomMode = false;
    out.restorePen = true;
    const float x2 = state.RubberEndX, y2 = state.RubberEndY;
    const float ax = state.RubberAnchorX, ay = state.RubberAnchorY;
    // A press and release without a move between them is no zoom.
    const bool moved = !(x2 == ax + 1 && y2 == ay + 1);
    if (moved && std::fabs(ax - x2) >= 0.001f && std::fabs(ay - y2) >= 0.001f) {
      state.ViewWindow.XMax = MaxOf(ax, x2);
      state.ViewWindow.XMin = MinOf(ax, x2);
      state.ViewWindow.YMax = MaxOf(ay, y2);
      state.ViewWindow.YMin = MinOf(ay, y2);
      out.zoomed = true;
    }
    // The release that ends a zoom does not also end a wait.
    return out;
  }
  if (state.RubberLine || state.RubberCircle) {
    state.RubberLine = false;
    state.RubberCircle = false;
    out.restorePen = true;
  }
  if (state.PickPending) {
    state.PickPending = false;
    state.PickLeftButton = button == MouseButton::Left;
    state.PickX = x;
    state.PickY = y;
    out.waitEnded = true;
  }
  return out;
}

EventOutcome KeyPress(WindowState& state, int key) {
  EventOutcome out;
  switch (key) {
    case 27:
      out.waitEnded = state.PickPending;
      state.PickLeftButton = false;
      state.PickPending = false;
      if (state.RubberLine || state.RubberCircle) {
        state.RubberLine = false;
        state.RubberCircle = false;
        out.restorePen = true;
      }
      break;
    case 'P': case 'p': state.PickFilter = 1; break;
    case 'L': case 'l': state.PickFilter = 2; break;
    case 'A': case 'a': case 'C': case 'c': state.PickFilter = 3; break;
    case 'T': case 't': state.PickFilter = 4; break;
    default: break;
  }
  return out;
}

std::string Readout(const WindowState& state, float x, float y, bool lathe, bool metric) {
  const char* pattern = metric ? "0.0#" : "0.0###";
  auto f = [&](float v) { return format::FormatNumber(v, pattern); };
  if (lathe) return "X" + f(y) + ",Z" + f(x);
  return "X" + f(x) + ",Y" + f(y) + shell::LineBreak + "Z" + f(state.ToolZ);
}

}  // namespace qbx::geometry
