#pragma once
// Clearing a convex polygon pocket at one depth: the polygon is offset inward
// by the tool radius plus stock, then again by the stepover per ring, edges
// that vanish merging their neighbours' corners, until no inside is left. All
// ring corners form one path, run from the outside in or from the centre out.
#include <cstdint>
#include <string_view>
#include <vector>

#include "geomlib/core/toolpath_sink.h"

namespace qbx::geomlib {

struct PocketParams {
  int direction = 1;  // 1: outermost ring first; other: from the centre out
  int procedure = 1;  // 1: pocket; other: clean-up (the outline itself first)
  float toolDiameter = 0;
  float stepover = 0;
  float stock = 0;  // material left inside the outline
  float zDepth = 0, zClear = 0;
  float feed = 0;  // written on every record
};

inline constexpr int kMostPocketVertices = 50;

struct PocketPoint {
  double x = 0, y = 0;
};

// The path's points in cutting order from the outside in (clean-up outline,
// rings, final point), or a status other than 0 when there is no path.
struct PocketPath {
  int32_t status = 0;
  std::vector<PocketPoint> points;
};

// Computes the path for the vertices (each turning the same way; three on one
// line count as a straight corner). Status 1: fewer than three vertices, or a
// polygon that is not convex; 2: the tool with its stock leaves no inside; 5:
// a value it cannot work with; 6: more points than the record budget allows.
//
// The last point is the mean of the vertices when it lies at least D/2 +
// stock inside every edge, else the mean of the innermost ring's corners.
// When the ring after the last one collapses while the last ring lies more
// than D/2 inside the offset at which the polygon collapses, one more ring is
// cut at the largest offset that leaves an inside, so no rib stays.
PocketPath ComputePocketPath(const PocketParams& params, const std::vector<PocketPoint>& vertices);

// Reads pointCount vertices (x then y, each number followed by a comma) from
// points and writes the path through sink. Returns 0; 1 and 2 as above, 5 for
// more than 50 vertices, no point text or a bad value, 6, and 9 (write
// failure), each with the old file left as it was.
int32_t PolygonPocket(const PocketParams& params, int pointCount, const char* points,
                      ToolpathSink& sink);

}  // namespace qbx::geomlib
