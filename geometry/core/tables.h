#pragma once
// The table services: the reset of the whole drawing, the two appends every
// command adds through, and the small queries on the tables.
#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

inline constexpr const char* kTooManyEntities = "Too Many Entities, No more may be defined";
inline constexpr const char* kTooManyMotions = "Too Many Tool Moves, No more may be defined";

// Resets both tables and the drawing's settings for the current units and
// machine (the program's MetricUnits, the window's LatheMode). Every entity slot is
// freed and zeroed whole; every motion slot is freed, then slot 1 becomes the
// rapid start block above the origin (at the clearance plane on a mill), where
// the tool then stands. Neither redraws nor touches Modified or
// CurrentFileName; the window's view is reset apart (ResetView).
void ClearAll(Drawing& drawing);

// What the window does to its drawing when it loads (its view is reset
// apart): ClearAll, not modified,
// "UNTITLED.QBG", the entity and motion layers (0 and 1, set after the reset
// so the first start block carries layer 0) and the library's tangency
// tolerance for the units.
void ResetForWindowLoad(Drawing& drawing);
// The tool diameter, feed and start block height ClearAll gives a drawing
// of the lathe (or the mill) in the program's units.
struct MachineToolDefaults {
  float toolDiameter;
  float feedRate;
  float startZ;  // the clearance plane on a mill; 0 on a lathe, which has no Z there
};
MachineToolDefaults ToolDefaultsFor(bool lathe);
// Whether a feed reads as a lathe's (per revolution) rather than a mill's
// (per minute): nearer, by ratio, to the lathe's default feed of the units
// than to the mill's.
bool IsLatheFeed(float feed);
// The tangency tolerance of the units: 0.00005 inch, 0.00254 mm.
float TangencyToleranceForUnits();

// True when any entity or any tool motion is in use.
bool AnyGeometry(const Drawing& drawing);

// Paints the entity over in colour 15 (drawn once through the window) and
// frees its slot. The other fields stay; Modified is not touched.
void EraseEntity(Drawing& drawing, WindowSeam& window, int slot);

// Appends in the lowest free slot (the record's Mark is not written, the
// slot's own stays), records LastEntitySlot, draws it, lets events through
// once and sets Modified. With no free slot: the "Too Many Entities" message
// and nothing changes. Returns the slot used, or 0.
int AddEntity(Drawing& drawing, WindowSeam& window, const Entity& values);

// Appends a tool motion the same way and moves the tool to its end: (P1, P2,
// P3) for a straight move, the point at the end angle P5 on the arc at Z P6
// for an arc. With no free slot: "Too Many Tool Moves" and nothing changes.
// Returns the slot used, or 0.
int AddMotion(Drawing& drawing, WindowSeam& window, const ToolMotion& values);

// The end point of a tool motion: where the tool stands after it.
void MotionEnd(const ToolMotion& motion, float& x, float& y, float& z);

}  // namespace qbx::geometry
