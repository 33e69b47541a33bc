/*
 * Turns typed coordinates and mouse clicks into tool path blocks. Each command gathers a target,
 * and a filled ToolMotion goes to AddMotion, directly or through one of the two append helpers.
 * The tool position in drawing.State serves as the start of straight moves, the preset of the
 * dialog and the base of incremental entries. Typed positions pass through GetToolPosition and
 * then MapLatheEntry, because the dialog works in lathe axes and the blocks in drawing axes.
 * MachiningMode carries the last typed choice of rapid or linear over to the clicked moves.
 */
#include "geometry/core/toolpath_moves.h"

#include "shell/core/program_state.h"
#include "platform/format/picture_format.h"
#include "geometry/core/command_table.h"
#include "geometry/core/ecoords.h"
#include "geometry/core/tables.h"
#include "geometry/core/waits.h"

namespace qbx::geometry {

// A straight block holds both its ends: P1 to P3 the target, P4 to P6 the tool position as it
// stands before AddMotion is called.
int AddStraightMove(Drawing& drawing, WindowSeam& window, int16_t kind, float x, float y, float z,
                    float feed) {
  const DrawingState& s = drawing.State;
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

// The six numbers are laid out differently from a straight block: Z is in P6, and P3 is the
// radius. The tool position is not consulted, so the caller must pass angles that fit where the
// tool stands.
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
  DrawingState& s = drawing.State;
  WindowView& view = window.View();
  for (;;) {
    // All of this is set again on each pass because it is cleared after the wait. The end starts
    // 0.01 off the anchor, which gives the line some length before the mouse moves.
    view.RubberAnchorX = s.ToolX;
    view.RubberAnchorY = s.ToolY;
    view.RubberEndX = s.ToolX + 0.01f;
    view.RubberEndY = s.ToolY + 0.01f;
    view.RubberLine = true;
    view.RubberCircle = true;
    view.ButtonHeld = true;
    view.RubberRadius = s.ToolRadius;
    const std::optional<Click> at =
        IndicatePoint(window, std::string(kCursorPrompt) + shell::LineBreak);
    // The release or Esc that ended the wait took the rubber band off; a wait
    // ended any other way must not leave it on the picture.
    view.RubberLine = false;
    view.RubberCircle = false;
    view.ButtonHeld = false;
    if (!at) break;
    AddStraightMove(drawing, window, s.MachiningMode, at->x, at->y, s.ToolZ, s.FeedRate);
  }
  ResetPrompt(window);
}

bool GetToolPosition(Drawing& drawing, WindowSeam& window, float& x, float& y, float& z,
                     int16_t& absolute, int16_t& rapid) {
  const DrawingState& s = drawing.State;
  const bool lathe = TheChoices().LatheMode;
  // In lathe mode the fields read back as (X: drawing Y, Z: drawing X), so
  // they are preset the same way round.
  const EcoordsTexts texts = {EcoordsText(lathe ? s.ToolY : s.ToolX),
                              EcoordsText(s.ToolY),
                              EcoordsText(lathe ? s.ToolX : s.ToolZ),
                              std::nullopt, std::nullopt, std::nullopt};
  const bool ok = ShowEcoords(window, ecoords_rows::kToolPosition, texts,
                              {absolute != 0, rapid != 0});
  if (ok) {
    x = EcoordsValue(1);
    y = EcoordsValue(2);
    z = EcoordsValue(3);
    absolute = EcoordsAbsolute() ? -1 : 0;
    rapid = EcoordsRapid() ? -1 : 0;
  }
  ResetPrompt(window);
  return ok;
}

namespace {

// Lathe entries: X is the diameter axis (drawing Y, and the block's third
// coordinate), Z the drawing's X.
void MapLatheEntry(float& x, float& y, float& z) {
  if (!TheChoices().LatheMode) return;
  // The copies are needed because x is overwritten first. With ToolX 2 and ToolY 1.5 the dialog
  // opens with X 1.5 and Z 2; accepted as they are, they map back to x = 2, y = 1.5, z = 1.5.
  const float enteredX = x, enteredZ = z;
  x = enteredZ;
  y = enteredX;
  z = enteredX;
}

}  // namespace

std::string LowStartQuestion(float z) {
  return "The start position's Z " + format::FormatNumber(z, "0.0####") +
         " is not above the top of the part (Z0): the program's first rapid runs at that height." +
         shell::LineBreak + "Use this start position?";
}

bool HeightAboveCutTaken(WindowSeam& window, float height, float depth, const char* belowCut,
                         const std::string& belowTop) {
  // The negated test refuses a NaN height as well. With a depth of -0.5, a height of 0.1 is taken
  // at once, -0.2 brings the question and -0.5 is refused.
  if (!(height > depth)) {
    window.Prompter().Message(belowCut, shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    return false;
  }
  return height > 0 ||
         window.Prompter().Message(belowTop, shell::MessageButtons::YesNo,
                                   shell::MessageIcon::Question, "",
                                   shell::MessageAnswer::No) == shell::MessageAnswer::Yes;
}

void StartPositionCommand(Drawing& drawing, WindowSeam& window) {
  DrawingState& s = drawing.State;
  window.SetPrompt(kStartPrompt);
  // Set before the dialog opens, because GetToolPosition presets the Z field from ToolZ.
  if (!TheChoices().LatheMode) s.ToolZ = s.ZClear;
  float x = 0, y = 0, z = 0;
  int16_t absolute = 0, rapid = 0;
  bool ok = false;
  // A start below the cut would send the program's first rapid through the
  // part: the dialog comes back until the height is taken or cancelled.
  while ((ok = GetToolPosition(drawing, window, x, y, z, absolute, rapid)) &&
         !TheChoices().LatheMode &&
         !HeightAboveCutTaken(window, z, s.ZDepth, kStartNotAbove, LowStartQuestion(z))) {
    // GetToolPosition has reset the prompt, so it is put back before the dialog opens again.
    window.SetPrompt(kStartPrompt);
  }
  if (ok) {
    MapLatheEntry(x, y, z);
    s.StartFollowsClearance = false;
    // Slot 1 is freed before AddMotion is called, so that the new start can take it.
    drawing.ToolMotions[1].Kind = motion_kind::kFree;
    ToolMotion m;
    m.Kind = motion_kind::kRapid;
    m.Color = shell::Program().MotionColor;
    m.Layer = s.MotionLayer;
    m.P1 = x;
    m.P2 = y;
    m.P3 = z;
    AddMotion(drawing, window, m);
  }
  ResetPrompt(window);
}

void CoordinateMoveCommand(Drawing& drawing, WindowSeam& window) {
  DrawingState& s = drawing.State;
  window.SetPrompt(kNextPrompt);
  float x = 0, y = 0, z = 0;
  // Nonzero flags make the dialog offer both pairs of options. The start position passes zeros, as
  // its block is a rapid to the point as typed.
  int16_t absolute = -1, rapid = -1;
  if (GetToolPosition(drawing, window, x, y, z, absolute, rapid)) {
    MapLatheEntry(x, y, z);
    // The offsets must already be in drawing axes here. On a lathe with the tool at (2, 1.5, 1.5),
    // entries X 0.5 and Z 1 have become (1, 0.5, 0.5), and the target is (3, 2, 2).
    if (absolute == 0) {
      x += s.ToolX;
      y += s.ToolY;
      z += s.ToolZ;
    }
    const int16_t kind = rapid != 0 ? motion_kind::kRapid : motion_kind::kLinear;
    s.MachiningMode = kind;
    AddStraightMove(drawing, window, kind, x, y, z, s.FeedRate);
  }
  ResetPrompt(window);
}

void RegisterManualMoveCommands(CommandTable& table) {
  table.Add(GeometryCommand::StartPosition, StartPositionCommand);
  table.Add(GeometryCommand::CoordinateMove, CoordinateMoveCommand);
  table.Add(GeometryCommand::CursorMoves, CursorMovesCommand);
  table.Add(GeometryCommand::TangentToOne, TangentToOneCommand);
  table.Add(GeometryCommand::TangentToTwo, TangentToTwoCommand);
}

}  // namespace qbx::geometry
