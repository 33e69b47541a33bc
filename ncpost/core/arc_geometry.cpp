#include "ncpost/core/arc_geometry.h"

#include <cmath>

#include "shell/core/numeric_helpers.h"

namespace qbx::ncpost {

namespace {

constexpr double kTwoPi = 6.283185307;
constexpr float kFullTurn = 6.2831855f;  // the single nearest 2 pi
constexpr double kMaxStep = 0.174532925;     // 10 degrees
constexpr double kDefaultStep = 0.0872664625;  // 5 degrees

float AngleAbout(PlanePoint p, PlanePoint c) { return shell::DirectionAngle(p.a - c.a, p.b - c.b); }

}  // namespace

float ArcSweep(PlanePoint p0, PlanePoint p1, PlanePoint c, int code) {
  float a0 = AngleAbout(p0, c);
  float a1 = AngleAbout(p1, c);
  if (code == 2) {
    if (a0 < a1) a0 = static_cast<float>(a0 + kTwoPi);
  } else if (code == 3) {
    if (a0 > a1) a1 = static_cast<float>(a1 + kTwoPi);
  }
  // A full circle is an arc whose end meets its start (within 0.00005 on
  // each axis), whichever side of the start the end lies and whatever the
  // radius. Angles alone cannot tell: on a large radius an arc of a few
  // hundredths has a sweep below 0.00005 rad, and on a small one a circle
  // ending a hair short of its start sweeps visibly less than a full turn.
  if (shell::IsNearZero(p1.a - p0.a) && shell::IsNearZero(p1.b - p0.b)) return kFullTurn;
  return code == 3 ? a1 - a0 : a0 - a1;
}

bool IsFullCircleSweep(float sweep) {
  return std::fabs(sweep) >= kFullTurn || shell::IsNearZero(sweep);
}

float SignedArcRadius(PlanePoint p0, PlanePoint p1, PlanePoint c, int code) {
  return SignedArcRadius(p1, c, ArcSweep(p0, p1, c, code));
}

float SignedArcRadius(PlanePoint p1, PlanePoint c, float sweep) {
  float r = std::fabs(shell::PointDistance(p1.a, p1.b, c.a, c.b));
  if (sweep - 3.141592654 > 0.001) r = -r;
  return r;
}

ChordPlan PlanChords(PlanePoint p0, PlanePoint p1, PlanePoint c, int code, float tolerance) {
  ChordPlan plan;
  plan.radius = std::fabs(shell::PointDistance(p1.a, p1.b, c.a, c.b));
  plan.count = 1;
  if (shell::IsNearZero(plan.radius) || plan.radius <= tolerance / 2) return plan;
  // 2 acos(1 - tol / R), in the form that keeps its precision for small
  // ratios: 1 - cos(step / 2) = 2 sin^2(step / 4).
  const double ratio = static_cast<double>(tolerance) / plan.radius;
  double step = ratio > 0 ? 4.0 * std::asin(std::sqrt(ratio / 2)) : 0.0;
  // A step above 10 degrees is cut to 5, which only makes the chords finer.
  // However small the step, it is kept: a smaller tolerance never gives a
  // coarser path (the post refuses a tolerance whose chords pass the record
  // budget before it starts).
  if (step > kMaxStep) step = kDefaultStep;
  if (!(step > 0)) return plan;
  const float sweep = ArcSweep(p0, p1, c, code);
  // The fewest equal steps no longer than step: every chord stays within the
  // tolerance (fewer, longer steps would not). A ratio a rounding above a
  // whole number (a quarter in 5-degree steps gives 18.000002) takes no
  // extra step.
  const double steps = std::ceil(sweep / step * (1 - 1e-6));
  if (!(steps >= 2)) return plan;  // one step: the chord is within tolerance
  // Counted in full up to what an int holds, so a tolerance whose chords
  // pass the post's budget is always seen as such.
  plan.count = steps > 2147483647.0 ? 2147483647 : static_cast<int>(steps);
  plan.startAngle = AngleAbout(p0, c);
  plan.step = static_cast<double>(sweep) / plan.count;
  if (code == 2) plan.step = -plan.step;
  return plan;
}

PlanePoint ChordPoint(const ChordPlan& plan, PlanePoint c, int k) {
  const double angle = plan.startAngle + plan.step * k;
  const double r = plan.radius;
  return PlanePoint{static_cast<float>(r * std::cos(angle) + c.a),
                    static_cast<float>(r * std::sin(angle) + c.b)};
}

}  // namespace qbx::ncpost
