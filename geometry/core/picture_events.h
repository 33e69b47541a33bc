#pragma once
// The picture's mouse and key events on the window state, without a window:
// the zoom rectangle, the rubber line and circle, the end of a click wait,
// the pick filter keys and the cursor readout.
#include <string>

#include "geometry/core/window_state.h"

namespace qbx::geometry {

enum class MouseButton { Left, Right, Middle };

// What the window must do after an event.
struct EventOutcome {
  bool zoomed = false;        // ViewWindow changed: fit and redraw
  bool showViewMenu = false;  // pop up the View menu at the mouse
  bool restorePen = false;    // overlay gone: crosshair and idle prompt back
  bool waitEnded = false;     // a pending click wait was ended
};

EventOutcome MousePress(WindowState& state, MouseButton button, float x, float y);
// Updates the rubber shapes' moving corner (positions outside the visible
// window are ignored). Returns whether the overlay changed.
bool MouseMove(WindowState& state, float x, float y);
EventOutcome MouseRelease(WindowState& state, MouseButton button, float x, float y);
// Esc (key 27) or a filter letter; other keys change nothing.
EventOutcome KeyPress(WindowState& state, int key);

// The readout for the mouse at (x, y): "0.0#" metric, "0.0###" inch; lathe
// "X<y>,Z<x>", mill "X<x>,Y<y>" + line break + "Z<ToolZ>".
std::string Readout(const WindowState& state, float x, float y, bool lathe, bool metric);

}  // namespace qbx::geometry
