#pragma once
// The geometry window's own values, shared by every command of the window,
// and the drawing: both tables with that state. Program-wide values (units,
// lathe mode, depths, colours, pick aperture) stay in shell/core's program
// state. Lengths are in drawing units.
// Where the tool-path half of the window knows a value by another name, the
// comment gives that name.
#include <cstdint>
#include <string>

#include "geometry/core/records.h"

namespace qbx::geometry {

inline constexpr const char* kUntitledFileName = "UNTITLED.QBG";

// A world rectangle asked for; two spare values stay 0.
struct WorldWindow {
  float XMax = 0, XMin = 0, YMax = 0, YMin = 0;
  float Spare1 = 0, Spare2 = 0;
};

// The world rectangle the picture shows (Top > Bottom); the clip rectangle.
struct VisibleRect {
  float Left = 0, Right = 0, Top = 0, Bottom = 0;
};

struct WindowState {
  WorldWindow ViewWindow;      // ViewXMin.. : the window the picture is fitted to
  WorldWindow PreviousWindow;  // PrevView.. : the window before the last zoom
  VisibleRect VisibleWindow;   // ClipLeft.. : what the picture shows now
  float ScrollOriginX = 0;     // ScrollHomeLeft
  float ScrollOriginY = 0;     // ScrollHomeTop
  bool ScrollUpdating = false;  // ScrollSilent
  bool ZoomMode = false;
  bool ButtonHeld = false;  // DragActive
  bool RubberLine = false;    // RubberLineOn
  bool RubberCircle = false;  // RubberCircleOn
  float RubberAnchorX = 0, RubberAnchorY = 0;  // RubberX1, RubberY1
  float RubberEndX = 0, RubberEndY = 0;        // RubberX2, RubberY2
  float RubberRadius = 0;

  std::string CurrentFileName = kUntitledFileName;  // GeomFileName
  bool Modified = false;  // GeomModified
  // False while CurrentFileName is only a suggestion (after an import, or a
  // read that stopped at damage): Save then asks for the name first.
  bool FileNameConfirmed = true;
  int16_t LastEntitySlot = -1;

  bool PickPending = false;
  bool PickLeftButton = false;  // PickAccepted
  float PickX = 0, PickY = 0;
  int16_t PickFilter = 0;

  float LastDistance = 0;
  float LastAngle = 0;  // degrees
  float LastRadius = 0;

  float ToolX = 0, ToolY = 0, ToolZ = 0;
  float ToolDiameter = 0;  // ToolDia
  float ToolRadius = 0;    // ToolOffsetRadius: ToolDiameter / 2 + StockAllowance
  float StockAllowance = 0;
  float FeedRate = 0;
  int16_t MachiningMode = 1;  // MoveKind: 0 rapid, 1 linear
  // The lathe compensation chosen in the tool path settings (0 none, 1 OD,
  // 2 ID, 3 OD back turn, 4 ID back turn); setting 4 of a geometry file.
  // Not reset by ClearAll: it keeps
  // its last state, except that reading a whole geometry file takes the
  // file's value.
  int16_t LatheCompChoice = 0;

  int16_t EntityLayer = 0;  // NewEntityLayer
  int16_t MotionLayer = 0;  // 1 once the window has loaded
};

// The whole drawing: the two tables and the window's values.
struct Drawing {
  EntityTable Entities;
  MotionTable ToolMotions;
  WindowState State;
};

// The program's one drawing; it lives for the whole run.
Drawing& TheDrawing();

}  // namespace qbx::geometry
