#pragma once
// What the geometry window shows and how the user points at it: the world
// window the picture is fitted to, what is visible after scrolling, the zoom
// and rubber-band drags and the click a command waits for. The window owns
// it and commands reach it through WindowSeam::View(); none of it belongs to
// the drawing or its file. Lengths are in drawing units. Where the tool-path
// half of the window knows a value by another name, the comment gives it.
#include <cstdint>

namespace qbx::geometry {

enum class MouseButton { Left, Right, Middle };

// The click that ended a wait: the button released and the world point.
struct Click {
  float x = 0, y = 0;
  MouseButton button = MouseButton::Left;
};

// A world rectangle asked for; two spare values stay 0.
struct WorldWindow {
  float XMax = 0, XMin = 0, YMax = 0, YMin = 0;
  float Spare1 = 0, Spare2 = 0;
};

// The world rectangle the picture shows (Top > Bottom); the clip rectangle.
struct VisibleRect {
  float Left = 0, Right = 0, Top = 0, Bottom = 0;
};

struct WindowView {
  WorldWindow ViewWindow;      // ViewXMin.. : the window the picture is fitted to
  WorldWindow PreviousWindow;  // PrevView.. : the window before the last zoom
  VisibleRect VisibleWindow;   // ClipLeft.. : what the picture shows now
  float ScrollOriginX = 0;     // ScrollHomeLeft
  float ScrollOriginY = 0;     // ScrollHomeTop
  bool ScrollUpdating = false;  // ScrollSilent
  bool ZoomMode = false;
  bool ButtonHeld = false;    // DragActive
  bool RubberLine = false;    // RubberLineOn
  bool RubberCircle = false;  // RubberCircleOn
  float RubberAnchorX = 0, RubberAnchorY = 0;  // RubberX1, RubberY1
  float RubberEndX = 0, RubberEndY = 0;        // RubberX2, RubberY2
  float RubberRadius = 0;

  // A command waits for a click (the wait hands the click back).
  bool PickPending = false;
  // The entity kind a key typed during the wait limits the pick to (0 any).
  int16_t PickFilter = 0;
};

}  // namespace qbx::geometry
