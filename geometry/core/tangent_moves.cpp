// Next Block > Tangent to One and Tangent to Two: blocks that end where the
// tool, offset by its radius plus the stock allowance, touches the drawing.
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "shell/core/help_service.h"
#include "shell/core/numeric_helpers.h"
#include "shell/core/program_state.h"
#include "geometry/core/construction_flow.h"
#include "geometry/core/tables.h"
#include "geometry/core/tangents.h"
#include "geometry/core/tool_tangents.h"
#include "geometry/core/toolpath_dialogs.h"
#include "geometry/core/toolpath_moves.h"
#include "geometry/core/waits.h"

namespace qbx::geometry {

namespace {

constexpr const char* kRightToEnd = "Press the Right mouse button When Done";
constexpr const char* kToolLocation = "Tool Location, ";
constexpr float kQuarterTurn = 1.570796327f;
// An arc block whose end is the tool position within this, in X and Y, would
// be cut as a full circle.
constexpr float kSamePoint = 0.00005f;

const shell::ProgramState& P() { return shell::Program(); }

// Asks for a line or an arc with request; points and texts are passed over.
// False when the user ends the command (nothing hit, right button, Esc).
bool PickLineOrArc(Drawing& drawing, WindowSeam& window, const char* request,
                   PickedElement& pick) {
  for (;;) {
    window.SetPrompt(std::string(request) + shell::LineBreak + kRightToEnd);
    const std::optional<EntityPick> picked = PickEntityAt(drawing, window);
    if (!picked) return false;
    const Entity& e = std::as_const(drawing.Entities)[picked->slot];
    if (e.Kind == entity_kind::kLine || e.Kind == entity_kind::kArc) {
      pick.entity = e;
      pick.pickX = picked->click.x;
      pick.pickY = picked->click.y;
      return true;
    }
  }
}

// Shows "Tangent to 1" until a button other than Help closes it; true for OK.
bool AskTangentToOne(WindowSeam& window, DialogModel& dialog) {
  for (;;) {
    const DialogResult result = window.ShowDialog(dialog);
    if (result.button != "SSCommand1") return result.IsOk(dialog);
    shell::Help().DisplayTopic(dialog.helpContext);
  }
}

int AddConstruction(Drawing& drawing, WindowSeam& window, Entity e) {
  e.Color = P().EntityColor;
  e.Layer = drawing.State.EntityLayer;
  e.Mark = 0;
  return AddEntity(drawing, window, e);
}

// "Select the Cutting Mode": true when one of its four buttons closed it, the
// mode then in CutMode.
bool AskCuttingMode(WindowSeam& window) {
  DialogModel mode = CuttingModeDialog();
  const DialogResult result = window.ShowDialog(mode);
  static constexpr std::pair<const char*, int16_t> kModes[] = {
      {"Bcw", 2}, {"Bccw", 3}, {"Blinear", 1}, {"Brapid", 0}};
  for (const auto& [button, cutMode] : kModes) {
    if (result.button == button) {
      TheChoices().CutMode = cutMode;
      return true;
    }
  }
  return false;
}

}  // namespace

void TangentToOneCommand(Drawing& drawing, WindowSeam& window) {
  DrawingState& s = drawing.State;
  for (;;) {
    PickedElement pick;
    if (!PickLineOrArc(drawing, window, "Select The Line or Circle to cut To", pick)) break;
    const std::optional<Click> tool = IndicatePoint(window, kToolLocation);
    if (!tool) break;
    const float tx = tool->x, ty = tool->y;
    DialogModel& dialog = TangentToOneDialog();
    if (!AskTangentToOne(window, dialog)) continue;
    const int16_t kind = dialog.At("Blinear").checked ? motion_kind::kLinear : motion_kind::kRapid;
    const Entity& e = pick.entity;
    const std::string direction = dialog.ChosenOption(kDirectionGroup);
    WorldPoint towards{s.ToolX, s.ToolY};
    if (direction == "Bparx") {
      towards.x = s.ToolX + 1;
    } else if (direction == "Bpary") {
      towards.y = s.ToolY + 1;
    } else if (e.Kind == entity_kind::kLine) {
      const double theta = shell::DirectionAngle(e.X1 - e.X2, e.Y1 - e.Y2) + kQuarterTurn;
      towards = {static_cast<float>(s.ToolX + std::cos(theta)),
                 static_cast<float>(s.ToolY + std::sin(theta))};
    } else {
      towards = {e.X1, e.Y1};
    }
    const auto end = ToolStopAgainst(e, {s.ToolX, s.ToolY}, towards, s.ToolRadius, {tx, ty});
    if (!end) {
      window.Prompter().Message(e.Kind == entity_kind::kLine ? kParallelTravel : kTravelMisses);
      continue;
    }
    AddStraightMove(drawing, window, kind, end->x, end->y, s.ToolZ, s.FeedRate);
  }
  ResetPrompt(window);
}

namespace {

// One pass of Tangent to Two after the picks; tx, ty the tool location.
void TangentToTwoPass(Drawing& drawing, WindowSeam& window, const PickedElement& first,
                      const PickedElement& second, float tx, float ty) {
  DrawingState& s = drawing.State;
  const ToolTangentToTwo touch =
      ToolTangentToTwoElements(first, second, {tx, ty}, s.ToolRadius, P().MetricUnits);
  if (!touch.end) {
    window.Prompter().Message(kWillNotFit);
    for (const Entity& path : touch.paths) AddConstruction(drawing, window, path);
    return;
  }
  const float cx = touch.centerX, cy = touch.centerY, followed = touch.radius;
  const float ex = touch.end->x, ey = touch.end->y;
  if (!touch.follow) {
    AddStraightMove(drawing, window, s.MachiningMode, ex, ey, s.ToolZ, s.FeedRate);
    return;
  }
  if (!AskCuttingMode(window)) return;
  if (TheChoices().CutMode == 0 || TheChoices().CutMode == 1) {
    s.MachiningMode = TheChoices().CutMode;
    AddStraightMove(drawing, window, TheChoices().CutMode, ex, ey, s.ToolZ, s.FeedRate);
    return;
  }
  const float a1 = shell::DirectionAngle(s.ToolX - cx, s.ToolY - cy);
  const float a2 = shell::DirectionAngle(ex - cx, ey - cy);
  if (shell::IsNearZero(shell::PointDistance(s.ToolX, s.ToolY, cx, cy) - followed) == 0) {
    if (window.Prompter().Message(kOffCircleQuestion, shell::MessageButtons::YesNo,
                                  shell::MessageIcon::Question, "",
                                  shell::MessageAnswer::No) != shell::MessageAnswer::Yes) {
      // An arc from a point off its circle is no arc a control can cut.
      window.Prompter().Message(kArcNotAdded);
      return;
    }
    AddStraightMove(drawing, window, motion_kind::kLinear,
                    static_cast<float>(cx + followed * std::cos(static_cast<double>(a1))),
                    static_cast<float>(cy + followed * std::sin(static_cast<double>(a1))), s.ToolZ,
                    s.FeedRate);
  }
  if (std::fabs(ex - s.ToolX) < kSamePoint && std::fabs(ey - s.ToolY) < kSamePoint) return;
  AddArcMove(drawing, window, TheChoices().CutMode, cx, cy, followed, a1, a2, s.ToolZ, s.FeedRate);
}

}  // namespace

void TangentToTwoCommand(Drawing& drawing, WindowSeam& window) {
  for (;;) {
    PickedElement first, second;
    if (!PickLineOrArc(drawing, window, "Select The Line or Circle to cut along", first)) break;
    if (!PickLineOrArc(drawing, window, "Select the Line or Circle to Cut TO", second)) break;
    const std::optional<Click> tool = IndicatePoint(window, kToolLocation);
    if (!tool) break;
    TangentToTwoPass(drawing, window, first, second, tool->x, tool->y);
  }
  ResetPrompt(window);
}

}  // namespace qbx::geometry
