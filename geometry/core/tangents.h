#pragma once
// The tangent and intersection constructions of the Point, Line and Circle
// menus as calculations: the picked elements in, the new element's points
// out, nothing when there is no solution. The library solves the
// intersections under its tangency tolerance; values are 32-bit, as stored.
#include <optional>

#include "geometry/core/records.h"
#include "shell/core/library_binding.h"

namespace qbx::geometry {

struct WorldPoint {
  float x = 0, y = 0;
};

struct LineEnds {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A point, line or circle with the click that picked it: the click says
// which side of it, or which of two solutions, is meant.
struct PickedElement {
  Entity entity;
  float pickX = 0, pickY = 0;
};

// 1, -1 or 0 as (px, py) lies right of, left of or on the line from the
// centre (X1, Y1) of a to that of b.
int SideOfCentres(float px, float py, const Entity& a, const Entity& b);

// Of an intersection's two points the one nearer (x, y); the first on a tie
// or when the two touch in one point.
WorldPoint NearerPoint(const shell::lib::IntersectionPoints& points, float x, float y);

// Point > Intersection: where two lines or circles (as full circles) cross;
// of two crossings the one nearer (nearX, nearY). Lines are infinite.
std::optional<WorldPoint> IntersectionNear(const Entity& a, const Entity& b, float nearX,
                                           float nearY);

// Line > Tangent to Two: a line through two points, from a point tangent to
// a circle (touching it on the picked side), or tangent to two circles (an
// outer tangent when both were picked on one side of the line of centres, a
// crossing one otherwise; the touching points nearest the picks). From the
// first element to the second, and from a point to its circle; of two
// circles from the larger to the smaller, the ends exchanged when that
// points in a direction above pi. Nothing when the point lies inside the
// circle, or the circles allow no such tangent.
std::optional<LineEnds> LineTangentToTwo(const PickedElement& first, const PickedElement& second);

// Circle > Tangent to Two: the centre of the circle of radius r (above 0)
// touching two points, lines or circles, on the side of the approximate
// centre (centerX, centerY); of two centres the one nearer it. A circle is
// touched from outside, or enclosed when the picks and the approximate
// centre say so. Nothing when no circle of that radius fits.
std::optional<WorldPoint> CircleTangentToTwo(const PickedElement& first,
                                             const PickedElement& second, float centerX,
                                             float centerY, float r);

}  // namespace qbx::geometry
