#pragma once
// Blocks of the tool path built by hand: the two appends every Tool Path
// command goes through, the start position, typed and clicked moves and the
// tangent moves.
#include <string>

#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

class CommandTable;

inline constexpr const char* kCursorPrompt = "Next Position for Tool Motion, <Esc> When Done";
inline constexpr const char* kStartPrompt = "Enter the Start Location of the Tool Path";
inline constexpr const char* kNextPrompt = "Enter the Next Location of the Tool Path";
inline constexpr const char* kWillNotFit = "        Tool Will Not Fit       ";
inline constexpr const char* kParallelTravel = "Error, Tool cannot Travel parallel to selected entity";
inline constexpr const char* kTravelMisses =
    "Error, Tool Traveling in the specified direction\r\n does not intersect the circle ";
inline constexpr const char* kOffCircleQuestion =
    "Warning, The tool is not currently on the selected circle\r\nDo you want me to place it there ?";
inline constexpr const char* kArcNotAdded = "The arc was not added: the tool is not on the circle";

// A straight block (rapid or linear) from the tool position to (x, y, z) in
// MotionColor on the motion layer. Returns AddMotion's slot (0 when full).
int AddStraightMove(Drawing& drawing, WindowSeam& window, int16_t kind, float x, float y, float z,
                    float feed);
// An arc block (2 clockwise, 3 counter-clockwise) on the circle of centre
// (cx, cy) and radius r from angle a1 to a2 at z.
int AddArcMove(Drawing& drawing, WindowSeam& window, int16_t kind, float cx, float cy, float r,
               float a1, float a2, float z, float feed);

// The coordinate dialog preset with the tool position (in lathe mode "-X-"
// with ToolY and "-Z-" with ToolX). On entry absolute and rapid say whether
// the choice is offered (0: its pair disabled); on OK x, y, z and both flags
// take the entries (-1 true, 0 false) and true is returned; on Cancel
// nothing changes and false is returned.
bool GetToolPosition(Drawing& drawing, WindowSeam& window, float& x, float& y, float& z,
                     int16_t& absolute, int16_t& rapid);

inline constexpr const char* kStartNotAbove =
    "Error, the start position's Z must be above the -Z- Cutting Depth";
// The question before a start position's Z at or below the top (Z0).
std::string LowStartQuestion(float z);
// Whether a mill height the tool rapids at (the clearance plane, the start
// position) is taken: at or below the cutting depth it is refused with
// belowCut; at or below the top of the part (Z0) taken only on Yes to
// belowTop (No the default).
// Asked (No the default) before a drawing read only in part is posted.
std::string PartlyReadPostQuestion(const std::string& name, long rowsLeftOut);
bool HeightAboveCutTaken(WindowSeam& window, float height, float depth, const char* belowCut,
                         const std::string& belowTop);
// Tool Path > Start Position: replaces slot 1 with a rapid to the point.
void StartPositionCommand(Drawing& drawing, WindowSeam& window);
// Next Block > Coordinates: a rapid or linear block, absolute or incremental.
void CoordinateMoveCommand(Drawing& drawing, WindowSeam& window);
// Next Block > Tangent to One / Tangent to Two (Ctrl+T), pass after pass.
void TangentToOneCommand(Drawing& drawing, WindowSeam& window);
void TangentToTwoCommand(Drawing& drawing, WindowSeam& window);

// Next Block > Cursor: one block per left click at the current Z, until Esc
// or another button.
void CursorMovesCommand(Drawing& drawing, WindowSeam& window);

// Registers the hand-built block commands (start, coordinates, cursor,
// tangents).
void RegisterManualMoveCommands(CommandTable& table);

}  // namespace qbx::geometry
