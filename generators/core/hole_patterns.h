#pragma once
// The hole patterns: where each hole lies, in drilling order, and where the
// cancel line stands. Inputs are the 32-bit values the dialogs took at OK;
// every position is computed in double and stored as a 32-bit float.
// Counts are made 16-bit whole numbers here (nearest, halves to even); a
// count beyond that range gives no hole (the dialogs refuse such counts).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "generators/core/field_domain.h"

namespace qbx::generators {

struct HolePoint {
  float x = 0, y = 0;
};

// Called for each hole in order.
using HoleVisitor = std::function<void(float x, float y)>;

struct GridPattern {
  float xstart = 0, ystart = 0;
  float columns = 8, rows = 8;
  float columnSpacing = 0.5f, rowSpacing = 1.0f;
  float angleDegrees = 0;
};

struct BoltCirclePattern {
  float holes = 8, diameter = 2, firstAngleDegrees = 0;
  float xcentre = 0, ycentre = 0;
  float stepDegrees = 45;
  int16_t direction = -1;  // 1 clockwise, -1 counter-clockwise
};

struct LinearPattern {
  float holes = 8, xstart = 0, ystart = 0;
  float angleDegrees = 0, spacing = 0.5f;
};

struct RectanglePattern {
  float xstart = 0, ystart = 0, xend = 5, yend = 4;
  float holesX = 8, holesY = 8;
  float angleDegrees = 0;
};

// Each visits the holes and answers the cancel line's X and Y.
HolePoint VisitGrid(const GridPattern& p, const HoleVisitor& visit);
HolePoint VisitBoltCircle(const BoltCirclePattern& p, const HoleVisitor& visit);
HolePoint VisitLinear(const LinearPattern& p, const HoleVisitor& visit);
HolePoint VisitRectangle(const RectanglePattern& p, const HoleVisitor& visit);
HolePoint VisitPoints(const std::vector<HolePoint>& points, const HoleVisitor& visit);

// The number of holes each would visit, from the inputs alone.
long long CountGrid(const GridPattern& p);
long long CountBoltCircle(const BoltCirclePattern& p);
long long CountLinear(const LinearPattern& p);
long long CountRectangle(const RectanglePattern& p);

// The checks at OK beyond whole counts and the record budget: at least one
// hole, a bolt circle of some size, and no two holes stacked on one spot by a
// spacing of 0 (the random holes keep their repeats). byEndPoint: the linear
// pattern's spacing comes from its end point.
std::optional<Refusal> CheckGridPattern(const GridPattern& p);
std::optional<Refusal> CheckBoltCirclePattern(const BoltCirclePattern& p, bool arcOfHoles);
std::optional<Refusal> CheckLinearPattern(const LinearPattern& p, bool byEndPoint);
// At least 2 holes each way are the run's own count check; here an opposite
// corner level with the start corner, which stacks the holes of a side.
std::optional<Refusal> CheckRectanglePattern(const RectanglePattern& p);

}  // namespace qbx::generators
