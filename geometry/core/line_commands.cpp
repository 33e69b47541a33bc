// The Line menu: lines from typed values and clicks, parallels, extended
// ends, and lines tangent to one or two circles.
#include <cmath>

#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "geometry/core/construction_commands.h"
#include "geometry/core/construction_flow.h"
#include "geometry/core/offsets.h"
#include "geometry/core/tangents.h"

namespace qbx::geometry {

namespace msg = construction_messages;
namespace rows = ecoords_rows;
using namespace entity_kind;

namespace {

// Only the first row gets a text here and the other rows keep their default, which suits the
// commands that ask for one value and offer the last distance or angle.
EcoordsTexts FirstText(float value) {
  EcoordsTexts texts;
  texts[0] = EcoordsText(value);
  return texts;
}

// Adds the line when it has a length, else the "same points" message.
void AddLineWithLength(ConstructionRun& run, float x1, float y1, float x2, float y2) {
  // Ends that are not finite skip this test and are left to run.Add, so the message is kept for
  // finite ends that coincide.
  if (std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2) &&
      !(shell::PointDistance(x1, y1, x2, y2) > 0)) {
    return run.Fail(msg::kSamePoints);
  }
  run.Add(LineEntity(x1, y1, x2, y2));
}

}  // namespace

void LineCoordinates(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  run.Prompt("Enter the Coordinates of the Line");
  if (!run.Value(rows::kLineCoordinates, {})) return;
  // Rows 1 and 2 hold the start and rows 3 and 4 the end; TypedPoint turns each pair into drawing
  // coordinates.
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  TypedPoint(EcoordsValue(1), EcoordsValue(2), x1, y1);
  TypedPoint(EcoordsValue(3), EcoordsValue(4), x2, y2);
  AddLineWithLength(run, x1, y1, x2, y2);
}

void LineCursor(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  const std::optional<Click> start = run.Position("Start point of line, ");
  if (!start) return;
  WindowView& view = run.view();
  const float x1 = start->x, y1 = start->y;
  // The rubber line follows the mouse from the start until the end's click.
  view.RubberAnchorX = x1;
  view.RubberAnchorY = y1;
  // The moving end starts 0.01 off the anchor on both axes, so a start at (2, 3) gives a first
  // rubber line to (2.01, 3.01).
  view.RubberEndX = x1 + 0.01f;
  view.RubberEndY = y1 + 0.01f;
  view.RubberLine = true;
  view.ButtonHeld = true;
  run.window().PumpEvents();
  const std::optional<Click> end = run.Position("End point of line, ");
  // Both flags are cleared before the end is tested, so giving up on the second click also takes
  // the rubber line away.
  view.RubberLine = false;
  view.ButtonHeld = false;
  if (!end) return;
  run.Add(LineEntity(x1, y1, end->x, end->y));
}

void LineHorizontal(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  if (!run.Value(rows::kLineHorizontal, FirstText(run.state().LastDistance))) return;
  float v = EcoordsValue(1);
  // In lathe mode the typed value is halved before it becomes a height: 3 puts the line at 1.5.
  if (TheChoices().LatheMode) v = v / 2;
  const WorldWindow& w = run.view().ViewWindow;
  // The line spans the view as it is now, from right to left, and keeps that length when the view
  // changes later. It points at pi, the direction in which OffsetLine leaves the ends unexchanged.
  run.Add(LineEntity(w.XMax, v, w.XMin, v));
}

void LineVertical(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  if (!run.Value(rows::kLineVertical, FirstText(run.state().LastDistance))) return;
  const float h = EcoordsValue(1);
  const WorldWindow& w = run.view().ViewWindow;
  run.Add(LineEntity(h, w.YMax, h, w.YMin));
}

void LineParallel(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked base = run.Pick("Select the Base Line", {kLine});
  const std::optional<Click> side = run.Position("Side to offset to, ");
  if (!base || !side) return;
  const float sideX = side->x, sideY = side->y;
  if (!run.Value(rows::kLineParallel, FirstText(run.state().LastDistance))) return;
  const float d = EcoordsValue(1);
  // Written as a negated test so that NaN fails here too; infinity passes it and is caught by the
  // next check.
  if (!(d > 0)) return run.Fail(msg::kOffsetNotPositive);
  if (!std::isfinite(d)) return run.Fail(msg::kOutOfRange);
  // Stored only after both checks, so a rejected distance is not offered as the next default.
  run.state().LastDistance = d;
  // OffsetLine works in place and may exchange the ends, hence the copies; the new line can run
  // opposite to its base.
  float x1 = base.entity.X1, y1 = base.entity.Y1, x2 = base.entity.X2, y2 = base.entity.Y2;
  OffsetLine(x1, y1, x2, y2, d, sideX, sideY);
  run.Add(LineEntity(x1, y1, x2, y2));
}

