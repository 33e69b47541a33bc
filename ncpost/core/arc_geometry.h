#pragma once
// Arc geometry of the post: the swept angle of an arc record and its cutting
// into chords. Points are (a, b) pairs in the tool-path file's own frame (the
// record's X and Y); all single precision unless stated.
#include <cstdint>

namespace qbx::ncpost {

struct PlanePoint {
  float a = 0;
  float b = 0;
};

// The angle swept from p0 to p1 about c, in radians, at most 2 pi:
// clockwise for code 2, counter-clockwise for any other code. An end point
// that meets the start (within 0.00005 on each axis) gives a full circle
// (6.2831855); any other end gives the arc's own sweep, however small.
float ArcSweep(PlanePoint p0, PlanePoint p1, PlanePoint c, int code);

// The signed radius of the R word: the end point's distance from the centre,
// negative for a sweep more than 0.001 beyond half a turn.
float SignedArcRadius(PlanePoint p0, PlanePoint p1, PlanePoint c, int code);
// The same with the sweep ArcSweep gave for the arc.
float SignedArcRadius(PlanePoint p1, PlanePoint c, float sweep);

// True when an R word cannot describe the arc (a full circle).
bool IsFullCircleSweep(float sweep);

// An arc cut into count chords whose deviation from the arc stays within
// the tolerance: the step is 2 acos(1 - tolerance / R) with R the radius
// the tool centre follows (the end point's distance from the centre); a
// step above 10 degrees becomes 5 degrees, a small one is kept; the sweep
// is then divided into the fewest equal steps no longer than that step, so
// no chord strays further from the arc than the tolerance. count is 1 when
// the arc is too small to split (R at most half the tolerance, or the sweep
// within one step): the arc is then one straight move to its end. A
// tolerance of 0 or less is for the caller to refuse (count 1 here).
struct ChordPlan {
  int count = 1;
  float radius = 0;
  double startAngle = 0;  // angle of the start point about the centre
  double step = 0;        // signed: negative for clockwise
};
ChordPlan PlanChords(PlanePoint p0, PlanePoint p1, PlanePoint c, int code, float tolerance);

// Point k (1 .. count - 1) of the plan on the circle about c; point count
// is the end point itself, which the caller writes as read.
PlanePoint ChordPoint(const ChordPlan& plan, PlanePoint c, int k);

}  // namespace qbx::ncpost
