#pragma once
// Modify > Trim Entities: removes the section of a line or arc between one or
// two cutting edges, shown as a preview and confirmed by the user.
#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

inline constexpr const char* kCannotTrimEdges = "Cannot Trim The Cutting Edges";
inline constexpr const char* kTrimmedOk = "Trimmed OK ?";

void TrimEntitiesCommand(Drawing& drawing, WindowSeam& window);

}  // namespace qbx::geometry
