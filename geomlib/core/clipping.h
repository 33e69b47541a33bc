#pragma once
// Line clipping against the library's clip rectangle (four-bit region codes).
#include <cstdint>

namespace qbx::geomlib {

void SetClipBounds(float top, float bottom, float right, float left);
// 8 above top, 4 below bottom, 2 right of right, 1 left of left, summed.
int16_t Outcode(float x, float y);
// Clips the segment in place: 0 inside (untouched), 1 clipped (the ends may come
// back exchanged), 2 invisible (draw nothing).
int16_t Clipper(float& x1, float& y1, float& x2, float& y2);

}  // namespace qbx::geomlib
