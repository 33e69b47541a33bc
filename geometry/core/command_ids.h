#pragma once
// The geometry window's commands as typed ids, each with the control name of
// the menu entry that runs it ("mnulcoords"). The window's menus and toolbar
// carry the ids and the command groups register their functions by id;
// geom-script's "run NAME" finds a command by its name.
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "shell/core/command_ids.h"

namespace qbx::geometry {

// Every command of the window, group by group as the window registers them.
enum class GeometryCommand {
  // File
  NewDrawing, OpenDrawing, SaveDrawing, SaveDrawingAs, Exit, ImportDxf, TextEngraving, Print,
  PrintGdp, ExportDxf, RecentFile1, RecentFile2, RecentFile3, RecentFile4,
  // Points
  PointIntersection, PointCoordinates, PointEndOf, PointOnCircle, PointCursor, PointCenter,
  PointPolar, PointMidPoint,
  // Lines
  LineCoordinates, LineParallel, LineTangentToOne, LineHorizontal, LineVertical, LineTangentToTwo,
  LineCursor, LineExtendOneEnd,
  // Circles, text and boxes
  CircleCoordinates, CircleCenterTangent, CircleThreePoints, CircleOffset, CircleCenterPointRadius,
  CircleTangentToTwo, DrawText, DrawBox,
  // Tool paths
  GenerateNcCode, ToolPathSettings, DeleteAllMotion, DeleteLastMotion, DrillSelected, CutAll,
  ZAxis, StartPosition, CoordinateMove, CursorMoves, TangentToOne, TangentToTwo,
  // Modify
  DeleteAllGeometry, DeleteLastGeometry, EraseEntities, EditEntity, MoveEntities, RotateEntities,
  MirrorEntities, ScaleEntities, Color, TrimEntities,
  // Inquire
  Distance, Angle, ListEntity, Length, ListAll, Status,
};

// The View and Help entries, which the window runs itself: they stay live
// while a command runs or waits for a click.
enum class WindowCommand { Extents, Previous, Redraw, Zoom, Help, Tutorials };

// One row per id, in the order of the ids.
std::span<const shell::CommandName<GeometryCommand>> GeometryCommandNames();
std::span<const shell::CommandName<WindowCommand>> WindowCommandNames();

std::string_view ControlName(GeometryCommand id);
std::string_view ControlName(WindowCommand id);
// The id of a control name (compared exactly), or none.
std::optional<GeometryCommand> GeometryCommandNamed(std::string_view control);
// The entry n (1 to 4) of the recent drawings at the end of the File menu.
GeometryCommand RecentFileCommand(int n);

// Writes the control name (test messages).
std::ostream& operator<<(std::ostream& out, GeometryCommand id);
std::ostream& operator<<(std::ostream& out, WindowCommand id);

}  // namespace qbx::geometry
