/*
 * Finds where a tool centre stops by shifting the drawn lines and circles by the tool distance and
 * intersecting the shifted copies. ToolStopAgainst intersects one shifted element with the line of
 * travel, while ToolTangentToTwoElements intersects two shifted elements and branches on line or
 * arc. Both work on copies of the entities, so the drawing stays as it was. A missing intersection
 * comes back as an empty optional and, for two elements, with the shifted paths beside it.
 */
#include "geometry/core/tool_tangents.h"

#include <utility>

#include "geometry/core/construction_flow.h"
#include "geometry/core/offsets.h"
#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"

namespace qbx::geometry {

namespace lib = shell::lib;

namespace {

// Metric circle intersections take a looser tangency tolerance.
constexpr float kMetricCircleTangency = 0.004f;

ToolTangentToTwo DoesNotFit(std::vector<Entity> paths) {
  ToolTangentToTwo result;
  result.paths = std::move(paths);
  return result;
}

}  // namespace

std::optional<WorldPoint> ToolStopAgainst(const Entity& element, WorldPoint tool,
                                          WorldPoint towards, float distance, WorldPoint side) {
  Entity e = element;
  if (e.Kind == entity_kind::kLine) {
    OffsetLine(e.X1, e.Y1, e.X2, e.Y2, distance, side.x, side.y);
    const auto met = lib::IntersectLines(tool.x, tool.y, towards.x, towards.y, e.X1, e.Y1, e.X2, e.Y2);
    if (!met) return std::nullopt;
    return WorldPoint{met->x1, met->y1};
  }
  // Whatever is not a line is taken as a whole circle from X1, Y1 and R; the angles of an arc do
  // not limit where the tool may stop.
  OffsetCircle(e.X1, e.Y1, e.R, distance, side.x, side.y);
  const auto met = lib::IntersectLineCircle(tool.x, tool.y, towards.x, towards.y, e.X1, e.Y1, e.R);
  if (!met) return std::nullopt;
  return NearerPoint(*met, side.x, side.y);
}

ToolTangentToTwo ToolTangentToTwoElements(PickedElement first, PickedElement second,
                                          WorldPoint toolLocation, float d, bool metric) {
  const float tx = toolLocation.x, ty = toolLocation.y;
  const bool circle1 = first.entity.Kind == entity_kind::kArc;
  const bool circle2 = second.entity.Kind == entity_kind::kArc;

  if (!circle1 && !circle2) {
    Entity a = first.entity, b = second.entity;
    OffsetLine(a.X1, a.Y1, a.X2, a.Y2, d, tx, ty);
    OffsetLine(b.X1, b.Y1, b.X2, b.Y2, d, tx, ty);
    const auto corner = lib::IntersectLines(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2);
    if (!corner) {
      return DoesNotFit({LineEntity(a.X1, a.Y1, a.X2, a.Y2), LineEntity(b.X1, b.Y1, b.X2, b.Y2)});
    }
    ToolTangentToTwo result;
    result.end = WorldPoint{corner->x1, corner->y1};
    return result;
  }

  // The circle cases: a looser tangency in metric mode, put back however the
  // calculation ends.
  std::optional<lib::ChecktanScope> tolerance;
  // The optional stands outside this if so that the scope lasts until the function returns; it
  // therefore covers the test for touching circles as well as the offset intersections.
  if (metric) tolerance.emplace(kMetricCircleTangency);

  ToolTangentToTwo result;
  if (circle1 && circle2) {
    Entity a = first.entity, b = second.entity;
    const int s1 = SideOfCentres(first.pickX, first.pickY, a, b);
    const int s2 = SideOfCentres(second.pickX, second.pickY, a, b);
    const int s3 = SideOfCentres(tx, ty, a, b);
    const auto met = lib::IntersectCircles(a.X1, a.Y1, a.R, b.X1, b.Y1, b.R);
    const bool touching = met && met->Touching();
    float d1 = d, d2 = d;
    if ((s1 == s2 && s2 == s3) || touching) {
      d1 = d;
      d2 = d;
    } else if (s1 == s2) {
      // Grown by d - 2R, a circle of radius R ends at d - R, the centre distance at which the tool
      // circle encloses it: R 1 and d 3 give 2.
      d1 = d - 2 * a.R;
      d2 = d - 2 * b.R;
    } else if (s2 == s3) {
      d1 = d - 2 * a.R;
      d2 = d;
    } else {
      d1 = d;
      d2 = d - 2 * b.R;
    }
    // These calls overwrite the radii, so d1 and d2 have to be worked out first.
    OffsetCircle(a.X1, a.Y1, a.R, d1, tx, ty);
    OffsetCircle(b.X1, b.Y1, b.R, d2, tx, ty);
    const auto centres = lib::IntersectCircles(a.X1, a.Y1, a.R, b.X1, b.Y1, b.R);
    if (!centres) {
      return DoesNotFit({CircleEntity(a.X1, a.Y1, a.R), CircleEntity(b.X1, b.Y1, b.R)});
    }
    result.end = NearerPoint(*centres, tx, ty);
    result.follow = true;
    result.centerX = a.X1;
    result.centerY = a.Y1;
    result.radius = a.R;
    return result;
  }

  // A line and a circle; a circle picked first is the one to follow, and the
  // two change places.
  if (circle1) {
    // first and second are the function's own copies; after the swap the line is in first for
    // either picking order.
    std::swap(first, second);
    result.follow = true;
  }
  Entity line = first.entity, circle = second.entity;
  OffsetLine(line.X1, line.Y1, line.X2, line.Y2, d, tx, ty);
  float r = circle.R;
  // With d at or above R an inward offset would leave no radius, so r is set directly: R 2 and d 5
  // give 3 when the tool location is nearer the centre than the pick, else 7.
  if (d >= circle.R) {
    r = shell::PointDistance(tx, ty, second.pickX, second.pickY) >
                shell::PointDistance(tx, ty, circle.X1, circle.Y1)
            ? d - circle.R
            : d + circle.R;
  } else {
    OffsetCircle(circle.X1, circle.Y1, r, d, tx, ty);
  }
  const auto centres =
      lib::IntersectLineCircle(line.X1, line.Y1, line.X2, line.Y2, circle.X1, circle.Y1, r);
  if (!centres) {
    return DoesNotFit(
        {CircleEntity(circle.X1, circle.Y1, r), LineEntity(line.X1, line.Y1, line.X2, line.Y2)});
  }
  result.end = NearerPoint(*centres, tx, ty);
  result.centerX = circle.X1;
  result.centerY = circle.Y1;
  result.radius = r;
  return result;
}

}  // namespace qbx::geometry
