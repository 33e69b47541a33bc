// The Circle menu: full circles from typed values, about points, through
// three points, and of a given radius tangent to two elements.
#include <cmath>
#include <utility>

#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "geometry/core/construction_commands.h"
#include "geometry/core/construction_flow.h"
#include "geometry/core/offsets.h"

namespace qbx::geometry {

namespace msg = construction_messages;
namespace rows = ecoords_rows;
using namespace entity_kind;

namespace {

// Reads centre and radius from the three-value dialog and adds the circle;
// true when one was added.
bool AddTypedCircle(ConstructionRun& run, bool storeRadius) {
  float cx = 0, cy = 0;
  TypedPoint(EcoordsValue(1), EcoordsValue(2), cx, cy);
  const float r = std::fabs(EcoordsValue(3));
  if (!(r > 0)) {
    run.Fail(msg::kRadiusNotPositive);
    return false;
  }
  if (!std::isfinite(r) || !std::isfinite(cx) || !std::isfinite(cy)) {
    run.Fail(msg::kOutOfRange);
    return false;
  }
  if (storeRadius) run.state().LastRadius = r;
  return run.Add(CircleEntity(cx, cy, r)) != 0;
}

}  // namespace

void CircleCoordinates(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  run.Prompt("Enter the Coordinates of the Circle");
  EcoordsTexts texts;
  texts[2] = EcoordsText(run.state().LastRadius);
  if (!run.Value(rows::kCircleCoordinates, texts)) return;
  AddTypedCircle(run, true);
}

void CircleCenterPointRadius(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked point = run.Pick("Select the Center Point", {kPoint});
  if (!point) return;
  EcoordsTexts texts;
  FillPoint(texts, 1, 2, point.entity.X1, point.entity.Y1);
  texts[2] = EcoordsText(run.state().LastRadius);
  if (!run.Value(rows::kCenterPointRadius, texts)) return;
  AddTypedCircle(run, true);
}

void CircleOffset(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked base = run.Pick("Select the Base Circle", {kArc});
  if (!base) return;
  EcoordsTexts texts;
  FillPoint(texts, 1, 2, base.entity.X1, base.entity.Y1);
  texts[2] = EcoordsText(base.entity.R);
  if (!run.Value(rows::kOffsetCircle, texts)) return;
  AddTypedCircle(run, false);
}

void CircleCenterTangent(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked centre = run.Pick("Select the Center Point", {kPoint});
  Picked other = run.Pick("Select the Point, Line or Circle to be Tangent To", {kPoint, kLine, kArc});
  if (!centre || !other) return;
  const float cx = centre.entity.X1, cy = centre.entity.Y1;
  const Entity& e = other.entity;
  float r = 0;
  if (e.Kind == kPoint) {
    r = shell::PointDistance(cx, cy, e.X1, e.Y1);
  } else if (e.Kind == kLine) {
    r = shell::lib::Dist_Pt_Line(cx, cy, e.X1, e.Y1, e.X2, e.Y2);
  } else {
    const float toCentre = shell::PointDistance(cx, cy, e.X1, e.Y1);
    const float toPick = shell::PointDistance(cx, cy, other.pickX, other.pickY);
    r = toPick >= toCentre ? toCentre + e.R : toCentre - e.R;
  }
  r = std::fabs(r);
  if (!(r > 0)) return run.Fail(msg::kZeroRadius);
  run.Add(CircleEntity(cx, cy, r));
}

void CircleThreePoints(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked p1 = run.Pick("Select the First Point", {kPoint});
  Picked p2 = run.Pick("Select the Second Point", {kPoint});
  Picked p3 = run.Pick("Select the Third Point", {kPoint});
  if (!p1 || !p2 || !p3) return;
  float cx = 0, cy = 0, r = 0;
  const int16_t status = shell::lib::Circle3pt(p1.entity.X1, p1.entity.Y1, p2.entity.X1,
                                               p2.entity.Y1, p3.entity.X1, p3.entity.Y1, cx, cy, r);
  if (status != 0) return run.Fail(msg::kStraightLine);
  run.Add(CircleEntity(cx, cy, r));
}

void CircleTangentToTwo(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked e1 = run.Pick("Select the First Point, Line or Circle", {kPoint, kLine, kArc});
  Picked e2 = run.Pick("Select the Second Point, Line or Circle", {kPoint, kLine, kArc});
  const bool left = run.Position("Circle Center, ");
  if (!e1 || !e2 || !left) return;
  WindowState& s = run.state();
  const float ax = s.PickX, ay = s.PickY;
  EcoordsTexts texts;
  texts[0] = EcoordsText(s.LastRadius);
  if (!run.Value(rows::kCircleTangentToTwo, texts)) return;
  const float r = std::fabs(EcoordsValue(1));
  if (!std::isfinite(r)) return run.Fail(msg::kOutOfRange);
  s.LastRadius = r;
  // A circle of no size touches nothing.
  if (!(r > 0)) return run.Fail(msg::kRadiusWillNotFit);

  const int16_t k1 = e1.entity.Kind, k2 = e2.entity.Kind;
  int16_t status = 10;
  bool choose = true;  // two lines give one point: nothing to choose
  if (k1 == kPoint && k2 == kPoint) {
    status = shell::lib::Intersect_CC(e1.entity.X1, e1.entity.Y1, r, e2.entity.X1, e2.entity.Y1, r);
  } else if (k1 == kLine && k2 == kLine) {
    Entity l1 = e1.entity, l2 = e2.entity;
    OffsetLine(l1.X1, l1.Y1, l1.X2, l1.Y2, r, ax, ay);
    OffsetLine(l2.X1, l2.Y1, l2.X2, l2.Y2, r, ax, ay);
    status = shell::lib::Intersect_LL(l1.X1, l1.Y1, l1.X2, l1.Y2, l2.X1, l2.Y1, l2.X2, l2.Y2);
    choose = false;
  } else if (k1 == kArc && k2 == kArc) {
    Entity c1 = e1.entity, c2 = e2.entity;
    s.LastResult.Tangent = 0;
    if (shell::lib::Intersect_CC(c1.X1, c1.Y1, c1.R, c2.X1, c2.Y1, c2.R) == 0) FetchResults(s);
    const bool touch = s.LastResult.Tangent != 0;
    const int s1 = Sign(shell::lib::Dist_Pt_Line(e1.pickX, e1.pickY, c1.X1, c1.Y1, c2.X1, c2.Y1));
    const int s2 = Sign(shell::lib::Dist_Pt_Line(e2.pickX, e2.pickY, c1.X1, c1.Y1, c2.X1, c2.Y1));
    const int s3 = Sign(shell::lib::Dist_Pt_Line(ax, ay, c1.X1, c1.Y1, c2.X1, c2.Y1));
    // A circle picked on the side of the clicked centre is touched from
    // outside (or inside, when the centre lies in it); the other one is
    // enclosed by the new circle: its centres lie at r - R.
    bool enclose1 = false, enclose2 = false;
    if (!touch && !(s1 == s2 && s2 == s3)) {
      if (s1 == s2) enclose1 = enclose2 = true;
      else if (s2 == s3) enclose1 = true;
      else enclose2 = true;
    }
    if (enclose1) c1.R = r - c1.R;
    else OffsetCircle(c1.X1, c1.Y1, c1.R, r, ax, ay);
    if (enclose2) c2.R = r - c2.R;
    else OffsetCircle(c2.X1, c2.Y1, c2.R, r, ax, ay);
    status = shell::lib::Intersect_CC(c1.X1, c1.Y1, c1.R, c2.X1, c2.Y1, c2.R);
  } else if ((k1 == kPoint && k2 == kArc) || (k1 == kArc && k2 == kPoint)) {
    const Entity& p = k1 == kPoint ? e1.entity : e2.entity;
    const Entity& c = k1 == kPoint ? e2.entity : e1.entity;
    float radius = std::fabs(shell::PointDistance(c.X1, c.Y1, ax, ay)) > c.R ? c.R + r : c.R - r;
    radius = std::fabs(radius);
    status = shell::lib::Intersect_CC(p.X1, p.Y1, r, c.X1, c.Y1, radius);
  } else if ((k1 == kPoint && k2 == kLine) || (k1 == kLine && k2 == kPoint)) {
    const Entity& p = k1 == kPoint ? e1.entity : e2.entity;
    Entity l = k1 == kLine ? e1.entity : e2.entity;
    OffsetLine(l.X1, l.Y1, l.X2, l.Y2, r, ax, ay);
    status = shell::lib::Intersect_LC(l.X1, l.Y1, l.X2, l.Y2, p.X1, p.Y1, r);
  } else {
    const Picked& circle = k1 == kArc ? e1 : e2;
    Entity l = k1 == kLine ? e1.entity : e2.entity;
    const Entity& c = circle.entity;
    OffsetLine(l.X1, l.Y1, l.X2, l.Y2, r, ax, ay);
    float cx = c.X1, cy = c.Y1, radius = c.R;
    if (r < c.R) {
      OffsetCircle(cx, cy, radius, r, ax, ay);
    } else if (std::fabs(shell::PointDistance(circle.pickX, circle.pickY, ax, ay)) >
               std::fabs(shell::PointDistance(c.X1, c.Y1, ax, ay))) {
      radius = r - c.R;
    } else {
      radius = r + c.R;
    }
    status = shell::lib::Intersect_LC(l.X1, l.Y1, l.X2, l.Y2, cx, cy, radius);
  }
  if (status != 0) return run.Fail(msg::kRadiusWillNotFit);
  FetchResults(s);
  if (choose) ChooseNearer(s, ax, ay);
  run.Add(CircleEntity(s.LastResult.P1X, s.LastResult.P1Y, r));
}

}  // namespace qbx::geometry
