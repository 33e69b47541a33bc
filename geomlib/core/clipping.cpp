#include "geomlib/core/clipping.h"

#include <cmath>
#include <utility>

#include "geomlib/core/float_ops.h"
#include "geomlib/core/library_state.h"

namespace qbx::geomlib {

namespace {

constexpr int16_t kTop = 8;
constexpr int16_t kBottom = 4;
constexpr int16_t kRight = 2;
constexpr int16_t kLeft = 1;

constexpr int16_t kInside = 0;
constexpr int16_t kClipped = 1;
constexpr int16_t kInvisible = 2;

// Every move puts a point onto an edge and clears at least one bit of its code;
// rounding near a corner can make a point hop between two edges, so the number
// of moves is bounded well above the four a clean clip needs.
constexpr int kMaxMoves = 8;

}  // namespace

void SetClipBounds(float top, float bottom, float right, float left) {
  auto& clip = State().clip;
  clip.top = top;
  clip.bottom = bottom;
  clip.right = right;
  clip.left = left;
}

namespace {

// The region code of (x, y) against clip. A coordinate that is not a number
// lies nowhere in the window: it counts as beyond the top (or right) edge.
inline int16_t RegionCode(const ClipRect& clip, float x, float y) {
  int16_t code = 0;
  if (std::isnan(y) || y > clip.top) {
    code |= kTop;
  } else if (y < clip.bottom) {
    code |= kBottom;
  }
  if (std::isnan(x) || x > clip.right) {
    code |= kRight;
  } else if (x < clip.left) {
    code |= kLeft;
  }
  return code;
}

}  // namespace

int16_t Outcode(float x, float y) { return RegionCode(State().clip, x, y); }

namespace {

// Moves the ends of a segment that crosses an edge (region codes c1 and c2,
// neither zero for both, no bit shared) onto the edges; apart from the
// quick answers, so that a segment inside costs only them.
[[gnu::noinline]] int16_t ClipCrossing(const ClipRect& clip, float& x1, float& y1, float& x2,
                                       float& y2, int16_t c1, int16_t c2) {
  int moves = 0;
  while ((c1 | c2) != 0) {
    if (moves == kMaxMoves) return kInvisible;
    ++moves;
    if (c1 == 0) {
      // The point being moved is always the first one.
      std::swap(x1, x2);
      std::swap(y1, y2);
      std::swap(c1, c2);
    }
    const float keptX = x1;
    const float keptY = y1;
    const Extended dx = static_cast<Extended>(x2) - x1;
    const Extended dy = static_cast<Extended>(y2) - y1;
    if (c1 & kTop) {
      x1 = Store(x1 + dx * (static_cast<Extended>(clip.top) - y1) / dy);
      y1 = clip.top;
    } else if (c1 & kBottom) {
      x1 = Store(x1 + dx * (static_cast<Extended>(clip.bottom) - y1) / dy);
      y1 = clip.bottom;
    } else if (c1 & kRight) {
      y1 = Store(y1 + dy * (static_cast<Extended>(clip.right) - x1) / dx);
      x1 = clip.right;
    } else {
      y1 = Store(y1 + dy * (static_cast<Extended>(clip.left) - x1) / dx);
      x1 = clip.left;
    }
    if (std::isnan(x1) || std::isnan(y1)) {
      // An infinite end gives no point on the edge.
      x1 = keptX;
      y1 = keptY;
      return kInvisible;
    }
    c1 = RegionCode(clip, x1, y1);
    if ((c1 & c2) != 0) {
      x1 = keptX;
      y1 = keptY;
      return kInvisible;
    }
  }
  return kClipped;
}

}  // namespace

int16_t Clipper(float& x1, float& y1, float& x2, float& y2) {
  const ClipRect clip = State().clip;
  if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2) ||
      std::isnan(clip.top) || std::isnan(clip.bottom) || std::isnan(clip.left) ||
      std::isnan(clip.right)) {
    return kInvisible;
  }
  const int16_t c1 = RegionCode(clip, x1, y1);
  const int16_t c2 = RegionCode(clip, x2, y2);
  if (c1 + c2 == 0) return kInside;
  if ((c1 & c2) != 0) return kInvisible;
  return ClipCrossing(clip, x1, y1, x2, y2, c1, c2);
}

}  // namespace qbx::geomlib
