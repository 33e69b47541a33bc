#pragma once
// Whether the tool-centre points the library wrote for an offset spline keep
// the tool clear of the curve. The library offsets each sample along the
// chord to the next one, so where the curve bends towards the tool a centre
// can come nearer than the tool radius even when the radius is below the
// tightest bend; this reads the points as written and measures them against
// the curve itself.
#include <optional>
#include <span>

#include "generators/core/cutting_paths.h"
#include "generators/core/field_domain.h"

namespace qbx::generators {

struct CentrePoint {
  double x = 0, y = 0;
};

// The tool-centre points of the cut (in order, one per sample of the curve)
// measured against the finely sampled curve near each: when any lies closer
// than the tool radius less the cutting tolerance, the refusal on TDia names
// the typed point nearest it and a smaller diameter whose points pass (or,
// when none is found, the smallest distance). Nothing for a cut on the curve,
// points that do not match the library's samples, or points that pass.
std::optional<Refusal> CheckSplineCentres(const SplineArgs& a, std::span<const CentrePoint> centres);

}  // namespace qbx::generators
