/*
 * Works out geometry from the drawing's tables and from single records: extents, nearest ends,
 * mirrored points, closed arcs and two printed marks. The table functions read the drawing and
 * change nothing in it; results come back by value or through reference parameters. ArcEnds turns
 * an arc's centre, radius and radian angles into end points for the nearest-end search, while Box
 * gathers points for ComputeExtents.
 */
#include "geometry/core/helpers.h"

#include <cmath>
#include <utility>

#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "shell/core/program_state.h"

namespace qbx::geometry {

namespace {

constexpr double kDegToRad = 0.0174532925;
constexpr double kQuarterTurn = 1.570796327;

// The first point sets both corners, so the origin does not slip into the box of a drawing that
// lies far from it; until then Any() is false and the zeros mean nothing.
class Box {
 public:
  void Include(float x, float y) {
    if (!any_) {
      maxX = minX = x;
      maxY = minY = y;
      any_ = true;
      return;
    }
    if (x > maxX) maxX = x;
    if (y > maxY) maxY = y;
    if (x < minX) minX = x;
    if (y < minY) minY = y;
  }
  bool Any() const { return any_; }
  float maxX = 0, maxY = 0, minX = 0, minY = 0;

 private:
  bool any_ = false;
};

void ArcEnds(const Entity& e, float& sx, float& sy, float& ex, float& ey) {
  sx = static_cast<float>(e.X1 + e.R * std::cos(static_cast<double>(e.A1)));
  sy = static_cast<float>(e.Y1 + e.R * std::sin(static_cast<double>(e.A1)));
  ex = static_cast<float>(e.X1 + e.R * std::cos(static_cast<double>(e.A2)));
  ey = static_cast<float>(e.Y1 + e.R * std::sin(static_cast<double>(e.A2)));
}

}  // namespace

void ComputeExtents(const Drawing& drawing, float& maxX, float& maxY, float& minX, float& minY) {
  Box box;
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    const Entity& e = drawing.Entities[slot];
    switch (e.Kind) {
      case entity_kind::kPoint:
        box.Include(e.X1, e.Y1);
        break;
      case entity_kind::kLine:
        box.Include(e.X1, e.Y1);
        box.Include(e.X2, e.Y2);
        break;
      case entity_kind::kArc:
        // Two opposite corners take in the whole circle's square, so a short arc counts as large
        // as its full circle.
        box.Include(e.X1 - e.R, e.Y1 - e.R);
        box.Include(e.X1 + e.R, e.Y1 + e.R);
        break;
      default:
        break;
    }
  }
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    const ToolMotion& m = drawing.ToolMotions[slot];
    switch (m.Kind) {
      case motion_kind::kRapid:
      case motion_kind::kLinear:
        box.Include(m.P1, m.P2);
        box.Include(m.P4, m.P5);
        break;
      case motion_kind::kClockwise:
      case motion_kind::kCounterClockwise:
        box.Include(m.P1 - m.P3, m.P2 - m.P3);
        box.Include(m.P1 + m.P3, m.P2 + m.P3);
        break;
      default:
        break;
    }
  }
  if (!box.Any()) return;
  const float spanX = std::fabs(box.maxX - box.minX);
  const float spanY = std::fabs(box.maxY - box.minY);
  // A NaN span (a value no reader lets in) leaves the window as well.
  if (!(spanX >= 0.0001f) || !(spanY >= 0.0001f)) return;
  // Two finite coordinates can lie further apart than a float can hold, such as -3e38 and 3e38,
  // which makes the span infinite.
  if (!std::isfinite(spanX) || !std::isfinite(spanY)) return;
  const float marginX = 0.05f * spanX;
  const float marginY = 0.05f * spanY;
  const float grown[4] = {box.maxX + marginX, box.maxY + marginY, box.minX - marginX,
                          box.minY - marginY};
  // A box at the very end of the float range would grow past it.
  for (float v : grown) {
    if (!std::isfinite(v)) return;
  }
  // Written after the last check, so the caller gets four new values or keeps the four old ones. A
  // box of 0..10 by 0..4 comes out as -0.5..10.5 by -0.2..4.2.
  maxX = grown[0];
  maxY = grown[1];
  minX = grown[2];
  minY = grown[3];
}

