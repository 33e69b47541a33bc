/*
 * Checks written tool centres against the spline they were offset from and refuses a tool that
 * comes too close to it. The knots are read, the curve is sampled finely, and each centre is
 * measured against the stretch of curve around its own parameter. Centre k belongs to parameter
 * step * k, so knots, samples and step must all come from the same arguments. When a centre is too
 * near, a bisection shifts the centres to smaller radii in search of a diameter to suggest.
 */
#include "generators/core/spline_gouge.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "generators/core/tool_fit.h"
#include "geomlib/core/float_ops.h"
#include "geomlib/core/spline_sample.h"

namespace qbx::generators {

namespace {

// The curve is measured at this many points per sample step of the cut.
constexpr int kFinePerStep = 16;

// The three vectors run in parallel and t does not decrease; the sliding window in NearestCentre
// relies on that order.
struct Curve {
  std::vector<double> t, x, y;  // fine points along the curve
};

// c1, c2 and c3 act as the first, second and third derivatives at the start of the piece, hence
// the divisions by 2 and 6.
double Value(const geomlib::SplinePiece& p, double s) {
  const double c0 = static_cast<double>(p.c0), c1 = static_cast<double>(p.c1),
               c2 = static_cast<double>(p.c2), c3 = static_cast<double>(p.c3);
  return c0 + s * (c1 + s * (c2 / 2 + s * c3 / 6));
}

std::optional<Curve> FineCurve(const SplineKnots& k, double step) {
  const auto px = geomlib::SplinePieces(k.xs, k.ts);
  const auto py = geomlib::SplinePieces(k.ys, k.ts);
  if (!px || !py || !(step > 0)) return std::nullopt;
  const double fine = step / kFinePerStep;
  Curve c;
  for (std::size_t j = 0; j < px->size(); ++j) {
    const double h = static_cast<double>(k.ts[j + 1]) - k.ts[j];
    // Rounded up so the spacing never exceeds fine: h 0.1 with fine 0.03 gives 4 parts of 0.025.
    const int parts = std::max(1, static_cast<int>(std::ceil(h / fine)));
    // Later pieces skip i = 0, because the piece before has already stored the shared knot.
    for (int i = j == 0 ? 0 : 1; i <= parts; ++i) {
      const double s = h * i / parts;
      c.t.push_back(static_cast<double>(k.ts[j]) + s);
      c.x.push_back(Value((*px)[j], s));
      c.y.push_back(Value((*py)[j], s));
    }
  }
  return c;
}

// Needs i + 1 to be a valid index. Clamping u makes the nearer end count when the projection falls
// outside the segment, and a segment of no length is measured as its start point.
double SegmentDistance(const Curve& c, std::size_t i, double px, double py) {
  const double ax = c.x[i], ay = c.y[i], dx = c.x[i + 1] - ax, dy = c.y[i + 1] - ay;
  const double length2 = dx * dx + dy * dy;
  double u = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
  u = std::clamp(u, 0.0, 1.0);
  return std::hypot(px - ax - u * dx, py - ay - u * dy);
}

struct Nearest {
  double distance = 0;
  std::size_t index = 0;  // of the centre point
};

// The centre nearest the curve, each measured against the curve within a
// window of parameters around its own sample that moves forward with it.
Nearest NearestCentre(const Curve& c, std::span<const CentrePoint> centres, double step,
                      double radius) {
  // With radius 0.25 and step 0.01 the reach is 0.77, so centre 100, at t = 1, is measured from
  // about 0.23 to 1.77.
  const double reach = 3 * radius + 2 * step;
  Nearest worst{INFINITY, 0};
  std::size_t lo = 0, hi = 0;
  for (std::size_t k = 0; k < centres.size(); ++k) {
    const double at = step * static_cast<double>(k);
    while (lo + 1 < c.t.size() && c.t[lo + 1] < at - reach) ++lo;
    hi = std::max(hi, lo);
    while (hi + 1 < c.t.size() && c.t[hi] < at + reach) ++hi;
    for (std::size_t i = lo; i < hi; ++i) {
      const double d = SegmentDistance(c, i, centres[k].x, centres[k].y);
      if (d < worst.distance) worst = {d, k};
    }
  }
  return worst;
}

// The centres a tool of radius r would have: each sample moved from the
// curve along the same direction as the written centre.
std::vector<CentrePoint> Rescaled(std::span<const CentrePoint> centres,
                                  const std::vector<float>& sx, const std::vector<float>& sy,
                                  double from, double to) {
  std::vector<CentrePoint> out(centres.size());
  for (std::size_t k = 0; k < centres.size(); ++k) {
    // The offset is divided by the old radius and multiplied by the new one: a centre 0.25 above
    // its sample, taken from 0.25 to 0.2, ends 0.2 above it.
    const double ux = (centres[k].x - sx[k]) / from, uy = (centres[k].y - sy[k]) / from;
    out[k] = {geomlib::Store(sx[k] + to * ux), geomlib::Store(sy[k] + to * uy)};
  }
  return out;
}

}  // namespace

std::optional<Refusal> CheckSplineCentres(const SplineArgs& a,
                                          std::span<const CentrePoint> centres) {
  const double radius = static_cast<double>(a.toolDiameter) / 2;
  if (a.side == 0 || !(radius > 0) || centres.empty()) return std::nullopt;
  const auto knots = ReadSplineKnots(a);
  if (!knots) return std::nullopt;
  const auto sx = geomlib::SplineSample(knots->xs, knots->ts, a.tolerance);
  const auto sy = geomlib::SplineSample(knots->ys, knots->ts, a.tolerance);
  // Rescaled pairs centres and samples by index, so the counts must agree.
  if (!sx || !sy || sx->size() != centres.size() || sy->size() != centres.size()) {
    return std::nullopt;
  }
  const double step = geomlib::PlanSamples(knots->ts.back(), a.tolerance).step;
  const auto curve = FineCurve(*knots, step);
  if (!curve) return std::nullopt;
  const double allowed = static_cast<double>(a.tolerance);
  const Nearest worst = NearestCentre(*curve, centres, step, radius);
  if (!(worst.distance < radius - allowed)) return std::nullopt;

  const std::string where = "The tool is too large for the curve near point " +
                            std::to_string(NearestKnot(*knots, step * worst.index)) + ": ";
  // The largest smaller tool whose centres pass, to 0.0001 and rounded down.
  auto passes = [&](double r) {
    const auto moved = Rescaled(centres, *sx, *sy, radius, r);
    return !(NearestCentre(*curve, moved, step, r).distance < r - allowed);
  };
  // hi starts at the radius that has just failed, lo at 0 untested. If no trial passes, lo stays 0
  // and no diameter is named. From 0.25 the gap drops below 1e-6 after 18 halvings.
  double lo = 0, hi = radius;
  for (int i = 0; i < 20 && hi - lo > 1e-6; ++i) {
    const double mid = (lo + hi) / 2;
    (passes(mid) ? lo : hi) = mid;
  }
  const std::string named = FloorText(2 * lo, 4);
  double diameter = 0;
  std::from_chars(named.data(), named.data() + named.size(), diameter);
  // Tried again as the rounded 32-bit value a user would type, since the bisection tested only
  // unrounded radii.
  if (diameter > 0 && passes(static_cast<float>(diameter) / 2.0)) {
    return Refusal{"TDia", where + "the Tool Diameter must be at most " + named};
  }
  return Refusal{"TDia", where + "the tool centre comes within " + FloorText(worst.distance, 4) +
                             " of the curve"};
}

}  // namespace qbx::generators
