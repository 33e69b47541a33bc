#include "geometry/core/drawing.h"

#include <array>
#include <cmath>
#include <utility>

#include "geometry/core/helpers.h"
#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"

namespace qbx::geometry {
namespace {

constexpr double kFullTurn = 6.283185307;
constexpr double kChordStep = 0.0174532925;  // one degree

bool Finite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// Clips copies of the segment; true when any of it was drawn.
bool ClippedLine(DrawingTarget& target, float x1, float y1, float x2, float y2) {
  const int16_t clip = shell::lib::Clipper(x1, y1, x2, y2);
  if (clip != 0 && clip != 1) return false;
  target.Line(x1, y1, x2, y2);
  return true;
}

// Chords along the circle about (cx, cy) from angle start through sweep
// radians (negative: clockwise), one degree each, then a last chord to the
// end angle. Returns whether the last chord was at least partly visible.
bool DrawChords(DrawingTarget& target, double cx, double cy, double r, double start,
                double sweep) {
  const double magnitude = std::fabs(sweep);
  const double direction = sweep < 0 ? -1.0 : 1.0;
  const long steps = static_cast<long>(std::floor(magnitude / kChordStep));
  float px = static_cast<float>(cx + r * std::cos(start));
  float py = static_cast<float>(cy + r * std::sin(start));
  // The chord ends by turning the radius vector one step at a time.
  const double c = std::cos(kChordStep), s = direction * std::sin(kChordStep);
  double vx = r * std::cos(start), vy = r * std::sin(start);
  for (long i = 1; i <= steps; ++i) {
    const double nvx = vx * c - vy * s;
    vy = vx * s + vy * c;
    vx = nvx;
    const float nx = static_cast<float>(cx + vx);
    const float ny = static_cast<float>(cy + vy);
    ClippedLine(target, px, py, nx, ny);
    px = nx;
    py = ny;
  }
  const double end = start + sweep;
  const float ex = static_cast<float>(cx + r * std::cos(end));
  const float ey = static_cast<float>(cy + r * std::sin(end));
  return ClippedLine(target, px, py, ex, ey);
}

// The counter-clockwise sweep from a to e, e raised by a turn when below a;
// a sweep of a full turn or more is one full turn.
double CounterClockwiseSweep(double a, double e) {
  double sweep = e - a;
  if (sweep < 0) sweep += kFullTurn;
  if (sweep < 0 || sweep >= kFullTurn) sweep = kFullTurn;
  return sweep;
}

}  // namespace

void DrawToolCircle(DrawingTarget& target, float x, float y, float diameter) {
  if (!std::isfinite(diameter) || shell::IsNearZero(diameter) != 0) return;
  // 36 chords of ten degrees, each clipped.
  static const auto kSteps = [] {
    std::array<std::pair<double, double>, 37> t{};
    for (int i = 0; i <= 36; ++i) t[i] = {std::cos(10 * i * kChordStep), std::sin(10 * i * kChordStep)};
    return t;
  }();
  const double r = diameter / 2.0;
  float px = static_cast<float>(x + r);
  float py = y;
  for (int i = 1; i <= 36; ++i) {
    const float nx = static_cast<float>(x + r * kSteps[i].first);
    const float ny = static_cast<float>(y + r * kSteps[i].second);
    ClippedLine(target, px, py, nx, ny);
    px = nx;
    py = ny;
  }
  target.MoveTo(x, y);
}

void DrawTextMark(DrawingTarget& target, float x, float y) {
  float a = target.ScaleWidth() / 180;
  if (a < 0.005f) a = 0.005f;
  target.SetLineStyle(LineStyle::Solid);
  target.Line(x - a / 2, y, x + a / 2, y);
  target.Line(x, y + a / 2, x, y - a / 2);
  target.MoveTo(x, y);
}

void DrawEntity(const Entity& e, DrawingTarget& target) {
  target.SetColor(e.Color);
  switch (e.Kind) {
    case entity_kind::kPoint:
      if (!Finite({e.X1, e.Y1})) return;
      if (shell::lib::Outcode(e.X1, e.Y1) == 0) PrintPointMark(target, e.X1, e.Y1);
      return;
    case entity_kind::kLine:
      if (!Finite({e.X1, e.Y1, e.X2, e.Y2})) return;
      ClippedLine(target, e.X1, e.Y1, e.X2, e.Y2);
      return;
    case entity_kind::kArc: {
      if (!Finite({e.X1, e.Y1, e.R, e.A1, e.A2})) return;
      const double sweep = IsFullCircle(e) ? kFullTurn : CounterClockwiseSweep(e.A1, e.A2);
      DrawChords(target, e.X1, e.Y1, e.R, e.A1, sweep);
      return;
    }
    case entity_kind::kText: {
      if (!Finite({e.X1, e.Y1})) return;
      DrawTextMark(target, e.X1, e.Y1);
      // A text far larger than the picture, or of no size, shows its mark only.
      const float width = target.ScaleWidth();
      if (std::isfinite(e.R) && e.R > 0 && e.R < 100 * width) {
        target.Text(e.X1, e.Y1, e.R, e.FontName, e.Text);
      }
      return;
    }
    default:
      return;
  }
}

void DrawMotion(const ToolMotion& m, DrawingTarget& target, bool showTool, float toolDiameter) {
  target.SetColor(m.Color);
  switch (m.Kind) {
    case motion_kind::kRapid:
    case motion_kind::kLinear: {
      if (!Finite({m.P1, m.P2, m.P4, m.P5})) return;
      if (m.Kind == motion_kind::kRapid) target.SetLineStyle(LineStyle::Dashed);
      if (ClippedLine(target, m.P4, m.P5, m.P1, m.P2) && showTool) {
        DrawToolCircle(target, m.P1, m.P2, toolDiameter);
      }
      target.SetLineStyle(LineStyle::Solid);
      return;
    }
    case motion_kind::kClockwise:
    case motion_kind::kCounterClockwise: {
      if (!Finite({m.P1, m.P2, m.P3, m.P4, m.P5})) return;
      double sweep;
      if (m.Kind == motion_kind::kClockwise) {
        // Unless the start is past the end, the start goes one turn on.
        sweep = -CounterClockwiseSweep(m.P5, m.P4);
        if (!(m.P4 > m.P5) && std::fabs(static_cast<double>(m.P4) - m.P5) < 1e-12) sweep = -kFullTurn;
      } else {
        sweep = CounterClockwiseSweep(m.P4, m.P5);
        if (!(m.P5 > m.P4) && std::fabs(static_cast<double>(m.P4) - m.P5) < 1e-12) sweep = kFullTurn;
      }
      const double end = static_cast<double>(m.P4) + sweep;
      if (DrawChords(target, m.P1, m.P2, m.P3, m.P4, sweep) && showTool) {
        DrawToolCircle(target, static_cast<float>(m.P1 + m.P3 * std::cos(end)),
                       static_cast<float>(m.P2 + m.P3 * std::sin(end)), toolDiameter);
      }
      return;
    }
    default:
      return;
  }
}

void DrawAll(const Drawing& drawing, DrawingTarget& target, const std::function<void()>& poll) {
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    if (poll && slot % 100 == 0) poll();
    const Entity& e = drawing.Entities[slot];
    if (e.Kind != entity_kind::kFree) DrawEntity(e, target);
  }
  const bool showTool = drawing.State.ShowTool != 0;
  const float diameter = drawing.State.ToolDiameter;
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    if (poll && slot % 100 == 0) poll();
    const ToolMotion& m = drawing.ToolMotions[slot];
    if (m.Kind != motion_kind::kFree) DrawMotion(m, target, showTool, diameter);
  }
  target.SetLineStyle(LineStyle::Solid);
}

}  // namespace qbx::geometry
