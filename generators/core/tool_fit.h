#pragma once
// Whether the tool can cut the shape it is asked to: an offset spline bends no
// tighter than the tool radius on the cutting side (else the tool centre path
// loops and the tool cuts into the curve), and the polygon pocket's rings
// stand close enough for the tool to clear the material between them at
// their sharpest corner. Both read the points as the library reads them; a
// point list the library refuses passes here, and the library's status says
// why.
#include <optional>
#include <string>
#include <vector>

#include "generators/core/cutting_paths.h"
#include "generators/core/field_domain.h"

namespace qbx::generators {

// The typed points as the library reads them: chord-length parameters summed
// in extended precision and stored as floats. Nothing for a count outside
// 2..50.
struct SplineKnots {
  std::vector<float> xs, ys, ts;
};
std::optional<SplineKnots> ReadSplineKnots(const SplineArgs& a);
// The typed point (1 for the first) whose parameter lies nearest to t.
int NearestKnot(const SplineKnots& knots, double t);

// The smallest radius of curvature of the spline on the side the tool cuts
// and the typed point it lies nearest to (1 for the first).
struct TightestBend {
  double radius = 0;
  int nearPoint = 0;
};

// Nothing on the line, for a curve that does not bend towards the tool or a
// point list the library refuses.
std::optional<TightestBend> SplineTightestBend(const SplineArgs& a);

// True when the tool clears the material between each ring of the pocket
// and the ring before it at every corner (or the library refuses the
// polygon, the tool or a value, and says why itself).
bool PocketRingsClear(const PocketArgs& a);
// The largest stepover up to a.stepover whose rings are clear, found between
// the bound of the sharpest corner any ring can have (which always clears)
// and a.stepover; nothing when the library refuses the polygon or the tool.
std::optional<double> LargestClearingStepover(const PocketArgs& a);

// "The tool is too large for the curve near point N: smallest radius R" on
// TDia when the tool radius passes the tightest bend (R printed to 0.0001,
// rounded down).
std::optional<Refusal> CheckSplineBend(const SplineArgs& a);
// "Step Over leaves material in the pocket's corners: the largest that clears
// them is S" on Stepover when the rings are not clear.
std::optional<Refusal> CheckPocketCorners(const PocketArgs& a);

// A positive length as the messages print it: rounded down at `decimals`, so
// that the printed value itself is accepted.
std::string FloorText(double value, int decimals);

}  // namespace qbx::generators
