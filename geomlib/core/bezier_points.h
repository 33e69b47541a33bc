#pragma once
// Points along the Bezier curve of a control polygon, at parameters evenly
// spaced from 0 to 1.
#include <span>
#include <vector>

#include "geomlib/core/curve_point.h"

namespace qbx::geomlib {

inline constexpr int kFewestBezierControls = 3;
inline constexpr int kMostBezierControls = 50;
inline constexpr int kMostCurvePoints = 250;

// The curve of control.size() control points (3..50) at pointCount
// parameters 0, 1/(pointCount - 1), .., 1 (pointCount 1 gives the point at
// 0 alone). t = 0 and t = 1 give the first and last control points exactly.
// A control count outside 3..50, or a pointCount outside 1..250, gives no
// points.
std::vector<CurvePoint> BezierPoints(std::span<const CurvePoint> control, int pointCount);

}  // namespace qbx::geomlib
