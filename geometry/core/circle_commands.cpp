// The Circle menu: full circles from typed values, about points, through
// three points, and of a given radius tangent to two elements.
#include <cmath>

#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "geometry/core/construction_commands.h"
#include "geometry/core/construction_flow.h"
#include "geometry/core/tangents.h"

namespace qbx::geometry {

namespace msg = construction_messages;
namespace rows = ecoords_rows;
using namespace entity_kind;

namespace {

// Reads centre and radius from the three-value dialog and adds the circle;
// true when one was added.
bool AddTypedCircle(ConstructionRun& run, bool storeRadius) {
  float cx = 0, cy = 0;
  // Values 1 and 2 are the centre as typed; TypedPoint turns them into cx and cy.
  TypedPoint(EcoordsValue(1), EcoordsValue(2), cx, cy);
  // The sign is dropped: a typed -2 makes a circle of radius 2.
  const float r = std::fabs(EcoordsValue(3));
  // Written as a negation so that NaN is refused too; r <= 0 would let it through. Infinity passes
  // here and is caught by the next check.
  if (!(r > 0)) {
    run.Fail(msg::kRadiusNotPositive);
    return false;
  }
  if (!std::isfinite(r) || !std::isfinite(cx) || !std::isfinite(cy)) {
    run.Fail(msg::kOutOfRange);
    return false;
  }
  // Stored only after the checks, so a refused radius never becomes the next dialog's default.
  if (storeRadius) run.state().LastRadius = r;
  return run.Add(CircleEntity(cx, cy, r)) != 0;
}

}  // namespace

void CircleCoordinates(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  run.Prompt("Enter the Coordinates of the Circle");
  EcoordsTexts texts;
  // The texts count from 0 but EcoordsValue counts from 1: texts[2] fills the field that
  // AddTypedCircle reads as value 3.
  texts[2] = EcoordsText(run.state().LastRadius);
  if (!run.Value(rows::kCircleCoordinates, texts)) return;
  AddTypedCircle(run, true);
}

// The picked point only fills the first two fields. The circle is built from the dialog's values,
// so a centre changed there is the one that counts.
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

// The base circle fills the dialog with its own centre and radius. The new radius is not kept as
// LastRadius, so the default of the other circle commands stays as it was.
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
  // Both picks are made before either is checked, so the second is asked for even when the first
  // came back empty.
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
    // The pick decides which side of the circle is touched. With the centres 5 apart and R = 2, a
    // pick 7 away gives the far side, radius 5 + 2 = 7, and a pick 3 away the near side, 5 - 2 =
    // 3.
    r = toPick >= toCentre ? toCentre + e.R : toCentre - e.R;
  }
  // The near side gives a negative value when the new centre lies inside the circle: 1 apart with
  // R = 2 gives 1 - 2 = -1, so the radius is 1.
  r = std::fabs(r);
  // Zero means that the centre already lies on the chosen point, line or circle.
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
  // A status other than 0 means no circle was found, so cx, cy and r must not be used.
  if (status != 0) return run.Fail(msg::kStraightLine);
  run.Add(CircleEntity(cx, cy, r));
}

void CircleTangentToTwo(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked e1 = run.Pick("Select the First Point, Line or Circle", {kPoint, kLine, kArc});
  Picked e2 = run.Pick("Select the Second Point, Line or Circle", {kPoint, kLine, kArc});
  const std::optional<Click> center = run.Position("Circle Center, ");
  if (!e1 || !e2 || !center) return;
  DrawingState& s = run.state();
  const float ax = center->x, ay = center->y;
  EcoordsTexts texts;
  // The radius is this dialog's first value, so it is texts[0] here and EcoordsValue(1) below.
  texts[0] = EcoordsText(s.LastRadius);
  if (!run.Value(rows::kCircleTangentToTwo, texts)) return;
  const float r = std::fabs(EcoordsValue(1));
  if (!std::isfinite(r)) return run.Fail(msg::kOutOfRange);
  // Kept before the fit is tried, unlike in AddTypedCircle, so a radius that does not fit is
  // offered again next time.
  s.LastRadius = r;
  // A circle of no size touches nothing.
  if (!(r > 0)) return run.Fail(msg::kRadiusWillNotFit);

  // This is the overload that computes the centre, not the command calling itself. It gives
  // nothing when no circle of this radius touches both elements.
  const auto centre = CircleTangentToTwo(e1, e2, ax, ay, r);
  if (!centre) return run.Fail(msg::kRadiusWillNotFit);
  run.Add(CircleEntity(centre->x, centre->y, r));
}

}  // namespace qbx::geometry
