/*
 * Shifts circles and lines in place, using a side point only to choose the direction.
 */
#include "geometry/core/offsets.h"

#include <cmath>

#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"

namespace qbx::geometry {

void OffsetCircle(float& cx, float& cy, float& r, float distance, float px, float py) {
  const float d = std::fabs(shell::PointDistance(cx, cy, px, py));
  // A point exactly on the circle shrinks it: with r = 5 and distance 2, a point 6 away gives 7,
  // one 5 away gives 3.
  if (d > r) r = r + distance;
  else r = r - distance;
}

void OffsetLine(float& x1, float& y1, float& x2, float& y2, float distance, float px, float py) {
  constexpr float kPi = 3.1415927f;
  // Strictly above the 32-bit pi: a line pointing exactly at pi keeps its
  // ends, as the tangent constructions expect.
  if (shell::DirectionAngle(x2 - x1, y2 - y1) > kPi) {
    shell::SwapValues(x1, x2);
    shell::SwapValues(y1, y2);
  }
  const float s = shell::lib::Dist_Pt_Line(px, py, x1, y1, x2, y2);
  const float magnitude = std::fabs(distance);
  const float o = s > 0 ? magnitude : (s < 0 ? -magnitude : 0.0f);
  // A quarter turn back from the line's direction: for (0, 0) to (4, 0), o = 1 moves both ends to
  // y = -1.
  const double a = static_cast<double>(shell::DirectionAngle(x2 - x1, y2 - y1)) - 1.570796327;
  const double dx = o * std::cos(a);
  const double dy = o * std::sin(a);
  x1 = static_cast<float>(x1 + dx);
  y1 = static_cast<float>(y1 + dy);
  x2 = static_cast<float>(x2 + dx);
  y2 = static_cast<float>(y2 + dy);
}

}  // namespace qbx::geometry
