#pragma once
// Blocks of the tool path built by hand: the two appends every Tool Path
// command goes through, the start position, typed and clicked moves and the
// tangent moves.
#include "geometry/core/window_seam.h"
#include "geometry/core/window_state.h"

namespace qbx::geometry {

class CommandTable;

inline constexpr const char* kCursorPrompt = "Next Position for Tool Motion, <Esc> When Done";

// A straight block (rapid or linear) from the tool position to (x, y, z) in
// MotionColor on the motion layer. Returns AddMotion's slot (0 when full).
int AddStraightMove(Drawing& drawing, WindowSeam& window, int16_t kind, float x, float y, float z,
                    float feed);
// An arc block (2 clockwise, 3 counter-clockwise) on the circle of centre
// (cx, cy) and radius r from angle a1 to a2 at z.
int AddArcMove(Drawing& drawing, WindowSeam& window, int16_t kind, float cx, float cy, float r,
               float a1, float a2, float z, float feed);

// Next Block > Cursor: one block per left click at the current Z, until Esc
// or another button.
void CursorMovesCommand(Drawing& drawing, WindowSeam& window);

// Registers the hand-built block commands (start, coordinates, cursor,
// tangents).
void RegisterManualMoveCommands(CommandTable& table);

}  // namespace qbx::geometry
