/*
 * Generates hole positions for grids, bolt circles, lines, rectangle outlines and point lists,
 * calling a visitor for each hole and answering the point for the cancel line. Beside the visits
 * stand counts that predict the number of calls without making them, and checks that refuse
 * unusable inputs. A count must round and clamp exactly as its visit's loops do, because the drill
 * writer tests the budget on the count and then runs the visit.
 */
#include "generators/core/hole_patterns.h"

#include <cmath>

#include "generators/core/counts.h"
#include "shell/core/numeric_helpers.h"

namespace qbx::generators {

namespace {

// A count that Count16 cannot represent becomes 0, which AtLeastOne refuses and which leaves a
// counting loop with nothing to do.
int Whole(double value) { return Count16(value).value_or(0); }

float Radians(float degrees) { return static_cast<float>(degrees * kDegreesToRadians); }

std::optional<Refusal> AtLeastOne(const char* control, const char* caption, float count) {
  if (Whole(count) >= 1) return std::nullopt;
  return Refusal{control, std::string(caption) + " must be at least 1"};
}

// A spacing of 0 puts every hole on the first one's spot.
std::optional<Refusal> NotStacked(const char* control, const char* caption, float spacing,
                                  float count) {
  // With a single hole the spacing is never used to place a second one, so 0 is accepted there.
  if (spacing != 0.0f || Whole(count) <= 1) return std::nullopt;
  return Refusal{control, std::string(caption) + " must not be 0 with more than one hole"};
}

}  // namespace

std::optional<Refusal> CheckGridPattern(const GridPattern& p) {
  if (auto r = AtLeastOne("NholesX", "Number of Columns", p.columns)) return r;
  if (auto r = AtLeastOne("NholesY", "Number of Rows", p.rows)) return r;
  if (auto r = NotStacked("Distbetcol", "Distance Between Columns", p.columnSpacing, p.columns)) {
    return r;
  }
  return NotStacked("Distbetrow", "Distance Between Rows", p.rowSpacing, p.rows);
}

std::optional<Refusal> CheckBoltCirclePattern(const BoltCirclePattern& p, bool arcOfHoles) {
  if (auto r = AtLeastOne("Nholes", "Number of Holes", p.holes)) return r;
  if (auto r = RequirePositive("BC_Dia", "Bolt Circle Diameter", p.diameter)) return r;
  if (!arcOfHoles) return std::nullopt;
  return NotStacked("Angbet", "Angle Between Holes", p.stepDegrees, p.holes);
}

std::optional<Refusal> CheckLinearPattern(const LinearPattern& p, bool byEndPoint) {
  if (auto r = AtLeastOne("Nholes", "Number of Holes", p.holes)) return r;
  // Both refusals below need the same condition. Only the control and the wording differ, since
  // with an end point the user never typed a spacing.
  if (p.spacing != 0.0f || Whole(p.holes) <= 1) return std::nullopt;
  if (byEndPoint) {
    return Refusal{"xend", "The End Point must not be the Start Point with more than one hole"};
  }
  return NotStacked("Distbet", "Distance Between Holes", p.spacing, p.holes);
}

// Drills the rows back and forth so that each row starts at the column where the previous one
// ended. With xstart 0, three columns and spacing 0.5, row one runs 0, 0.5, 1 and row two runs 1,
// 0.5, 0.
HolePoint VisitGrid(const GridPattern& p, const HoleVisitor& visit) {
  const float angle = Radians(p.angleDegrees);
  const int columns = Whole(p.columns);
  const int rows = Whole(p.rows);
  const float dc = p.columnSpacing;
  const float step = std::fabs(dc);
  auto drill = [&](float x, float y) {
    // x and y are the lambda's own copies, so the turn about the start point does not disturb
    // runningX and rowY, which stay in unrotated coordinates.
    shell::RotatePoint(x, y, p.xstart, p.ystart, angle);
    visit(x, y);
  };
  float runningX = p.xstart;
  float rowY = p.ystart;
  for (int i = 1; i <= columns; ++i) {
    runningX = static_cast<float>(p.xstart + static_cast<double>(i - 1) * dc);
    drill(runningX, rowY);
  }
  // Steps one column past the row's end, because the next row moves before it drills: from 1.5 the
  // first move of -0.5 lands on 1.
  runningX = static_cast<float>(static_cast<double>(runningX) + dc);
  // The second row runs against the sign of the spacing; a negative spacing made the first row run
  // toward smaller X, so the second must increase.
  bool increasing = dc < 0;
  if (p.rows > 1) {
    for (int r = 2; r <= rows; ++r) {
      rowY = static_cast<float>(p.ystart + static_cast<double>(r - 1) * p.rowSpacing);
      const double move = increasing ? step : -static_cast<double>(step);
      for (int k = 1; k <= columns; ++k) {
        runningX = static_cast<float>(runningX + move);
        drill(runningX, rowY);
      }
      runningX = static_cast<float>(runningX + move);
      increasing = !increasing;
    }
  }
  // The answer lies one column step beyond the last hole and is not turned by the pattern angle.
  return {runningX, rowY};
}

long long CountGrid(const GridPattern& p) {
  const long long columns = Whole(p.columns);
  if (columns <= 0) return 0;
  const long long rows = p.rows > 1 ? Whole(p.rows) : 1;
  // The visit drills the first row whatever the row count is, so the count never uses fewer than
  // one row.
  return columns * (rows < 1 ? 1 : rows);
}

HolePoint VisitBoltCircle(const BoltCirclePattern& p, const HoleVisitor& visit) {
  const float radius = static_cast<float>(p.diameter / 2.0);
  float step = Radians(p.stepDegrees);
  float current = Radians(p.firstAngleDegrees);
  // Mirroring negates the first angle as well as the step, so for direction 1 both are measured
  // clockwise: a first angle of 30 with a step of 45 gives holes at -30, -75 and so on.
  if (p.direction == 1) {
    step = -step;
    current = -current;
  }
  HolePoint last;
  const int holes = Whole(p.holes);
  for (int i = 1; i <= holes; ++i) {
    last.x = static_cast<float>(p.xcentre + radius * std::cos(static_cast<double>(current)));
    last.y = static_cast<float>(p.ycentre + radius * std::sin(static_cast<double>(current)));
    visit(last.x, last.y);
    current = static_cast<float>(static_cast<double>(current) + step);
  }
  return last;
}

long long CountBoltCircle(const BoltCirclePattern& p) {
  const int holes = Whole(p.holes);
  return holes > 0 ? holes : 0;
}

HolePoint VisitLinear(const LinearPattern& p, const HoleVisitor& visit) {
  const float angle = Radians(p.angleDegrees);
  const double c = std::cos(static_cast<double>(angle));
  const double s = std::sin(static_cast<double>(angle));
  HolePoint last{p.xstart, p.ystart};
  // The start point is drilled before the count is looked at, which is why CountLinear never
  // answers less than 1.
  visit(last.x, last.y);
  const int holes = Whole(p.holes);
  for (int i = 2; i <= holes; ++i) {
    // Each distance is taken from the start, not from the previous hole, so rounding to 32 bits
    // does not build up along the line.
    const double along = static_cast<double>(i - 1) * p.spacing;
    last.x = static_cast<float>(p.xstart + c * along);
    last.y = static_cast<float>(p.ystart + s * along);
    visit(last.x, last.y);
  }
  return last;
}

long long CountLinear(const LinearPattern& p) {
  const int holes = Whole(p.holes);
  return holes > 1 ? holes : 1;
}

// The spacings along X and Y, from the counts as entered.
HolePoint RectangleSpacing(const RectanglePattern& p) {
  // The holes include both corners, so 8 holes from 0 to 5 have 7 gaps of about 0.714. A count of
  // 1 would make the divisor 0 and must be ruled out beforehand.
  return {static_cast<float>((static_cast<double>(p.xend) - p.xstart) / (p.holesX - 1.0)),
          static_cast<float>((static_cast<double>(p.yend) - p.ystart) / (p.holesY - 1.0))};
}

std::optional<Refusal> CheckRectanglePattern(const RectanglePattern& p) {
  const HolePoint spacing = RectangleSpacing(p);
  if (spacing.x == 0.0f) {
    return Refusal{"xend", "The Opposite Corner in -X- must not be the Start Point in -X-: "
                           "the holes would stack on one spot"};
  }
  if (spacing.y == 0.0f) {
    return Refusal{"Yend", "The Opposite Corner in -Y- must not be the Start Point in -Y-: "
                           "the holes would stack on one spot"};
  }
  return std::nullopt;
}

// Walks the outline once, starting at the start corner, and drills each corner a single time. For
// 8 by 8 holes the four loops give 8, 7, 7 and 6 holes, 28 in all.
HolePoint VisitRectangle(const RectanglePattern& p, const HoleVisitor& visit) {
  const float angle = Radians(p.angleDegrees);
  const double nx = p.holesX;
  const double ny = p.holesY;
  const auto [dx, dy] = RectangleSpacing(p);
  HolePoint last;
  auto drill = [&](double x, double y) {
    float hx = static_cast<float>(x);
    float hy = static_cast<float>(y);
    shell::RotatePoint(hx, hy, p.xstart, p.ystart, angle);
    // Stored after the turn, so the cancel line stands on the last hole as drilled.
    last = {hx, hy};
    visit(hx, hy);
  };
  const double rightX = p.xstart + (nx - 1) * dx;
  const double topY = p.ystart + (ny - 1) * dy;
  for (int i = 1, n = Whole(nx); i <= n; ++i) drill(p.xstart + (i - 1) * static_cast<double>(dx), p.ystart);
  for (int i = 1, n = Whole(ny - 1); i <= n; ++i) drill(rightX, p.ystart + i * static_cast<double>(dy));
  // Starts one hole in from the far corner, which the second side has already drilled, and ends on
  // the corner above the start. The last side then leaves out both of its corners.
  for (int i = Whole(nx - 1); i >= 1; --i) drill(p.xstart + (i - 1) * static_cast<double>(dx), topY);
  for (int i = Whole(ny - 2); i >= 1; --i) drill(p.xstart, p.ystart + i * static_cast<double>(dy));
  return last;
}

long long CountRectangle(const RectanglePattern& p) {
  auto atLeastZero = [](int n) { return n > 0 ? static_cast<long long>(n) : 0LL; };
  const double nx = p.holesX;
  const double ny = p.holesY;
  // The subtraction comes before the rounding, as in the loops. With halves going to even, 3.5
  // rounds to 4 but 3.5 - 1 rounds to 2, so rounding first would give another total.
  return atLeastZero(Whole(nx)) + atLeastZero(Whole(ny - 1)) + atLeastZero(Whole(nx - 1)) +
         atLeastZero(Whole(ny - 2));
}

HolePoint VisitPoints(const std::vector<HolePoint>& points, const HoleVisitor& visit) {
  HolePoint last;
  for (const HolePoint& point : points) {
    visit(point.x, point.y);
    last = point;
  }
  // An empty list answers the default point, 0, 0.
  return last;
}

}  // namespace qbx::generators
