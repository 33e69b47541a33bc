#pragma once
// Clearing a convex polygon pocket at one depth: the polygon is offset inward
// by the tool radius plus stock, then again by the stepover per ring, edges
// that vanish merging their neighbours' corners, until no inside is left. All
// ring corners form one path, run from the outside in or from the centre out.
#include <cstdint>
#include <optional>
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

// A ring after the first: how far inside the ring before it lies, and how
// far from both rings' paths the material between them reaches at the
// ring's corners (a tool of radius r clears it while reach <= r).
struct PocketRing {
  double gap = 0;
  double reach = 0;
};

// The path's points in cutting order from the outside in (clean-up outline,
// rings, final point), or a status other than 0 when there is no path; and
// the rings after the first, the thin last ring included.
struct PocketPath {
  int32_t status = 0;
  std::vector<PocketPoint> points;
  std::vector<PocketRing> rings;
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

// The smallest inside angle (radians) of a corner of any ring of the pocket:
// of the polygon offset inward by firstOffset (the tool radius plus the
// stock) and of every offset beyond it until it has no inside, where edges
// that vanish join their neighbours in sharper corners. A ring a gap g inside
// the one before leaves no material between them for a tool of radius r
// while g <= r (1 + sin(a / 2)) at each of its corners of angle a; so a step
// within that bound at this angle clears every ring. Nothing when
// ComputePocketPath refuses the polygon or the offset has no inside.
std::optional<double> SharpestRingCorner(const std::vector<PocketPoint>& vertices,
                                         double firstOffset);

// Reads pointCount vertices (x then y, each number followed by a comma) from
// points and writes the path through sink. Returns 0; 1 and 2 as above, 5 for
// more than 50 vertices, no point text or a bad value, 6, and 9 (write
// failure), each with the old file left as it was.
int32_t PolygonPocket(const PocketParams& params, int pointCount, const char* points,
                      ToolpathSink& sink);

}  // namespace qbx::geomlib
