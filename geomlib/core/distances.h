#pragma once
// Distances between points, lines and circles.

namespace qbx::geomlib {

// Signed distance of (px, py) from the line (x1, y1)-(x2, y2): positive on the
// right of its direction, negative on the left.
float DistPtLine(float px, float py, float x1, float y1, float x2, float y2);
// Distance between two parallel lines, or kNotParallel.
float DistTwoLines(float ax1, float ay1, float ax2, float ay2, float bx1, float by1,
                   float bx2, float by2);
// Gap between two circles (negative when they overlap).
float DistTwoCircles(float x1, float y1, float r1, float x2, float y2, float r2);

}  // namespace qbx::geomlib
