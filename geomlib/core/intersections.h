#pragma once
// Intersections of lines and circles. Each routine writes the shared
// intersection result of the library state and returns a status:
// 0 found, 1 bad input, 2 same centre or coincident line points,
// 3 no intersection, 4 parallel lines.
#include <cstdint>

namespace qbx::geomlib {

int16_t IntersectCC(float x1, float y1, float r1, float x2, float y2, float r2);
// Line through (x1, y1) and (x2, y2) against the circle.
int16_t IntersectLC(float x1, float y1, float x2, float y2, float cx, float cy, float r);
// Two endless lines; only P1 of the result is written.
int16_t IntersectLL(float ax1, float ay1, float ax2, float ay2, float bx1, float by1,
                    float bx2, float by2);

}  // namespace qbx::geomlib
