#pragma once
// The two waits every command asks its clicks through.
#include <optional>
#include <string>

#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

inline constexpr const char* kIndicateSuffix = "Indicate the Approximate Position";

// Shows text followed by "Indicate the Approximate Position", waits for a
// click and puts the prompt it found back. The left click; nothing for
// another button, Esc or a wait that ended otherwise.
std::optional<Click> IndicatePoint(WindowSeam& window, const std::string& text);

// An entity found by a left click, and that click.
struct EntityPick {
  int slot = 0;
  Click click;
};

// Waits for a click (filter keys typed meanwhile limit the kind, for this
// pick only) and finds the nearest entity within the program's pick
// aperture; nothing when the click was not a left one or found nothing. The
// prompt is the caller's.
std::optional<EntityPick> PickEntityAt(Drawing& drawing, WindowSeam& window);
// PickEntityAt's slot: true with slot set; false with slot unchanged.
bool PickEntity(Drawing& drawing, WindowSeam& window, int& slot);

}  // namespace qbx::geometry
