#pragma once
// Switching the geometry window between mill and lathe with a drawing open.
// The drawing keeps its settings: the tool stays the same diameter (the
// lathe's settings show its half as the tool radius), the stock, the depth
// and the clearance stay. Only the feed means something else in the other
// mode (per minute on a mill, per revolution on a lathe), so a feed that is
// not the new mode's own is replaced only when the user agrees, and the
// drawing is then marked changed. A drawing nobody has touched yet (nothing
// drawn, no file, its settings those of a fresh start) simply starts over
// with the new mode's tool and feed.
#include <string>

#include "geometry/core/drawing_state.h"
#include "geometry/core/window_seam.h"

namespace qbx::geometry {

// The question before the feed is replaced on a switch to lathe (or mill):
// names the drawing, its feed and the one of the new mode.
std::string ReplaceFeedQuestion(const std::string& drawingName, float feed, bool lathe);

// Applies the switch from wasLathe to lathe to the drawing's settings as
// described above; nothing happens when the mode stays.
void SwitchMachineMode(Drawing& drawing, WindowSeam& window, bool wasLathe, bool lathe);

}  // namespace qbx::geometry
