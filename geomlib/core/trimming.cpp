#include "geomlib/core/trimming.h"

#include <algorithm>
#include <utility>
#include <cmath>

#include "geomlib/core/float_ops.h"
#include "geomlib/core/geometry.h"
#include "geomlib/core/intersections.h"
#include "geomlib/core/library_state.h"

namespace qbx::geomlib {

namespace {

constexpr int kTrimmed = 0;
constexpr int kNotTrimmed = 1;

// A cut point on a line element may lie this far outside the element's box.
constexpr Extended kLineElementSlack = 0.01L;
// A cut point on a line edge may lie this far outside the edge's box.
constexpr Extended kLineEdgeSlack = 0.001L;
// Angle matching on arcs.
constexpr Extended kAngleTolerance = kZeroThreshold;

constexpr int kMaxCuts = 4;  // two per edge

struct Point {
  float x = 0, y = 0;
};

bool IsFiniteElement(const TrimElement& e) {
  for (const float v : e.p) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// Angle reduced into [0, 2pi).
Extended Normalize(Extended a) {
  const Extended full = kTwoPi;
  a = std::fmod(a, full);
  if (a < 0) a += full;
  if (a >= full) a -= full;
  return a;
}

// Sweep of the arc from a1 counter-clockwise to a2. A difference of a whole
// turn (0 to 2pi) is the full circle.
struct Sweep {
  bool full = false;
  Extended length = 0;
};

Sweep SweepOf(float a1, float a2) {
  const Extended raw = static_cast<Extended>(a2) - a1;
  if (raw >= static_cast<Extended>(kTwoPi) - kAngleTolerance) return {true, kTwoPi};
  return {false, Normalize(raw)};
}

// True when the angle (about the edge's centre) lies on the arc edge, with the
// angle tolerance at both of its ends.
bool OnArcEdge(float angle, float a1, float a2) {
  const Sweep sweep = SweepOf(a1, a2);
  if (sweep.full) return true;
  const Extended offset = Normalize(static_cast<Extended>(angle) - a1);
  return offset <= sweep.length + kAngleTolerance ||
         offset >= static_cast<Extended>(kTwoPi) - kAngleTolerance;
}

bool InBox(Point p, float x1, float y1, float x2, float y2, Extended slack) {
  const Extended lowX = std::min(x1, x2) - slack;
  const Extended highX = std::max(x1, x2) + slack;
  const Extended lowY = std::min(y1, y2) - slack;
  const Extended highY = std::max(y1, y2) + slack;
  return p.x >= lowX && p.x <= highX && p.y >= lowY && p.y <= highY;
}

// The points found by the last intersection call: the first, and the second
// unless the result was a tangency.
int ResultPoints(Point out[2]) {
  const auto& r = State().intersection;
  out[0] = {r.x1, r.y1};
  if (r.tangent) return 1;
  out[1] = {r.x2, r.y2};
  return 2;
}

// ---------------------------------------------------------------- line element

int TrimLine(const TrimElement* edges[2], TrimElement& element, TrimElement& secondPiece,
             float pickX, float pickY) {
  const float x1 = element.p[0], y1 = element.p[1];
  const float x2 = element.p[3], y2 = element.p[4];
  const Extended dx = static_cast<Extended>(x2) - x1;
  const Extended dy = static_cast<Extended>(y2) - y1;
  if (IsZero(Store(dx)) && IsZero(Store(dy))) return kNotTrimmed;

  // The pick point dropped perpendicularly onto the element's line.
  const Extended normal =
      static_cast<Extended>(LineAngle(Store(-dx), Store(-dy))) + kHalfPi;
  const float qx = Store(pickX + std::cos(normal));
  const float qy = Store(pickY + std::sin(normal));
  if (IntersectLL(x1, y1, x2, y2, pickX, pickY, qx, qy) != 0) return kNotTrimmed;
  const Point pick{State().intersection.x1, State().intersection.y1};

  // Cut points: line edges as endless lines, arc edges as full circles.
  Point cuts[kMaxCuts];
  int count = 0;
  for (int i = 0; i < 2; ++i) {
    const TrimElement& edge = *edges[i];
    Point found[2];
    int n = 0;
    if (edge.kind == kTrimLine) {
      if (IntersectLL(edge.p[0], edge.p[1], edge.p[3], edge.p[4], x1, y1, x2, y2) == 0) {
        found[0] = {State().intersection.x1, State().intersection.y1};
        n = 1;
      }
    } else if (edge.kind == kTrimArc) {
      if (IntersectLC(x1, y1, x2, y2, edge.p[0], edge.p[1], edge.p[3]) == 0) {
        n = ResultPoints(found);
      }
    }
    for (int j = 0; j < n; ++j) {
      if (InBox(found[j], x1, y1, x2, y2, kLineElementSlack)) cuts[count++] = found[j];
    }
  }

  // Only a cut strictly between the two ends splits the line: one at an end (or
  // just beyond it) leaves nothing to remove on that side.
  const Extended length = std::sqrt(dx * dx + dy * dy);
  auto along = [&](Point p) {
    return ((static_cast<Extended>(p.x) - x1) * dx + (static_cast<Extended>(p.y) - y1) * dy) /
           length;
  };
  Extended position[kMaxCuts];
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const Extended t = along(cuts[i]);
    if (!(t > 0 && t < length)) continue;
    if (Distance(cuts[i].x, cuts[i].y, x1, y1) == 0) continue;
    if (Distance(cuts[i].x, cuts[i].y, x2, y2) == 0) continue;
    cuts[kept] = cuts[i];
    position[kept] = t;
    ++kept;
  }
  // Nearest to the first end first; cuts that coincide count as one.
  for (int i = 0; i < kept; ++i) {
    for (int j = i + 1; j < kept; ++j) {
      if (position[j] < position[i]) {
        std::swap(position[i], position[j]);
        std::swap(cuts[i], cuts[j]);
      }
    }
  }
  int n = 0;
  for (int i = 0; i < kept; ++i) {
    if (n > 0 && Distance(cuts[i].x, cuts[i].y, cuts[n - 1].x, cuts[n - 1].y) == 0) continue;
    cuts[n] = cuts[i];
    position[n] = position[i];
    ++n;
  }
  if (n == 0) return kNotTrimmed;

  // A pick beyond an end counts as picked at that end.
  const Extended picked = std::clamp(along(pick), Extended{0}, length);

  auto setLine = [](TrimElement& e, Point a, Point b) {
    e.kind = kTrimLine;
    e.p = {a.x, a.y, 0.0f, b.x, b.y, 0.0f};
  };
  const Point first{x1, y1};
  const Point second{x2, y2};
  // A section between two cuts: two pieces remain.
  for (int i = 0; i + 1 < n; ++i) {
    if (position[i] <= picked && picked <= position[i + 1]) {
      setLine(element, first, cuts[i]);
      setLine(secondPiece, second, cuts[i + 1]);
      return kTrimmed;
    }
  }
  // An end section: one piece remains.
  if (picked <= position[0]) {
    setLine(element, cuts[0], second);
  } else {
    setLine(element, cuts[n - 1], first);
  }
  return kTrimmed;
}

// ----------------------------------------------------------------- arc element

struct ArcCut {
  Extended offset = 0;  // counter-clockwise from the element's start angle
  float angle = 0;      // direction about the element's centre, 0..2pi
};

int TrimArc(const TrimElement* edges[2], TrimElement& element, TrimElement& secondPiece,
            float pickX, float pickY) {
  const float cx = element.p[0], cy = element.p[1], r = element.p[3];
  const float a1 = element.p[4], a2 = element.p[5];
  if (!(r > 0)) return kNotTrimmed;
  const Sweep sweep = SweepOf(a1, a2);
  const Extended full = kTwoPi;

  ArcCut cuts[kMaxCuts];
  int count = 0;
  for (int i = 0; i < 2; ++i) {
    const TrimElement& edge = *edges[i];
    Point found[2];
    int n = 0;
    if (edge.kind == kTrimLine) {
      if (IntersectLC(edge.p[0], edge.p[1], edge.p[3], edge.p[4], cx, cy, r) == 0) {
        n = ResultPoints(found);
      }
    } else if (edge.kind == kTrimArc) {
      if (IntersectCC(cx, cy, r, edge.p[0], edge.p[1], edge.p[3]) == 0) {
        n = ResultPoints(found);
      }
    }
    for (int j = 0; j < n; ++j) {
      const Point p = found[j];
      // The cut must lie on the edge itself.
      if (edge.kind == kTrimLine) {
        if (!InBox(p, edge.p[0], edge.p[1], edge.p[3], edge.p[4], kLineEdgeSlack)) continue;
      } else {
        const float onEdge = LineAngle(Store(static_cast<Extended>(p.x) - edge.p[0]),
                                       Store(static_cast<Extended>(p.y) - edge.p[1]));
        if (onEdge == kNoAngle || !OnArcEdge(onEdge, edge.p[4], edge.p[5])) continue;
      }
      // ... and inside the element's own sweep (its ends do not split it).
      const float angle = LineAngle(Store(static_cast<Extended>(p.x) - cx),
                                    Store(static_cast<Extended>(p.y) - cy));
      if (angle == kNoAngle) continue;
      Extended offset = Normalize(static_cast<Extended>(angle) - a1);
      if (sweep.full) {
        if (offset > full - kAngleTolerance) offset = 0;
      } else if (!(offset > kAngleTolerance && offset < sweep.length - kAngleTolerance)) {
        continue;
      }
      cuts[count++] = {offset, angle};
    }
  }

  // Smallest offset first (an exchange sort of at most four cuts).
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      if (cuts[j].offset < cuts[i].offset) std::swap(cuts[i], cuts[j]);
    }
  }
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (n > 0 && cuts[i].offset - cuts[n - 1].offset < kAngleTolerance) continue;
    cuts[n++] = cuts[i];
  }
  if (sweep.full && n > 1 && cuts[0].offset + full - cuts[n - 1].offset < kAngleTolerance) {
    --n;  // the last cut is the first one, seen across angle 0
  }
  if (n == 0 || (sweep.full && n < 2)) return kNotTrimmed;

  const float pickAngle = LineAngle(Store(static_cast<Extended>(pickX) - cx),
                                    Store(static_cast<Extended>(pickY) - cy));
  if (pickAngle == kNoAngle) return kNotTrimmed;
  Extended picked = Normalize(static_cast<Extended>(pickAngle) - a1);
  if (!sweep.full && picked > sweep.length) {
    // Picked on the missing part of the circle: the nearer end is meant.
    picked = (picked - sweep.length <= full - picked) ? sweep.length : 0;
  }

  // An unchanged end keeps its value unless it lies outside 0..2pi, where it is
  // reduced so that each piece reads as the sub-arc it is.
  auto keep = [&](float a) {
    return (a >= 0 && a <= kTwoPi) ? a : Store(Normalize(a));
  };
  auto setArc = [&](TrimElement& e, float from, float to) {
    e.kind = kTrimArc;
    e.p = {cx, cy, 0.0f, r, from, to};
  };

  if (sweep.full) {
    // The section holding the pick goes; the rest is one arc.
    for (int i = 0; i + 1 < n; ++i) {
      if (cuts[i].offset <= picked && picked <= cuts[i + 1].offset) {
        setArc(element, cuts[i + 1].angle, cuts[i].angle);
        return kTrimmed;
      }
    }
    setArc(element, cuts[0].angle, cuts[n - 1].angle);
    return kTrimmed;
  }

  for (int i = 0; i + 1 < n; ++i) {
    if (cuts[i].offset <= picked && picked <= cuts[i + 1].offset) {
      setArc(element, keep(a1), cuts[i].angle);
      setArc(secondPiece, cuts[i + 1].angle, keep(a2));
      return kTrimmed;
    }
  }
  if (picked <= cuts[0].offset) {
    setArc(element, cuts[0].angle, keep(a2));
  } else {
    setArc(element, keep(a1), cuts[n - 1].angle);
  }
  return kTrimmed;
}

}  // namespace

int TrimElementAt(const TrimElement& edge1, const TrimElement& edge2, TrimElement& element,
                  TrimElement& secondPiece, float pickX, float pickY) {
  secondPiece = TrimElement{};
  if (!IsFiniteElement(element) || !std::isfinite(pickX) || !std::isfinite(pickY)) {
    return kNotTrimmed;
  }
  const TrimElement none{};
  // Edges of an unknown kind, or holding values that are not numbers, cut nothing.
  const TrimElement* edges[2] = {&edge1, &edge2};
  for (auto& edge : edges) {
    if ((edge->kind != kTrimLine && edge->kind != kTrimArc) || !IsFiniteElement(*edge)) {
      edge = &none;
    }
  }
  const TrimElement original = element;
  int status = kNotTrimmed;
  if (element.kind == kTrimLine) {
    status = TrimLine(edges, element, secondPiece, pickX, pickY);
  } else if (element.kind == kTrimArc) {
    status = TrimArc(edges, element, secondPiece, pickX, pickY);
  }
  if (status != kTrimmed) {
    element = original;
    secondPiece = TrimElement{};
  }
  return status;
}

}  // namespace qbx::geomlib
