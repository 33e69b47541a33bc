#pragma once
// Finding the entity nearest a click: the search half of PickEntity.
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

// The slot of the entity nearest (x, y) within aperture, or 0 when none is
// nearer than aperture (strictly). filter 0 accepts any kind, 1 points,
// 2 lines, 3 arcs and circles, 4 texts. A point or text is measured from its
// anchor; a line from its infinite line, but only inside its box grown by
// the aperture; an arc by |distance from the centre - R|, only inside its
// sweep unless it is a full circle. Ties keep the lowest slot; free slots
// and kinds not listed are skipped.
int NearestEntity(const Drawing& drawing, float x, float y, int filter, float aperture);

}  // namespace qbx::geometry
