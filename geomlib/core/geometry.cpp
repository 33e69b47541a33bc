#include "geomlib/core/geometry.h"

#include <charconv>
#include <cmath>

#include "geomlib/core/float_ops.h"

namespace qbx::geomlib {

namespace {

constexpr Extended kMinSquaredDistance = 1e-6L;

bool IsZeroExt(Extended x) { return std::fabs(x) < static_cast<Extended>(kZeroThreshold); }

int SignExt(Extended x) {
  if (x == 0 || std::isnan(x)) return 0;
  return x > 0 ? 1 : -1;
}

bool AllFinite(std::initializer_list<float> values) {
  for (const float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

bool IsZero(float x) { return IsZeroExt(x); }

int Sign(float x) { return SignExt(x); }

float Distance(float x1, float y1, float x2, float y2) {
  const Extended dx = static_cast<Extended>(x2) - x1;
  const Extended dy = static_cast<Extended>(y2) - y1;
  const Extended squared = dx * dx + dy * dy;
  if (squared <= kMinSquaredDistance) return 0.0f;
  return Store(std::sqrt(squared));
}

float Power(float base, float exponent) {
  if (IsZero(base)) return 0.0f;
  if (IsZero(exponent)) return 1.0f;
  if (IsZeroExt(static_cast<Extended>(exponent) - 1)) return base;
  return Store(std::exp(static_cast<Extended>(exponent) * std::log(static_cast<Extended>(base))));
}

void RotateAbout(float& x, float& y, float cx, float cy, float angle) {
  const Extended c = std::cos(static_cast<Extended>(angle));
  const Extended s = std::sin(static_cast<Extended>(angle));
  const Extended dx = static_cast<Extended>(x) - cx;
  const Extended dy = static_cast<Extended>(y) - cy;
  x = Store(cx + dx * c - dy * s);
  y = Store(cy + dy * c + dx * s);
}

void SwapFloats(float& a, float& b) {
  const float t = a;
  a = b;
  b = t;
}

void MidPoint(float& mx, float& my, float x1, float y1, float x2, float y2) {
  mx = Store(x1 + (static_cast<Extended>(x2) - x1) / 2);
  my = Store(y1 + (static_cast<Extended>(y2) - y1) / 2);
}

float LineAngle(float dx, float dy) {
  const bool zx = IsZero(dx);
  const bool zy = IsZero(dy);
  if (zx && zy) return kNoAngle;
  if (zx) {
    if (std::isnan(dy)) return kNoAngle;
    return dy > 0 ? kHalfPi : kThreeHalfPi;
  }
  if (zy) {
    if (std::isnan(dx)) return kNoAngle;
    return dx > 0 ? 0.0f : kPi;
  }
  Extended a = std::atan(static_cast<Extended>(dy) / dx);
  if (dx < 0) {
    a += kPi;
  } else if (dx > 0 && dy < 0) {
    a += kTwoPi;
  }
  // Undefined directions (NaN, or both components infinite) have no angle.
  if (!std::isfinite(a)) return kNoAngle;
  return Store(a);
}

float MinValue(float a, float b) { return a < b ? a : b; }

float MaxValue(float a, float b) { return a > b ? a : b; }

int Quadrant(float angle) {
  Extended a = angle;
  if (a > kTwoPi || IsZeroExt(a - kTwoPi)) a -= kTwoPi;
  // An angle a hair below 2pi (or below 0) is the angle 0, not "no quadrant".
  if (a < 0 && IsZeroExt(a)) a = 0;
  const float stored = Store(a);
  if (stored >= 0 && stored < kHalfPi) return 1;
  if (stored >= kHalfPi && stored < kPi) return 2;
  if (stored >= kPi && stored < kThreeHalfPi) return 3;
  if (stored >= kThreeHalfPi && stored < kTwoPi) return 4;
  return 0;
}

std::string IntegerText(int64_t n) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  return std::string(buffer, result.ptr);
}

Circle3ptResult Circle3pt(float x1, float y1, float x2, float y2, float x3, float y3) {
  Circle3ptResult out;
  if (!AllFinite({x1, y1, x2, y2, x3, y3})) {
    out.status = 1;
    return out;
  }
  auto closeX = [](float a, float b) { return IsZeroExt(static_cast<Extended>(a) - b); };
  if (closeX(x1, x2) && closeX(x1, x3) && closeX(x2, x3)) {
    out.status = 1;  // all on one vertical line
    return out;
  }
  // Bring a point whose X differs from both others into the first place, so that
  // both slopes below are defined. The reordering is bounded: when no such point
  // exists (X values that are only pairwise close, a chain), it gives up and the
  // centre comes from the determinant form instead.
  bool ordered = false;
  for (int step = 0; step < 4; ++step) {
    if (!closeX(x2, x1) && !closeX(x3, x1)) {
      ordered = true;
      break;
    }
    if (closeX(x2, x1)) {
      SwapFloats(x1, x3);
      SwapFloats(y1, y3);
    }
    if (closeX(x3, x1)) {
      SwapFloats(x2, x3);
      SwapFloats(y2, y3);
    }
  }
  if (!ordered && !closeX(x2, x1) && !closeX(x3, x1)) ordered = true;

  const Extended bx = static_cast<Extended>(x2) - x1;
  const Extended by = static_cast<Extended>(y2) - y1;
  const Extended cx = static_cast<Extended>(x3) - x1;
  const Extended cy = static_cast<Extended>(y3) - y1;
  const Extended cross = cy * bx - cx * by;
  if (IsZero(Store(cross))) {
    out.status = 1;  // collinear
    return out;
  }

  Extended centerX = 0;
  Extended centerY = 0;
  if (ordered) {
    const Extended f3 = (cx * (static_cast<Extended>(x3) + x1) +
                         cy * (static_cast<Extended>(y3) + y1)) / (2 * cx);
    const Extended k3 = cy / cx;
    const Extended f2 = (bx * (static_cast<Extended>(x2) + x1) +
                         by * (static_cast<Extended>(y2) + y1)) / (2 * bx);
    const Extended k2 = by / bx;
    centerY = (f3 - f2) / (k3 - k2);
    centerX = f3 - k3 * centerY;
  } else {
    // Circumcentre relative to the first point; the divisor is twice the cross
    // product, which is known not to be zero here.
    const Extended b2 = bx * bx + by * by;
    const Extended c2 = cx * cx + cy * cy;
    const Extended d = 2 * cross;
    centerX = x1 + (b2 * cy - c2 * by) / d;
    centerY = y1 + (c2 * bx - b2 * cx) / d;
  }
  const float storedX = Store(centerX);
  const float storedY = Store(centerY);
  const Extended rx = static_cast<Extended>(x3) - storedX;
  const Extended ry = static_cast<Extended>(y3) - storedY;
  const float radius = Store(std::sqrt(rx * rx + ry * ry));
  if (!std::isfinite(storedX) || !std::isfinite(storedY) || !std::isfinite(radius)) {
    out.status = 1;  // beyond the range of a stored value
    return out;
  }
  out.centerX = storedX;
  out.centerY = storedY;
  out.radius = radius;
  out.status = 0;
  return out;
}

OrientResult Orient(float x1, float y1, float x2, float y2, float x3, float y3) {
  OrientResult out;
  if (!AllFinite({x1, y1, x2, y2, x3, y3})) return out;
  const Extended cross = (static_cast<Extended>(x2) - x1) * (static_cast<Extended>(y3) - y2) -
                         (static_cast<Extended>(y2) - y1) * (static_cast<Extended>(x3) - x2);
  out.turn = SignExt(cross);
  out.angle = 0.0f;
  if (out.turn == 0) return out;

  Extended a = Distance(x1, y1, x3, y3);
  Extended b = Distance(x1, y1, x2, y2);
  Extended c = Distance(x2, y2, x3, y3);
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) {
    // Points so far apart that a side does not fit a stored value: the sides
    // are kept unrounded, or the cosine below would be inf/inf (NaN).
    auto side = [](float px, float py, float qx, float qy) {
      const Extended dx = static_cast<Extended>(qx) - px;
      const Extended dy = static_cast<Extended>(qy) - py;
      const Extended squared = dx * dx + dy * dy;
      return squared <= kMinSquaredDistance ? Extended{0} : std::sqrt(squared);
    };
    a = side(x1, y1, x3, y3);
    b = side(x1, y1, x2, y2);
    c = side(x2, y2, x3, y3);
  }
  if (IsZero(Store(2 * b * c))) return out;
  Extended cosine = (b * b + c * c - a * a) / (2 * b * c);
  if (cosine > 1) cosine = 1;
  if (cosine < -1) cosine = -1;
  if (IsZero(Store(cosine))) {
    out.angle = kHalfPi;
    return out;
  }
  Extended angle = std::atan(std::sqrt(1 - cosine * cosine) / cosine);
  if (cosine < 0) angle += kPi;
  out.angle = Store(angle);
  return out;
}

void ArcRect(float& xMin, float& yMin, float& xMax, float& yMax, float centerX, float centerY,
             float radius, float startAngle, float endAngle) {
  if (!AllFinite({centerX, centerY, radius, startAngle, endAngle})) return;
  const int qs = Quadrant(startAngle);
  const int qe = Quadrant(endAngle);
  if (qs == 0 || qe == 0) return;

  const float sx = Store(centerX + radius * std::cos(static_cast<Extended>(startAngle)));
  const float sy = Store(centerY + radius * std::sin(static_cast<Extended>(startAngle)));
  const float ex = Store(centerX + radius * std::cos(static_cast<Extended>(endAngle)));
  const float ey = Store(centerY + radius * std::sin(static_cast<Extended>(endAngle)));
  const float right = Store(static_cast<Extended>(centerX) + radius);
  const float top = Store(static_cast<Extended>(centerY) + radius);
  const float left = Store(static_cast<Extended>(centerX) - radius);
  const float bottom = Store(static_cast<Extended>(centerY) - radius);
  // A box beyond the range of stored values cannot be given: the outputs stay
  // as they were, as for an angle without a quadrant.
  if (!AllFinite({sx, sy, ex, ey, right, top, left, bottom})) return;

  if (qs == qe) {
    // Within one quadrant X falls with the angle in quadrants 1 and 2 and rises
    // in 3 and 4; an end that lies "behind" the start means the arc goes round.
    const bool shortArc = (qs <= 2) ? (sx > ex) : (ex > sx);
    if (!shortArc) {
      xMin = left;
      yMin = bottom;
      xMax = right;
      yMax = top;
      return;
    }
  }
  float lowX = MinValue(sx, ex);
  float lowY = MinValue(sy, ey);
  float highX = MaxValue(sx, ex);
  float highY = MaxValue(sy, ey);
  // Walk counter-clockwise from the start quadrant to the end quadrant; leaving
  // quadrant q passes the axis angle q * pi/2.
  for (int q = qs; q != qe; q = q % 4 + 1) {
    switch (q) {
      case 1: highY = top; break;
      case 2: lowX = left; break;
      case 3: lowY = bottom; break;
      default: highX = right; break;
    }
  }
  xMin = lowX;
  yMin = lowY;
  xMax = highX;
  yMax = highY;
}

}  // namespace qbx::geomlib
