#pragma once
// The picture's mouse and key events on the window's view, without a window:
// the zoom rectangle, the rubber line and circle, the end of a click wait,
// the pick filter keys and the cursor readout.
#include <optional>
#include <string>

#include "geometry/core/drawing_state.h"
#include "geometry/core/window_view.h"

namespace qbx::geometry {

// What the window must do after an event.
struct EventOutcome {
  bool zoomed = false;        // ViewWindow changed: fit and redraw
  bool showViewMenu = false;  // pop up the View menu at the mouse
  bool restorePen = false;    // overlay gone: crosshair and idle prompt back
  bool waitEnded = false;     // a pending click wait was ended
  std::optional<Click> click;  // the click that ended it (none for Esc)
};

EventOutcome MousePress(WindowView& view, MouseButton button, float x, float y);
// Updates the rubber shapes' moving corner (positions outside the visible
// window are ignored). Returns whether the overlay changed.
bool MouseMove(WindowView& view, float x, float y);
EventOutcome MouseRelease(WindowView& view, MouseButton button, float x, float y);
// Esc (key 27) or a filter letter; other keys change nothing.
EventOutcome KeyPress(WindowView& view, int key);

// The readout for the mouse at (x, y): "0.0#" metric, "0.0###" inch; lathe
// "X<y>,Z<x>", mill "X<x>,Y<y>" + line break + "Z<ToolZ>" of the drawing.
std::string Readout(const DrawingState& drawing, float x, float y, bool lathe, bool metric);

}  // namespace qbx::geometry
