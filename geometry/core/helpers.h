#pragma once
// Small services over the tables: the drawing's extents, the nearest free
// end for chaining, the unit-aware zero length, mirroring a point, the full
// circle test, and the two marks the printed drawing carries.
#include "geometry/core/drawing_target.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

// The box of every point, line end, full-circle box of an arc and tool-motion
// end (texts add nothing), grown by 5% of each axis's span on both sides.
// The box starts at the first point included. When nothing is included or
// the box has no width or no height (below 0.0001), the caller's four values
// stay as they were.
void ComputeExtents(const Drawing& drawing, float& maxX, float& maxY, float& minX, float& minY);

inline float MaxOf(float a, float b) { return a > b ? a : b; }
inline float MinOf(float a, float b) { return a < b ? a : b; }

// The slot of the line or arc (Mark below 100) with an end nearest to
// (x, y), nearer than 10000; ties keep the lower slot. -1 when none.
int NearestEndpointEntity(const Drawing& drawing, float x, float y);

// True when |v| counts as no length: below 0.001 inch or 0.0254 mm.
bool IsZeroLength(float v);

// Reflects (x, y) across the line through (lineX, lineY) at lineAngle
// (radians).
void MirrorPoint(float& x, float& y, float lineX, float lineY, float lineAngle);

// An arc whose start and end points coincide (within the program's zero).
bool IsFullCircle(const Entity& entity);

// An X of one sixtieth of the target's width centred on (x, y); the current
// position is left at (x, y).
void PrintPointMark(DrawingTarget& target, float x, float y);
// A circle of the diameter around (x, y) in 36 ten-degree chords, each
// clipped against the library's clip rectangle; drawn whatever the diameter
// (0 gives 36 chords of no length). The current position is left at (x, y).
void PrintToolCircle(DrawingTarget& target, float x, float y, float diameter);

}  // namespace qbx::geometry
