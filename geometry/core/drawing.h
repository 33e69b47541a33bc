#pragma once
// Drawing the tables into a picture: every entity and tool motion as world
// strokes, clipped against the library's clip rectangle, handed to a
// DrawingTarget (the screen picture, a printer page, a recording).
//
// Arcs and circles go in one-degree chords; the number of chords comes from
// the sweep, at most one full turn, so an end angle of any size draws at
// most a circle. A record holding a value that is not finite draws nothing.
#include <functional>

#include "geometry/core/drawing_target.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

// The clip rectangle must be set (UpdateClipBounds) before drawing.

// Every used entity slot, then every used motion slot, in slot order; poll
// (when given) is called every 100 slots of each table.
void DrawAll(const Drawing& drawing, DrawingTarget& target, const std::function<void()>& poll = {});

// One entity in its own colour (a point by its X mark when inside the clip
// rectangle, a line, an arc or circle, a text with its + mark).
void DrawEntity(const Entity& entity, DrawingTarget& target);

// One tool motion in its own colour; rapids dashed. With showTool the tool
// circle of the diameter is drawn at the end when the last piece is at least
// partly visible.
void DrawMotion(const ToolMotion& motion, DrawingTarget& target, bool showTool, float toolDiameter);

// A circle of the diameter around (x, y) in 36 clipped chords; nothing for a
// diameter that counts as zero.
void DrawToolCircle(DrawingTarget& target, float x, float y, float diameter);

// The + mark of a text anchor: ScaleWidth / 180 wide, at least 0.005.
void DrawTextMark(DrawingTarget& target, float x, float y);

}  // namespace qbx::geometry
