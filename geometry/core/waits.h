#pragma once
// The two waits every command asks its clicks through.
#include <string>

#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

inline constexpr const char* kIndicateSuffix = "Indicate the Approximate Position";

// Shows text followed by "Indicate the Approximate Position", waits for a
// click and puts the prompt it found back. True for a left click; the world
// point is then in the view's PickX, PickY.
bool IndicatePoint(WindowSeam& window, const std::string& text);

// Waits for a click (filter keys typed meanwhile limit the kind, for this
// pick only) and finds the nearest entity within the program's pick
// aperture. True with slot set; false with slot unchanged. The prompt is the
// caller's.
bool PickEntity(Drawing& drawing, WindowSeam& window, int& slot);

}  // namespace qbx::geometry
