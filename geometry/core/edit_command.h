#pragma once
// Modify > Edit an Entity: the picked entity's values in the coordinate
// dialog (a text's in the text properties dialog); OK replaces the entity by
// one with the edited values, in the old colour and layer.
#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

inline constexpr const char* kSameEndsError = "Error, Start & End points are the same";
inline constexpr const char* kRadiusError = "Error, Radius must be greater than 0";

void EditEntityCommand(Drawing& drawing, WindowSeam& window);

}  // namespace qbx::geometry
