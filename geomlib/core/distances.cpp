#include "geomlib/core/distances.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "geomlib/core/float_ops.h"
#include "geomlib/core/geometry.h"
#include "geomlib/core/intersections.h"
#include "geomlib/core/library_state.h"

namespace qbx::geomlib {

namespace {

// Stores a distance of finite points. Points near the ends of the float range
// can lie farther apart than any stored value; such a distance is held at the
// largest value instead of becoming infinite.
float StoreDistance(Extended v) {
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return Store(v);
}

}  // namespace

float DistPtLine(float px, float py, float x1, float y1, float x2, float y2) {
  const Extended dx = static_cast<Extended>(x2) - x1;
  const Extended dy = static_cast<Extended>(y2) - y1;
  if (IsZero(Store(dx)) && IsZero(Store(dy))) return Distance(px, py, x1, y1);
  const Extended length = std::sqrt(dx * dx + dy * dy);
  const Extended cross = dy * px - dx * py + static_cast<Extended>(x2) * y1 -
                         static_cast<Extended>(x1) * y2;
  return StoreDistance(cross / length);
}

float DistTwoLines(float ax1, float ay1, float ax2, float ay2, float bx1, float by1,
                   float bx2, float by2) {
  for (const float v : {ax1, ay1, ax2, ay2, bx1, by1, bx2, by2}) {
    if (!std::isfinite(v)) return kNotParallel;  // no direction to compare
  }
  const float angleA = LineAngle(Store(static_cast<Extended>(ax2) - ax1),
                                 Store(static_cast<Extended>(ay2) - ay1));
  const float angleB = LineAngle(Store(static_cast<Extended>(bx2) - bx1),
                                 Store(static_cast<Extended>(by2) - by1));
  // A line without a direction is parallel to nothing.
  if (angleA == kNoAngle || angleB == kNoAngle) return kNotParallel;
  auto reduce = [](float a) -> float {
    return a >= kPi ? Store(static_cast<Extended>(a) - kPi) : a;
  };
  const float a = reduce(angleA);
  const float b = reduce(angleB);
  // Directions are compared modulo pi: one just below pi and one just above 0
  // belong to parallel lines too.
  const Extended difference = std::fabs(static_cast<Extended>(a) - b);
  if (!IsZero(Store(difference)) && !IsZero(Store(difference - kPi))) return kNotParallel;

  const Extended perpendicular = static_cast<Extended>(a) + kHalfPi;
  const float px = Store(ax1 + std::cos(perpendicular));
  const float py = Store(ay1 + std::sin(perpendicular));
  if (IntersectLL(ax1, ay1, px, py, bx1, by1, bx2, by2) != 0) return kNotParallel;
  const auto& hit = State().intersection;
  return Distance(ax1, ay1, hit.x1, hit.y1);
}

float DistTwoCircles(float x1, float y1, float r1, float x2, float y2, float r2) {
  const Extended dx = static_cast<Extended>(x2) - x1;
  const Extended dy = static_cast<Extended>(y2) - y1;
  const Extended d = std::sqrt(dx * dx + dy * dy);
  if (d >= r2 && d >= r1) return StoreDistance(d - r1 - r2);
  // A centre inside the other circle: the gap is measured from the larger
  // circle inwards. When both centres lie inside both circles, the larger
  // radius decides which circle is the outer one (taking circle 2 as outer
  // there would overstate the gap by twice the centre distance).
  if (d >= r2 || r1 > r2) return StoreDistance(r1 - (d + r2));
  return StoreDistance(r2 - (d + r1));
}

}  // namespace qbx::geomlib
