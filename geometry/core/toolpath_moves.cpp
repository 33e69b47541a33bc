#include "geometry/core/toolpath_moves.h"

#include "core/program_state.h"
#include "geometry/core/command_table.h"
#include "geometry/core/tables.h"
#include "geometry/core/waits.h"

namespace qbx::geometry {

int AddStraightMove(Drawing& drawing, WindowSeam& window, int16_t kind, float x, float y, float z,
                    float feed) {
  const WindowState& s = drawing.State;
  ToolMotion m;
  m.Kind = kind;
  m.Color = shell::Program().MotionColor;
  m.Layer = s.MotionLayer;
  m.P1 = x;
  m.P2 = y;
  m.P3 = z;
  m.P4 = s.ToolX;
  m.P5 = s.ToolY;
  m.P6 = s.ToolZ;
  m.Feed = feed;
  return AddMotion(drawing, window, m);
}

int AddArcMove(Drawing& drawing, WindowSeam& window, int16_t kind, float cx, float cy, float r,
               float a1, float a2, float z, float feed) {
  ToolMotion m;
  m.Kind = kind;
  m.Color = shell::Program().MotionColor;
  m.Layer = drawing.State.MotionLayer;
  m.P1 = cx;
  m.P2 = cy;
  m.P3 = r;
  m.P4 = a1;
  m.P5 = a2;
  m.P6 = z;
  m.Feed = feed;
  return AddMotion(drawing, window, m);
}

void CursorMovesCommand(Drawing& drawing, WindowSeam& window) {
  WindowState& s = drawing.State;
  for (;;) {
    s.RubberAnchorX = s.ToolX;
    s.RubberAnchorY = s.ToolY;
    s.RubberEndX = s.ToolX + 0.01f;
    s.RubberEndY = s.ToolY + 0.01f;
    s.RubberLine = -1;
    s.RubberCircle = -1;
    s.ButtonHeld = -1;
    s.RubberRadius = s.ToolRadius;
    const bool left =
        IndicatePoint(drawing, window, std::string(kCursorPrompt) + shell::LineBreak);
    // The release or Esc that ended the wait took the rubber band off; a wait
    // ended any other way must not leave it on the picture.
    s.RubberLine = 0;
    s.RubberCircle = 0;
    s.ButtonHeld = 0;
    if (!left) break;
    AddStraightMove(drawing, window, s.MachiningMode, s.PickX, s.PickY, s.ToolZ, s.FeedRate);
  }
  ResetPrompt(window);
}

void RegisterManualMoveCommands(CommandTable& table) {
  table.Add("mnutcursor", CursorMovesCommand);
}

}  // namespace qbx::geometry
