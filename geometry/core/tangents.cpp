/*
 * Turns tangent and intersection problems into plain crossings of lines and circles. Elements are
 * grown, shrunk or shifted by a radius until the wanted centre or touching point lies where two
 * curves cross; the library finds the crossings and NearerPoint chooses between two by a click.
 * SideOfCentres tells from the clicks which tangent layout is meant. The caller's elements stay
 * unchanged, and an empty result from the library is passed on as no solution.
 */
#include "geometry/core/tangents.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/core/offsets.h"
#include "shell/core/numeric_helpers.h"

namespace qbx::geometry {

using namespace entity_kind;
namespace lib = shell::lib;

namespace {

WorldPoint FirstPoint(const lib::IntersectionPoints& points) { return {points.x1, points.y1}; }

// Treats C2 as a point, finds the tangent from it to a circle about C1, then shifts that line
// sideways by R2. With C1 at (0,0), R1 = 4, C2 at (5,0), R2 = 1 and both picks above the centres,
// T is (1.8, 2.4) and the shifted line passes through (2.4, 3.2) and (5.6, 0.8).
std::optional<LineEnds> LineTangentToTwoCircles(PickedElement c1, PickedElement c2) {
  const int s1 = SideOfCentres(c1.pickX, c1.pickY, c1.entity, c2.entity);
  const int s2 = SideOfCentres(c2.pickX, c2.pickY, c1.entity, c2.entity);
  // A pick exactly on the line of centres gives 0, which differs from 1 and -1, so the tangent
  // becomes a crossing one unless both picks lie there.
  const bool crossing = s1 != s2;
  float mx = 0, my = 0;
  lib::Mid_Point(c1.entity.X1, c1.entity.Y1, c2.entity.X1, c2.entity.Y1, mx, my);
  const float h = std::fabs(shell::PointDistance(mx, my, c1.entity.X1, c1.entity.Y1));
  // The larger circle comes first so that R1 - R2 is not negative. The midpoint, h and crossing
  // stay valid, since none depends on the order.
  if (c2.entity.R > c1.entity.R) std::swap(c1, c2);
  const Entity& e1 = c1.entity;
  const Entity& e2 = c2.entity;
  // T: where the line from C2 touches the circle about C1 of radius
  // R1 - R2 (outer) or R1 + R2 (crossing), found on the circle over C1 - M.
  WorldPoint t{e1.X1, e1.Y1};
  // The side the last offset moves the line T - C2 to.
  float sideX = c2.pickX, sideY = c2.pickY;
  // Equal radii with an outer tangent would make this radius zero: T stays at C1's centre and the
  // line of centres itself is shifted towards the pick.
  if (shell::IsNearZero(e1.R - e2.R) == 0 || crossing) {
    const float rho = crossing ? e1.R + e2.R : e1.R - e2.R;
    std::optional<lib::IntersectionPoints> found;
    {
      // The block limits the zero tolerance to this one intersection.
      lib::ChecktanScope exact(0.0f);
      found = lib::IntersectCircles(mx, my, h, e1.X1, e1.Y1, rho);
    }
    if (!found) return std::nullopt;
    t = NearerPoint(*found, c1.pickX, c1.pickY);
    // T - C1 is the normal of the line T - C2: an outer tangent moves away
    // from C1's centre, a crossing one towards it.
    const double nx = static_cast<double>(t.x) - e1.X1;
    const double ny = static_cast<double>(t.y) - e1.Y1;
    const double n = std::hypot(nx, ny);
    if (n > 0) {
      // Scales the normal so that the side point lies at least 1 away from T; a tiny R2 still
      // leaves it clearly off the line.
      const double reach = (crossing ? -1.0 : 1.0) * std::max(1.0, static_cast<double>(e2.R)) / n;
      sideX = static_cast<float>(t.x + nx * reach);
      sideY = static_cast<float>(t.y + ny * reach);
    }
  }
  LineEnds line{t.x, t.y, e2.X1, e2.Y1};
  OffsetLine(line.x1, line.y1, line.x2, line.y2, e2.R, sideX, sideY);
  return line;
}

}  // namespace

int SideOfCentres(float px, float py, const Entity& a, const Entity& b) {
  const float d = lib::Dist_Pt_Line(px, py, a.X1, a.Y1, b.X1, b.Y1);
  return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

WorldPoint NearerPoint(const lib::IntersectionPoints& points, float x, float y) {
  if (points.Touching()) return FirstPoint(points);
  const float d1 = shell::PointDistance(x, y, points.x1, points.y1);
  const float d2 = shell::PointDistance(x, y, points.x2, points.y2);
  return d2 < d1 ? WorldPoint{points.x2, points.y2} : FirstPoint(points);
}

std::optional<WorldPoint> IntersectionNear(const Entity& first, const Entity& second, float nearX,
                                           float nearY) {
  // With the line put first, three pairings remain: two lines, two circles, or a line and a circle
  // in the order IntersectLineCircle takes. Pass only lines and arcs, as other kinds are not told
  // apart here.
  Entity a = first, b = second;
  if (a.Kind == kArc && b.Kind == kLine) std::swap(a, b);
  if (a.Kind == kLine && b.Kind == kLine) {
    const auto found = lib::IntersectLines(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2);
    if (!found) return std::nullopt;
    return FirstPoint(*found);
  }
  const auto found = a.Kind == kArc
                         ? lib::IntersectCircles(a.X1, a.Y1, a.R, b.X1, b.Y1, b.R)
                         : lib::IntersectLineCircle(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.R);
  if (!found) return std::nullopt;
  return NearerPoint(*found, nearX, nearY);
}

std::optional<LineEnds> LineTangentToTwo(const PickedElement& first, const PickedElement& second) {
  const Entity& a = first.entity;
  const Entity& b = second.entity;
  if (a.Kind == kPoint && b.Kind == kPoint) return LineEnds{a.X1, a.Y1, b.X1, b.Y1};
  if (a.Kind == kArc && b.Kind == kArc) return LineTangentToTwoCircles(first, second);
  const PickedElement& point = a.Kind == kPoint ? first : second;
  const PickedElement& circle = a.Kind == kPoint ? second : first;
  const Entity& c = circle.entity;
  // The touching point sees the point and the centre at a right angle: it
  // lies on the circle over the two as diameter.
  float mx = 0, my = 0;
  lib::Mid_Point(point.entity.X1, point.entity.Y1, c.X1, c.Y1, mx, my);
  const float h = std::fabs(shell::PointDistance(mx, my, c.X1, c.Y1));
  const auto found = lib::IntersectCircles(mx, my, h, c.X1, c.Y1, c.R);
  if (!found) return std::nullopt;
  const WorldPoint t = NearerPoint(*found, circle.pickX, circle.pickY);
  return LineEnds{point.entity.X1, point.entity.Y1, t.x, t.y};
}

std::optional<WorldPoint> CircleTangentToTwo(const PickedElement& first,
                                             const PickedElement& second, float ax, float ay,
                                             float r) {
  const int16_t k1 = first.entity.Kind, k2 = second.entity.Kind;
  std::optional<lib::IntersectionPoints> found;
  bool choose = true;  // two lines give one point: nothing to choose
  if (k1 == kPoint && k2 == kPoint) {
    found = lib::IntersectCircles(first.entity.X1, first.entity.Y1, r, second.entity.X1,
                                  second.entity.Y1, r);
  } else if (k1 == kLine && k2 == kLine) {
    Entity l1 = first.entity, l2 = second.entity;
    // Both lines move by r towards the approximate centre: for the two axes, r = 2 and a click at
    // (3,3), they become y = 2 and x = 2 and cross at (2,2).
    OffsetLine(l1.X1, l1.Y1, l1.X2, l1.Y2, r, ax, ay);
    OffsetLine(l2.X1, l2.Y1, l2.X2, l2.Y2, r, ax, ay);
    found = lib::IntersectLines(l1.X1, l1.Y1, l1.X2, l1.Y2, l2.X1, l2.Y1, l2.X2, l2.Y2);
    choose = false;
  } else if (k1 == kArc && k2 == kArc) {
    Entity c1 = first.entity, c2 = second.entity;
    const auto met = lib::IntersectCircles(c1.X1, c1.Y1, c1.R, c2.X1, c2.Y1, c2.R);
    const bool touch = met && met->Touching();
    const int s1 = SideOfCentres(first.pickX, first.pickY, c1, c2);
    const int s2 = SideOfCentres(second.pickX, second.pickY, c1, c2);
    const int s3 = SideOfCentres(ax, ay, c1, c2);
    // A circle picked on the side of the clicked centre is touched from
    // outside (or inside, when the centre lies in it); the other one is
    // enclosed by the new circle: its centres lie at r - R.
    bool enclose1 = false, enclose2 = false;
    // Circles that already touch are not enclosed. Otherwise two picks on one side with the centre
    // off it enclose both; if only the second pick shares the centre's side the first is enclosed,
    // and in the remaining cases the second.
    if (!touch && !(s1 == s2 && s2 == s3)) {
      if (s1 == s2) enclose1 = enclose2 = true;
      else if (s2 == s3) enclose1 = true;
      else enclose2 = true;
    }
    if (enclose1) c1.R = r - c1.R;
    else OffsetCircle(c1.X1, c1.Y1, c1.R, r, ax, ay);
    if (enclose2) c2.R = r - c2.R;
    else OffsetCircle(c2.X1, c2.Y1, c2.R, r, ax, ay);
    found = lib::IntersectCircles(c1.X1, c1.Y1, c1.R, c2.X1, c2.Y1, c2.R);
  } else if ((k1 == kPoint && k2 == kArc) || (k1 == kArc && k2 == kPoint)) {
    const Entity& p = k1 == kPoint ? first.entity : second.entity;
    const Entity& c = k1 == kPoint ? second.entity : first.entity;
    float radius = std::fabs(shell::PointDistance(c.X1, c.Y1, ax, ay)) > c.R ? c.R + r : c.R - r;
    // With R = 2 and r = 5 the inner case gives -3: the new circle surrounds the old one and its
    // centre lies 3 from the old centre.
    radius = std::fabs(radius);
    found = lib::IntersectCircles(p.X1, p.Y1, r, c.X1, c.Y1, radius);
  } else if ((k1 == kPoint && k2 == kLine) || (k1 == kLine && k2 == kPoint)) {
    const Entity& p = k1 == kPoint ? first.entity : second.entity;
    Entity l = k1 == kLine ? first.entity : second.entity;
    OffsetLine(l.X1, l.Y1, l.X2, l.Y2, r, ax, ay);
    found = lib::IntersectLineCircle(l.X1, l.Y1, l.X2, l.Y2, p.X1, p.Y1, r);
  } else {
    const PickedElement& circle = k1 == kArc ? first : second;
    Entity l = k1 == kLine ? first.entity : second.entity;
    const Entity& c = circle.entity;
    OffsetLine(l.X1, l.Y1, l.X2, l.Y2, r, ax, ay);
    float cx = c.X1, cy = c.Y1, radius = c.R;
    if (r < c.R) {
      OffsetCircle(cx, cy, radius, r, ax, ay);
    } else if (std::fabs(shell::PointDistance(circle.pickX, circle.pickY, ax, ay)) >
               std::fabs(shell::PointDistance(c.X1, c.Y1, ax, ay))) {
      // The pick is farther from the approximate centre than the circle's own centre is, so its
      // far side is meant and the circle is enclosed: R = 2 and r = 5 give 3, against 7 when
      // touched from outside.
      radius = r - c.R;
    } else {
      radius = r + c.R;
    }
    found = lib::IntersectLineCircle(l.X1, l.Y1, l.X2, l.Y2, cx, cy, radius);
  }
  if (!found) return std::nullopt;
  return choose ? NearerPoint(*found, ax, ay) : FirstPoint(*found);
}

}  // namespace qbx::geometry
