#include "geomlib/core/spline_cut.h"

#include <cmath>
#include <optional>
#include <vector>

#include "geomlib/core/float_ops.h"
#include "geomlib/core/generator_status.h"
#include "geomlib/core/geometry.h"
#include "geomlib/core/library_state.h"
#include "geomlib/core/point_tokenizer.h"
#include "geomlib/core/spline_sample.h"
#include "platform/toolpath/toolpath_record.h"

namespace qbx::geomlib {

namespace {

bool Finite(float v) { return std::isfinite(v); }

// Direction of travel at each sample: the chord to the next sample, the last
// sample keeping the one before. The direction is the chord's own (a chord
// within 5e-05 of an axis is not turned onto it, which would move the offset
// point by up to r times 5e-05 over the chord length); a chord shorter than
// 5e-05 in both axes keeps the direction before it, samples ahead of the
// first usable chord take that chord's direction, and with none at all the
// fallback is used.
std::vector<Extended> TravelDirections(const std::vector<float>& xs, const std::vector<float>& ys,
                                       Extended fallback) {
  const std::size_t m = xs.size();
  std::vector<std::optional<Extended>> chord(m);
  for (std::size_t k = 0; k + 1 < m; ++k) {
    const Extended dx = static_cast<Extended>(xs[k + 1]) - xs[k];
    const Extended dy = static_cast<Extended>(ys[k + 1]) - ys[k];
    if (std::fabs(dx) < kZeroThreshold && std::fabs(dy) < kZeroThreshold) continue;
    chord[k] = std::atan2(dy, dx);
  }
  std::optional<Extended> firstUsable;
  for (const auto& c : chord) {
    if (c) {
      firstUsable = c;
      break;
    }
  }
  std::vector<Extended> dir(m);
  Extended current = firstUsable ? *firstUsable : fallback;
  for (std::size_t k = 0; k < m; ++k) {
    if (chord[k]) current = *chord[k];
    dir[k] = current;
  }
  return dir;
}

}  // namespace

int32_t CutSpline(const SplineCutParams& params, int pointCount, const char* points,
                  ToolpathSink& sink) {
  if (pointCount > kMostSplinePoints) return kSplineTooManyPoints;
  const int n = pointCount > 0 ? pointCount : 0;

  PointTokenizer tokens(points != nullptr ? points : "");
  std::vector<float> xs(n), ys(n), ts(n);
  bool finitePoints = true;
  for (int i = 0; i < n; ++i) {
    xs[i] = tokens.Next();
    ys[i] = tokens.Next();
    finitePoints = finitePoints && Finite(xs[i]) && Finite(ys[i]);
  }
  // Chord-length parameters; successive points must differ.
  Extended t = 0;
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      const Extended dx = static_cast<Extended>(xs[i]) - xs[i - 1];
      const Extended dy = static_cast<Extended>(ys[i]) - ys[i - 1];
      if (std::fabs(dx) < kZeroThreshold && std::fabs(dy) < kZeroThreshold) return kSplineBadPoint;
      t += std::hypot(dx, dy);
    }
    ts[i] = Store(t);
  }

  if (!finitePoints || !Finite(params.tolerance) || params.tolerance <= 0 ||
      !Finite(params.zDepth) || !Finite(params.feed) || !Finite(params.toolDiameter)) {
    return kSplineFitFailed;
  }
  State().curveTolerance = params.tolerance;
  if (n < 2) return kSplineFitFailed;

  const float tolerance = State().curveTolerance;
  const auto sx = SplineSample(xs, ts, tolerance);
  const auto sy = SplineSample(ys, ts, tolerance);
  if (!sx || !sy || sx->size() != sy->size() || sx->empty()) return kSplineFitFailed;
  const std::vector<float>& px = *sx;
  const std::vector<float>& py = *sy;

  const bool offset = params.side != 0 && !IsZero(params.toolDiameter);
  std::vector<float> outX = px, outY = py;
  if (offset) {
    const Extended r = static_cast<Extended>(params.toolDiameter) / 2;
    // b = +pi/2 (left) or -pi/2 (right) turns the direction q into the
    // normal (cos(q + b), sin(q + b)) = (-sin q, cos q) or (sin q, -cos q).
    const Extended toLeft = params.side == 1 ? 1 : -1;
    const Extended fallback = std::atan2(static_cast<Extended>(ys[n - 1]) - ys[0],
                                         static_cast<Extended>(xs[n - 1]) - xs[0]);
    const std::vector<Extended> dir = TravelDirections(px, py, fallback);
    for (std::size_t k = 0; k < px.size(); ++k) {
      outX[k] = Store(px[k] - toLeft * r * std::sin(dir[k]));
      outY[k] = Store(py[k] + toLeft * r * std::cos(dir[k]));
      if (!Finite(outX[k]) || !Finite(outY[k])) return kSplineFitFailed;
    }
  }

  if (!sink.Open()) return kPathWriteFailed;
  for (std::size_t k = 0; k < outX.size(); ++k) {
    sink.Write(qbx::toolpath::kLinear, outX[k], outY[k], params.zDepth, params.feed);
  }
  return sink.Finish();
}

}  // namespace qbx::geomlib
