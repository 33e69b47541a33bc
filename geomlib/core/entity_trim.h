#pragma once
// The record side of trimming: drawing records in, remaining pieces out.
#include <cstdint>

namespace qbx::geomlib {

// The numeric head of a drawing record, 40 bytes, as the library reads it.
struct EntityHead {
  int16_t kind;
  int16_t color;
  int16_t layer;
  int16_t unused;
  int32_t mark;
  float x1, y1, r, x2, y2, a1, a2;
};
static_assert(sizeof(EntityHead) == 40);

// Returns -1 when trimmed, 0 when not (element unchanged, secondPiece kind 0).
int32_t TrimEntities(const EntityHead& edge1, const EntityHead& edge2, EntityHead& element,
                     EntityHead& secondPiece, float pickX, float pickY);

}  // namespace qbx::geomlib
