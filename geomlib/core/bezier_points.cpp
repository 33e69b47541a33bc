#include "geomlib/core/bezier_points.h"

#include "geomlib/core/curve_math.h"
#include "geomlib/core/float_ops.h"
#include "geomlib/core/geometry.h"

namespace qbx::geomlib {

std::vector<CurvePoint> BezierPoints(std::span<const CurvePoint> control, int pointCount) {
  std::vector<CurvePoint> out;
  const int n = static_cast<int>(control.size());
  if (n < kFewestBezierControls || n > kMostBezierControls) return out;
  if (pointCount < 1 || pointCount > kMostCurvePoints) return out;

  const int degree = n - 1;
  const std::vector<double> c = Binomials(degree);
  const float step = Reciprocal(static_cast<float>(pointCount - 1));
  out.reserve(static_cast<std::size_t>(pointCount));
  for (int i = 0; i < pointCount; ++i) {
    // The last parameter is exactly 1, so the curve ends on the last control point.
    const float t = i == pointCount - 1 && pointCount > 1 ? 1.0f : Store(static_cast<Extended>(i) * step);
    Extended sx = 0;
    Extended sy = 0;
    Extended scale = 0;
    if (t > 0.5f) {
      // t^d times a Horner sum in (1 - t) / t, from the first control point.
      const Extended u = (1.0L - t) / t;
      sx = c[0] * static_cast<Extended>(control[0].x);
      sy = c[0] * static_cast<Extended>(control[0].y);
      for (int k = 1; k <= degree; ++k) {
        sx = sx * u + c[k] * static_cast<Extended>(control[k].x);
        sy = sy * u + c[k] * static_cast<Extended>(control[k].y);
      }
      scale = Power(t, static_cast<float>(degree));
    } else {
      // (1 - t)^d times a Horner sum in t / (1 - t), from the last control point.
      const Extended v = t / (1.0L - t);
      sx = c[degree] * static_cast<Extended>(control[degree].x);
      sy = c[degree] * static_cast<Extended>(control[degree].y);
      for (int k = degree - 1; k >= 0; --k) {
        sx = sx * v + c[k] * static_cast<Extended>(control[k].x);
        sy = sy * v + c[k] * static_cast<Extended>(control[k].y);
      }
      scale = Power(Store(1.0L - t), static_cast<float>(degree));
    }
    out.push_back({Store(scale * sx), Store(scale * sy)});
  }
  return out;
}

}  // namespace qbx::geomlib
