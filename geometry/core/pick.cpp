#include "geometry/core/pick.h"

#include <cmath>

#include "geometry/core/helpers.h"
#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"

namespace qbx::geometry {
namespace {

constexpr double kFullTurn = 6.283185307;

// Brings an angle into 0..2 pi.
double Reduced(double a) {
  double r = std::fmod(a, kFullTurn);
  if (r < 0) r += kFullTurn;
  return r;
}

}  // namespace

// An entity farther than the aperture (or outside a line's grown box or an
// arc's sweep) can never be the one picked, so it is passed over at once.
int NearestEntity(const Drawing& drawing, float x, float y, int filter, float aperture) {
  float best = 10000.0f;
  int bestSlot = 0;
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    const Entity& e = drawing.Entities[slot];
    if (e.Kind == entity_kind::kFree) continue;
    if (filter != 0 && e.Kind != filter) continue;
    float d;
    switch (e.Kind) {
      case entity_kind::kPoint:
      case entity_kind::kText:
        d = shell::PointDistance(e.X1, e.Y1, x, y);
        break;
      case entity_kind::kLine:
        // Outside the box grown by the aperture the line is out of reach.
        if (x < MinOf(e.X1, e.X2) - aperture || x > MaxOf(e.X1, e.X2) + aperture ||
            y < MinOf(e.Y1, e.Y2) - aperture || y > MaxOf(e.Y1, e.Y2) + aperture) {
          continue;
        }
        d = shell::lib::Dist_Pt_Line(x, y, e.X1, e.Y1, e.X2, e.Y2);
        break;
      case entity_kind::kArc: {
        d = shell::PointDistance(e.X1, e.Y1, x, y) - e.R;
        // What is not nearer than the aperture can never be picked, so the
        // sweep is only looked at for what is.
        if (!(std::fabs(d) < aperture)) continue;
        if (!IsFullCircle(e)) {
          const double a1 = Reduced(e.A1);
          double sweep = Reduced(static_cast<double>(e.A2) - e.A1);
          if (sweep == 0) sweep = kFullTurn;
          const double a2 = a1 + sweep;
          double theta = shell::DirectionAngle(x - e.X1, y - e.Y1);
          if (a1 > theta) theta += kFullTurn;
          if (theta < a1 || theta > a2) continue;
        }
        break;
      }
      default:
        continue;
    }
    if (!std::isfinite(d)) continue;
    if (std::fabs(d) < std::fabs(best)) {
      best = d;
      bestSlot = slot;
    }
  }
  return std::fabs(best) < aperture ? bestSlot : 0;
}

}  // namespace qbx::geometry