void LineExtendOneEnd(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked line = run.Pick("Select the Line Near the End to Extend", {kLine});
  if (!line) return;
  if (!run.Value(rows::kLineExtend, FirstText(run.state().LastDistance))) return;
  const float d = EcoordsValue(1);
  if (!(d > 0)) return run.Fail(msg::kDistanceNotPositive);
  if (!std::isfinite(d)) return run.Fail(msg::kOutOfRange);
  run.state().LastDistance = d;
  Entity e = line.entity;
  const float toEnd = std::fabs(shell::PointDistance(line.pickX, line.pickY, e.X2, e.Y2));
  const float toStart = std::fabs(shell::PointDistance(line.pickX, line.pickY, e.X1, e.Y1));
  // The end nearer to the pick moves, and a pick equally far from both moves the second end.
  if (toEnd <= toStart) {
    // The angle runs from the fixed end out through the moving one, so adding d lengthens the
    // line: (0, 0) to (4, 0) with d = 2 ends at X2 = 6, or at X1 = -2 when picked near the start.
    const double a = shell::DirectionAngle(e.X2 - e.X1, e.Y2 - e.Y1);
    e.X2 = static_cast<float>(e.X2 + d * std::cos(a));
    e.Y2 = static_cast<float>(e.Y2 + d * std::sin(a));
  } else {
    const double a = shell::DirectionAngle(e.X1 - e.X2, e.Y1 - e.Y2);
    e.X1 = static_cast<float>(e.X1 + d * std::cos(a));
    e.Y1 = static_cast<float>(e.Y1 + d * std::sin(a));
  }
  // Tested on the copy before the slot is written, so an overflowing end leaves the drawing as it
  // was.
  if (!IsFinite(e)) return run.Fail(msg::kOutOfRange);
  // Changed in its own slot: the drawing is changed too.
  drawing.Entities[line.slot] = e;
  run.state().Modified = true;
  window.DrawEntity(e);
  window.PumpEvents();
}

void LineTangentToOne(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked picked = run.Pick("Select a Point / Circle to be Tangent to", {kPoint, kArc});
  if (!picked) return;
  if (!run.Value(rows::kLineTangentToOne, FirstText(run.state().LastAngle))) return;
  const float t = EcoordsValue(1);
  // Kept in degrees as typed; zero and negative angles are accepted, unlike the distances above.
  run.state().LastAngle = t;
  const double theta = t * kDegreesToRadians;
  // Half the view's width is laid off on both sides of the centre. With XMin = -5, XMax = 5, angle
  // 0 and a point at (1, 2), the line runs from (-4, 2) to (6, 2).
  const double half = (static_cast<double>(run.view().ViewWindow.XMax) -
                       run.view().ViewWindow.XMin) / 2;
  const Entity& c = picked.entity;
  float x1 = static_cast<float>(c.X1 - half * std::cos(theta));
  float y1 = static_cast<float>(c.Y1 - half * std::sin(theta));
  float x2 = static_cast<float>(c.X1 + half * std::cos(theta));
  float y2 = static_cast<float>(c.Y1 + half * std::sin(theta));
  // For a point the line through it is already the answer. For an arc it passes through the centre
  // and is moved by the radius toward the pick: centre (0, 0), R = 2, angle 0 and a pick above
  // give a line at y = 2.
  if (c.Kind == kArc) OffsetLine(x1, y1, x2, y2, c.R, picked.pickX, picked.pickY);
  run.Add(LineEntity(x1, y1, x2, y2));
}

void LineTangentToTwo(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked first = run.Pick("Select the First Point or Arc", {kPoint, kArc});
  Picked second = run.Pick("Select the Second Point or Arc", {kPoint, kArc});
  if (!first || !second) return;
  // The two picks as arguments select the overload that computes the tangent, not this command.
  const auto line = LineTangentToTwo(first, second);
  if (!line) return run.Fail(msg::kNoTangentLine);
  // The computed ends can still coincide, so they go through the same length test as typed ones.
  AddLineWithLength(run, line->x1, line->y1, line->x2, line->y2);
}

}  // namespace qbx::geometry