int NearestEndpointEntity(const Drawing& drawing, float x, float y) {
  float best = 10000.0f;
  int bestSlot = -1;
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    const Entity& e = drawing.Entities[slot];
    if ((e.Kind != entity_kind::kLine && e.Kind != entity_kind::kArc) || e.Mark >= 100) continue;
    // Right for a line as they stand; an arc's X1, Y1 is its centre, so ArcEnds replaces all four
    // values.
    float sx = e.X1, sy = e.Y1, ex = e.X2, ey = e.Y2;
    if (e.Kind == entity_kind::kArc) ArcEnds(e, sx, sy, ex, ey);
    const float d = MinOf(shell::PointDistance(x, y, sx, sy), shell::PointDistance(x, y, ex, ey));
    if (d < best) {
      best = d;
      bestSlot = slot;
    }
  }
  return bestSlot;
}

bool IsZeroLength(float v) {
  const float limit = shell::Program().MetricUnits ? 0.0254f : 0.001f;
  return std::fabs(v) < limit;
}

void MirrorPoint(float& x, float& y, float lineX, float lineY, float lineAngle) {
  const float x2 = static_cast<float>(lineX + std::cos(static_cast<double>(lineAngle)));
  const float y2 = static_cast<float>(lineY + std::sin(static_cast<double>(lineAngle)));
  // The sign of d picks the side: (0, 1) over the X axis needs d = -1, so that the step of 2d
  // along the normal ends at (0, -1).
  const float d = shell::lib::Dist_Pt_Line(x, y, lineX, lineY, x2, y2);
  const double normal = lineAngle + kQuarterTurn;
  x = static_cast<float>(x + 2.0 * d * std::cos(normal));
  y = static_cast<float>(y + 2.0 * d * std::sin(normal));
}

bool IsFullCircle(const Entity& e) {
  if (e.Kind != entity_kind::kArc) return false;
  // Angles a whole turn apart (as stored in single precision) are a circle
  // whatever the radius: on a large radius the end points of 0 and the float
  // nearest 2 pi lie further apart than the zero tolerance.
  const double turns = std::fabs(static_cast<double>(e.A2) - e.A1) / (2 * 3.14159265358979323846);
  // The float nearest two pi against 0 gives about 1.00000003 turns and passes; equal angles give
  // 0 turns and are left to the end point test below, which accepts them.
  if (turns > 0.5 && std::fabs(turns - std::round(turns)) < 1e-6) return true;
  const double r = e.R;
  const float dx = static_cast<float>(r * std::cos(static_cast<double>(e.A2)) -
                                      r * std::cos(static_cast<double>(e.A1)));
  const float dy = static_cast<float>(r * std::sin(static_cast<double>(e.A2)) -
                                      r * std::sin(static_cast<double>(e.A1)));
  return shell::IsNearZero(dx) != 0 && shell::IsNearZero(dy) != 0;
}

void PrintPointMark(DrawingTarget& target, float x, float y) {
  const float s = target.ScaleWidth() / 60;
  target.SetLineStyle(LineStyle::Solid);
  // With a target 600 wide s is 10, so the strokes run between corners 5 to each side of the
  // point.
  target.Line(x - s / 2, y + s / 2, x - s / 2 + s, y + s / 2 - s);
  target.Line(x + s / 2, y + s / 2, x + s / 2 - s, y + s / 2 - s);
  target.MoveTo(x, y);
}

void PrintToolCircle(DrawingTarget& target, float x, float y, float diameter) {
  const float r = diameter / 2;
  float px = x + r;
  float py = y;
  target.MoveTo(px, py);
  for (int i = 1; i <= 36; ++i) {
    const double a = 10 * i * kDegToRad;
    const float nx = static_cast<float>(x + r * std::cos(a));
    const float ny = static_cast<float>(y + r * std::sin(a));
    // Clipping works on copies: px, py must keep the unclipped end, or the next chord would start
    // at the clip edge.
    float cx1 = px, cy1 = py, cx2 = nx, cy2 = ny;
    const int16_t clip = shell::lib::Clipper(cx1, cy1, cx2, cy2);
    if (clip == 0 || clip == 1) target.Line(cx1, cy1, cx2, cy2);
    px = nx;
    py = ny;
  }
  target.MoveTo(x, y);
}

}  // namespace qbx::geometry
