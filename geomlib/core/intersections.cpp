/*
 * Intersects circles and lines in Extended arithmetic, rounding to float only when a point is
 * stored. Both circle routines clear the tangent flag, check the input and find the point of the
 * chord line nearest a centre, then report nothing, one touching point or two points either side
 * of it. Results go to the shared library state, so they count only after status 0 and until the
 * next call; a failing call leaves earlier coordinates there. A touching result does not write the
 * second point, and IntersectLL does not change the tangent flag.
 */
#include "geomlib/core/intersections.h"

#include <cmath>
#include <initializer_list>

#include "geomlib/core/float_ops.h"
#include "geomlib/core/geometry.h"
#include "geomlib/core/library_state.h"

namespace qbx::geomlib {

namespace {

constexpr int16_t kFound = 0;
constexpr int16_t kBadInput = 1;
constexpr int16_t kSameCentre = 2;
constexpr int16_t kNoIntersection = 3;
constexpr int16_t kParallel = 4;

constexpr Extended kLineTolerance = 1e-7L;

bool AllFinite(std::initializer_list<float> values) {
  for (const float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

bool IsZeroExt(Extended x) { return std::fabs(x) < static_cast<Extended>(kZeroThreshold); }

// Rounds a point to stored values; false when it leaves the float range.
bool StorePoint(Extended x, Extended y, float& sx, float& sy) {
  sx = Store(x);
  sy = Store(y);
  return std::isfinite(sx) && std::isfinite(sy);
}

// Stores both points of a crossing into the result, or nothing when either
// does not fit a float.
int16_t StoreCrossing(IntersectionResult& result, Extended ax, Extended ay, Extended bx,
                      Extended by) {
  float px1, py1, px2, py2;
  if (!StorePoint(ax, ay, px1, py1) || !StorePoint(bx, by, px2, py2)) return kBadInput;
  result.x1 = px1;
  result.y1 = py1;
  result.x2 = px2;
  result.y2 = py2;
  return kFound;
}

}  // namespace

int16_t IntersectCC(float x1, float y1, float r1, float x2, float y2, float r2) {
  auto& result = State().intersection;
  result.tangent = false;
  const Extended tolerance = State().tangencyTolerance;
  // NaN has to be caught here: it compares false with everything, so the radius test below would
  // let it through.
  if (!AllFinite({x1, y1, r1, x2, y2, r2}) || !std::isfinite(tolerance)) return kBadInput;
  if (r1 <= 0 || r2 <= 0) return kBadInput;

  const Extended dx = static_cast<Extended>(x2) - x1;
  const Extended dy = static_cast<Extended>(y2) - y1;
  const Extended d = std::sqrt(dx * dx + dy * dy);
  if (!(d > 0)) return kSameCentre;

  const Extended rr1 = static_cast<Extended>(r1) * r1;
  const Extended rr2 = static_cast<Extended>(r2) * r2;
  // Distance from centre 1 to the common chord, and how far it lies outside circle 1.
  const Extended h = (d + (rr1 - rr2) / d) / 2;
  // h is negative when the chord lies behind centre 1, hence the absolute value. One test covers
  // circles that are apart and nested: radii 5 and 2 at distance 1 give h = 11 and g = 6.
  const Extended g = std::fabs(h) - r1;
  if (g > tolerance) return kNoIntersection;

  const Extended fx = x1 + dx * h / d;
  const Extended fy = y1 + dy * h / d;
  if (g <= -tolerance) {
    Extended under = rr1 - h * h;
    if (under < 0) under = 0;
    const Extended m = std::sqrt(under) / d;
    // Steps half a chord to each side, at right angles to the centre line. Radii 5 at (0, 0) and
    // (6, 0) give h = 3 and m = 4/6, so P1 is (3, -4) and P2 is (3, 4); swapping the circles swaps
    // the points.
    return StoreCrossing(result, fx + m * dy, fy - m * dx, fx - m * dy, fy + m * dx);
  }
  float px, py;
  if (!StorePoint(fx, fy, px, py)) return kBadInput;
  result.x1 = px;
  result.y1 = py;
  result.tangent = true;
  return kFound;
}

int16_t IntersectLC(float x1, float y1, float x2, float y2, float cx, float cy, float r) {
  auto& result = State().intersection;
  result.tangent = false;
  const Extended tolerance = State().tangencyTolerance;
  if (!AllFinite({x1, y1, x2, y2, cx, cy, r}) || !std::isfinite(tolerance)) return kBadInput;
  if (r <= 0) return kBadInput;

  const Extended dx = static_cast<Extended>(x1) - x2;
  const Extended dy = static_cast<Extended>(y1) - y2;
  const bool vertical = IsZeroExt(dx);
  const bool horizontal = IsZeroExt(dy);
  if (vertical && horizontal) return kSameCentre;

  // Foot of the perpendicular from the centre and its squared distance.
  Extended fx, fy, s;
  Extended slope = 0;
  if (vertical) {
    fx = x1;
    fy = cy;
    s = (static_cast<Extended>(x1) - cx) * (static_cast<Extended>(x1) - cx);
  } else if (horizontal) {
    fx = cx;
    fy = y1;
    s = (static_cast<Extended>(y1) - cy) * (static_cast<Extended>(y1) - cy);
  } else {
    // Meets the line with its perpendicular through the centre; neither divisor is near zero in
    // this branch. The line (0, 0)-(1, 1) with centre (2, 0) has slopes 1 and -1, b1 = 0 and b2 =
    // 2, giving foot (1, 1) and s = 2.
    slope = dy / dx;
    const Extended normal = -dx / dy;
    const Extended b1 = y1 - slope * x1;
    const Extended b2 = cy - normal * cx;
    fx = (b2 - b1) / (slope - normal);
    fy = (b2 * slope - b1 * normal) / (slope - normal);
    s = (fx - cx) * (fx - cx) + (fy - cy) * (fy - cy);
  }

  // Here the tolerance is compared with a squared length.
  const Extended q = static_cast<Extended>(r) * r - s;
  if (q < -tolerance) return kNoIntersection;
  // q is the square of half the chord, so at the initial tolerance of 5e-05 a half chord below
  // about 0.007 counts as touching.
  if (q < tolerance) {
    float px, py;
    if (!StorePoint(fx, fy, px, py)) return kBadInput;
    result.x1 = px;
    result.y1 = py;
    result.tangent = true;
    return kFound;
  }

  Extended ex, ey;
  if (vertical) {
    ex = 0;
    ey = std::sqrt(q);
  } else if (horizontal) {
    ex = std::sqrt(q);
    ey = 0;
  } else {
    ex = std::sqrt(q / (slope * slope + 1));
    ey = ex * slope;
  }
  // ex is never negative, so P1 takes the larger x, or the larger y on a vertical line, whichever
  // way the line was given.
  return StoreCrossing(result, fx + ex, fy + ey, fx - ex, fy - ey);
}

int16_t IntersectLL(float ax1, float ay1, float ax2, float ay2, float bx1, float by1,
                    float bx2, float by2) {
  if (!AllFinite({ax1, ay1, ax2, ay2, bx1, by1, bx2, by2})) return kBadInput;
  const Extended adx = static_cast<Extended>(ax2) - ax1;
  const Extended ady = static_cast<Extended>(ay2) - ay1;
  const Extended bdx = static_cast<Extended>(bx2) - bx1;
  const Extended bdy = static_cast<Extended>(by2) - by1;
  if (std::fabs(adx) < kLineTolerance && std::fabs(ady) < kLineTolerance) return kBadInput;
  if (std::fabs(bdx) < kLineTolerance && std::fabs(bdy) < kLineTolerance) return kBadInput;

  const Extended denom = bdx * ady - bdy * adx;
  if (std::fabs(denom) < kLineTolerance) return kParallel;
  // t is the position along line A and may fall outside 0 to 1. For (0, 0)-(2, 2) and (0, 2)-(2,
  // 0), denom is 8 and t is 4/8, giving (1, 1).
  const Extended t = (bdx * (static_cast<Extended>(by1) - ay1) -
                      bdy * (static_cast<Extended>(bx1) - ax1)) / denom;
  float px, py;
  // Lines so nearly parallel that they meet beyond the float range.
  if (!StorePoint(ax1 + t * adx, ay1 + t * ady, px, py)) return kParallel;
  auto& result = State().intersection;
  result.x1 = px;
  result.y1 = py;
  return kFound;
}

}  // namespace qbx::geomlib
