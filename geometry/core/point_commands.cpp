// The Point menu: points by coordinates, on entities, by a click, and where
// two lines or circles cross.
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

void PointIntersection(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked first = run.Pick("Select the First Line or Circle", {kLine, kArc});
  Picked second = run.Pick("Select the Second Line or Circle, Near the desired intersection",
                           {kLine, kArc});
  // Both results are tested only here, so the second Pick is called even when the first came back
  // empty.
  if (!first || !second) return;
  // The position of the second pick chooses, whichever entity is first.
  const auto point = IntersectionNear(first.entity, second.entity, second.pickX, second.pickY);
  // Entities that do not cross end the command with a message and add nothing.
  if (!point) return run.Fail(msg::kNoIntersection);
  run.Add(PointEntity(point->x, point->y));
}

void PointCoordinates(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  run.Prompt("Enter the Coordinates of the point");
  // The typed values are read only after Value has succeeded; otherwise the command ends with the
  // drawing unchanged.
  if (!run.Value(rows::kPointCoordinates, {})) return;
  float x = 0, y = 0;
  TypedPoint(EcoordsValue(1), EcoordsValue(2), x, y);
  run.Add(PointEntity(x, y));
}

void PointCursor(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  const std::optional<Click> at = run.Position("");
  if (!at) return;
  run.Add(PointEntity(at->x, at->y));
}

void PointCenter(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked circle = run.Pick("Select a Circle", {kArc});
  if (!circle) return;
  // An arc record keeps its centre in X1, Y1, so this serves partial arcs as well as full circles.
  run.Add(PointEntity(circle.entity.X1, circle.entity.Y1));
}

void PointEndOf(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked picked = run.Pick("Select a Circle or Line Near the Disired End", {kLine, kArc});
  if (!picked) return;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  EntityEnds(picked.entity, x1, y1, x2, y2);
  // The pick position, not the entity's nearest point, decides. For ends (0, 0) and (10, 0), a
  // pick at (7, 1) is about 7.07 from the first and 3.16 from the second, so the second is taken.
  const float d1 = std::fabs(shell::PointDistance(picked.pickX, picked.pickY, x1, y1));
  const float d2 = std::fabs(shell::PointDistance(picked.pickX, picked.pickY, x2, y2));
  // The strict comparison gives a tie to the first end.
  if (d2 < d1) run.Add(PointEntity(x2, y2));
  else run.Add(PointEntity(x1, y1));
}

void PointOnCircle(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked circle = run.Pick("Select a Circle", {kArc});
  if (!circle) return;
  EcoordsTexts texts;
  // Offers the angle last typed. PointPolar reads and writes the same LastAngle, so each command
  // proposes what the other used.
  texts[0] = EcoordsText(run.state().LastAngle);
  if (!run.Value(rows::kPointOnCircle, texts)) return;
  const float angle = EcoordsValue(1);
  // Remembered in degrees, as typed; only the local value below is converted to radians.
  run.state().LastAngle = angle;
  const double a = angle * kDegreesToRadians;
  const Entity& c = circle.entity;
  // For a circle at (10, 5) with radius 2, an angle of 90 gives the point (10, 7).
  run.Add(PointEntity(static_cast<float>(c.X1 + c.R * std::cos(a)),
                      static_cast<float>(c.Y1 + c.R * std::sin(a))));
}

void PointPolar(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  EcoordsTexts texts;
  texts[0] = EcoordsText(run.state().LastAngle);
  texts[1] = EcoordsText(run.state().LastDistance);
  texts[2] = "0.0";
  texts[3] = "0.0";
  // The texts count from 0 but the values from 1: values 1 to 4 are the angle, the distance, and
  // the base point's X and Y.
  if (!run.Value(rows::kPointPolar, texts)) return;
  const float angle = EcoordsValue(1);
  run.state().LastAngle = angle;
  const float distance = EcoordsValue(2);
  run.state().LastDistance = distance;
  float baseX = 0, baseY = 0;
  TypedPoint(EcoordsValue(3), EcoordsValue(4), baseX, baseY);
  const double a = angle * kDegreesToRadians;
  // From base (1, 2), distance 10 at angle 0 gives (11, 2). A negative distance goes the opposite
  // way.
  run.Add(PointEntity(static_cast<float>(baseX + distance * std::cos(a)),
                      static_cast<float>(baseY + distance * std::sin(a))));
}

// The kind of the first pick decides the method: a point asks for a second point, a line uses its
// own two ends, and an arc uses the middle of its sweep.
void PointMidPoint(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked first = run.Pick("Select a Point, Line or Circle", {kPoint, kLine, kArc});
  if (!first) return;
  const Entity& e = first.entity;
  float x = 0, y = 0;
  if (e.Kind == kPoint) {
    Picked second = run.Pick("Select the Second Point", {kPoint});
    if (!second) return;
    shell::lib::Mid_Point(e.X1, e.Y1, second.entity.X1, second.entity.Y1, x, y);
  } else if (e.Kind == kLine) {
    shell::lib::Mid_Point(e.X1, e.Y1, e.X2, e.Y2, x, y);
  } else {
    double sweep = static_cast<double>(e.A2) - e.A1;
    // Arcs run counter-clockwise, so an end angle below the start means the arc passes angle 0.
    // From 5.5 to 0.5 the difference of -5 becomes about 1.283, and the middle lies at about 6.14;
    // without the turn added, the point would land on the side opposite the arc.
    if (e.A2 < e.A1) sweep += 2 * 3.141592654;
    const double a = e.A1 + sweep / 2;
    x = static_cast<float>(e.X1 + e.R * std::cos(a));
    y = static_cast<float>(e.Y1 + e.R * std::sin(a));
  }
  run.Add(PointEntity(x, y));
}

}  // namespace qbx::geometry
