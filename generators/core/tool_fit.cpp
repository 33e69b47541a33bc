/*
 * Tests whether a tool fits the shape it is to cut, for offset splines and for pockets. On the
 * spline side, the typed points become knots, the fitted pieces are searched for the tightest bend
 * towards the tool, and its radius is compared with the tool's. On the pocket side, the library
 * computes the rings for a stepover, their reach is compared with the tool radius, and a bisection
 * finds a larger stepover bound to suggest. Suggested numbers are rounded down before they are
 * shown.
 */
#include "generators/core/tool_fit.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "geomlib/core/float_ops.h"
#include "geomlib/core/point_tokenizer.h"
#include "geomlib/core/polygon_pocket.h"
#include "geomlib/core/spline_sample.h"

namespace qbx::generators {

namespace {

// Each spline interval is looked at in this many even steps: the curvature of
// a cubic piece has at most a few extremes, each far wider than a step.
constexpr int kStepsPerPiece = 512;

// First and second derivative of one coordinate with respect to the spline parameter.
struct Derivatives {
  double d1 = 0, d2 = 0;
};

Derivatives At(const geomlib::SplinePiece& p, double a) {
  const double c1 = static_cast<double>(p.c1), c2 = static_cast<double>(p.c2),
               c3 = static_cast<double>(p.c3);
  // The piece's coefficients are its derivatives at the start, so c3 is the constant third
  // derivative and is halved only in the first.
  return {c1 + a * (c2 + a * c3 / 2), c2 + a * c3};
}

}  // namespace

std::string FloorText(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // The small addition keeps a value that is already exact to the given decimals from dropping a
  // digit: 0.29 * 100 comes out just below 29 in double and would otherwise give 0.28.
  const double floored = std::floor(value * scale + 1e-9) / scale;
  char buffer[64];
  const auto done = std::to_chars(buffer, buffer + sizeof buffer, floored,
                                  std::chars_format::fixed, decimals);
  return std::string(buffer, done.ptr);
}

// The parameter of a knot is the chord length travelled so far: points (0,0), (3,4), (3,10) get 0,
// 5 and 11. The running sum stays in the wider type and is rounded only when stored, so rounding
// does not build up.
std::optional<SplineKnots> ReadSplineKnots(const SplineArgs& a) {
  if (a.count < 2 || a.count > 50) return std::nullopt;
  const int n = a.count;
  geomlib::PointTokenizer tokens(a.points);
  SplineKnots k{std::vector<float>(n), std::vector<float>(n), std::vector<float>(n)};
  geomlib::Extended t = 0;
  for (int i = 0; i < n; ++i) {
    // x and y are read in separate statements because each call takes the next token from the
    // text.
    k.xs[i] = tokens.Next();
    k.ys[i] = tokens.Next();
    if (i > 0) {
      t += std::hypot(static_cast<geomlib::Extended>(k.xs[i]) - k.xs[i - 1],
                      static_cast<geomlib::Extended>(k.ys[i]) - k.ys[i - 1]);
    }
    k.ts[i] = geomlib::Store(t);
  }
  return k;
}

// Answers a point number counted from 1. A tie keeps the earlier point: with knots 0, 5, 11 and t
// 8 the answer is 2.
int NearestKnot(const SplineKnots& knots, double t) {
  int nearest = 1;
  for (std::size_t i = 1; i < knots.ts.size(); ++i) {
    if (std::fabs(knots.ts[i] - t) < std::fabs(knots.ts[nearest - 1] - t)) {
      nearest = static_cast<int>(i) + 1;
    }
  }
  return nearest;
}

std::optional<TightestBend> SplineTightestBend(const SplineArgs& a) {
  if (a.side == 0) return std::nullopt;
  const auto knots = ReadSplineKnots(a);
  if (!knots) return std::nullopt;
  const std::vector<float>& xs = knots->xs;
  const std::vector<float>& ys = knots->ys;
  const std::vector<float>& ts = knots->ts;
  const auto px = geomlib::SplinePieces(xs, ts);
  const auto py = geomlib::SplinePieces(ys, ts);
  if (!px || !py) return std::nullopt;
  // Left of travel the tool sits on the inside of a bend to the left (the
  // curvature positive), right of travel on the inside of one to the right.
  const double toward = a.side == 1 ? 1.0 : -1.0;
  // Starting at 0 means bends away from the tool, whose signed curvature is negative, are never
  // picked; a straight line gives no result.
  double most = 0;
  double where = 0;
  for (std::size_t j = 0; j < px->size(); ++j) {
    const double h = static_cast<double>(ts[j + 1] - ts[j]);
    for (int k = 0; k <= kStepsPerPiece; ++k) {
      const double s = h * k / kStepsPerPiece;
      const Derivatives x = At((*px)[j], s), y = At((*py)[j], s);
      const double speed = std::hypot(x.d1, y.d1);
      // Curvature divides by the cube of the speed, so a point where the curve stands still is
      // passed over.
      if (!(speed > 0)) continue;
      // Signed curvature of a parametric curve. On a circle of radius 2 its size is 0.5, and 1 /
      // 0.5 gives the radius back.
      const double curvature = toward * (x.d1 * y.d2 - y.d1 * x.d2) / (speed * speed * speed);
      if (curvature > most) {
        most = curvature;
        where = static_cast<double>(ts[j]) + s;
      }
    }
  }
  if (!(most > 0) || !std::isfinite(most)) return std::nullopt;
  return TightestBend{1 / most, NearestKnot(*knots, where)};
}

std::optional<Refusal> CheckSplineBend(const SplineArgs& a) {
  const auto bend = SplineTightestBend(a);
  // A tool radius equal to the bend's still passes. A 0.5 tool on a bend of 0.2 is refused, as
  // 0.25 is above 0.2.
  if (!bend || !(a.toolDiameter / 2.0 > bend->radius)) return std::nullopt;
  return Refusal{"TDia", "The tool is too large for the curve near point " +
                             std::to_string(bend->nearPoint) + ": smallest radius " +
                             FloorText(bend->radius, 4)};
}

namespace {

std::vector<geomlib::PocketPoint> PocketVertices(const PocketArgs& a) {
  std::vector<geomlib::PocketPoint> vertices;
  geomlib::PointTokenizer tokens(a.points);
  for (int i = 0; i < a.count; ++i) {
    geomlib::PocketPoint p;
    p.x = tokens.Next();
    p.y = tokens.Next();
    vertices.push_back(p);
  }
  return vertices;
}

// The stepover is passed separately so that trial values can be computed with all other arguments
// unchanged.
geomlib::PocketParams Params(const PocketArgs& a, double stepover) {
  geomlib::PocketParams p;
  p.direction = a.direction;
  p.procedure = a.procedure;
  p.toolDiameter = a.toolDiameter;
  p.stepover = static_cast<float>(stepover);
  p.stock = a.stock;
  p.zDepth = a.zDepth;
  p.zClear = a.zClear;
  p.feed = a.feed;
  return p;
}

// Whether the rings of stepover clear each other's corners; nothing when the
// library would refuse.
std::optional<bool> RingsClear(const PocketArgs& a, const std::vector<geomlib::PocketPoint>& v,
                               double stepover) {
  const geomlib::PocketPath path = geomlib::ComputePocketPath(Params(a, stepover), v);
  if (path.status != 0) return std::nullopt;
  const double radius = a.toolDiameter / 2.0;
  for (const geomlib::PocketRing& ring : path.rings) {
    // A float's step of slack: a step typed as the bound itself clears.
    if (ring.reach > radius * (1 + 1e-6)) return false;
  }
  return true;
}

}  // namespace

bool PocketRingsClear(const PocketArgs& a) {
  // When the library gives no path there are no rings to judge, so this counts as clear and raises
  // no corner refusal.
  return RingsClear(a, PocketVertices(a), a.stepover).value_or(true);
}

std::optional<double> LargestClearingStepover(const PocketArgs& a) {
  const std::vector<geomlib::PocketPoint> vertices = PocketVertices(a);
  const double radius = a.toolDiameter / 2.0;
  const auto sharpest = geomlib::SharpestRingCorner(vertices, radius + a.stock);
  if (!sharpest) return std::nullopt;
  // Rings s apart leave a corner gap of (s - r) / sin(half angle) along the bisector, which the
  // tool covers while it is at most r. A right angle and radius 0.25 give about 0.4268.
  double lo = radius * (1 + std::sin(*sharpest / 2));
  double hi = a.stepover;
  if (RingsClear(a, vertices, hi).value_or(true)) return hi;
  // lo holds a stepover that clears and hi one that does not. The loop ends once they differ by
  // about a 32-bit float's precision.
  for (int i = 0; i < 40 && hi - lo > 1e-7 * hi; ++i) {
    const double mid = (lo + hi) / 2;
    // Here a trial the library refuses counts as not clearing, the opposite of the test above, so
    // that such a stepover is never suggested.
    if (RingsClear(a, vertices, mid).value_or(false)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

std::optional<Refusal> CheckPocketCorners(const PocketArgs& a) {
  if (PocketRingsClear(a)) return std::nullopt;
  const auto largest = LargestClearingStepover(a);
  if (!largest) return std::nullopt;
  // The named step rounded down so that typing it clears too; should the
  // rounding land where a ring shifts onto a sharper corner, the bound that
  // always clears is named.
  std::string named = FloorText(*largest, 4);
  double shown = 0;
  std::from_chars(named.data(), named.data() + named.size(), shown);
  // Works on a copy holding the value as the user would type it, so the test sees the same 32-bit
  // stepover.
  PocketArgs typed = a;
  typed.stepover = static_cast<float>(shown);
  if (!PocketRingsClear(typed)) {
    const auto sharpest = geomlib::SharpestRingCorner(PocketVertices(a), a.toolDiameter / 2.0 + a.stock);
    // Rounded down as well: a right angle and radius 0.25 show 0.4267.
    named = FloorText(a.toolDiameter / 2.0 * (1 + std::sin(sharpest.value_or(0) / 2)), 4);
  }
  return Refusal{"Stepover", "Step Over leaves material in the pocket's corners: the largest that "
                             "clears them is " + named};
}

}  // namespace qbx::generators
