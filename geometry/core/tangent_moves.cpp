// Next Block > Tangent to One and Tangent to Two: blocks that end where the
// tool, offset by its radius plus the stock allowance, touches the drawing.
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "shell/core/help_service.h"
#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "shell/core/program_state.h"
#include "geometry/core/construction_flow.h"
#include "geometry/core/offsets.h"
#include "geometry/core/tables.h"
#include "geometry/core/tangents.h"
#include "geometry/core/toolpath_dialogs.h"
#include "geometry/core/toolpath_moves.h"
#include "geometry/core/waits.h"

namespace qbx::geometry {

namespace {

constexpr const char* kRightToEnd = "Press the Right mouse button When Done";
constexpr const char* kToolLocation = "Tool Location, ";
constexpr float kQuarterTurn = 1.570796327f;
// Metric circle intersections take a looser tangency tolerance.
constexpr float kMetricCircleTangency = 0.004f;
// An arc block whose end is the tool position within this, in X and Y, would
// be cut as a full circle.
constexpr float kSamePoint = 0.00005f;

shell::ProgramState& P() { return shell::Program(); }

struct Pick {
  Entity entity;
  float x = 0, y = 0;
};

// Asks for a line or an arc with request; points and texts are passed over.
// False when the user ends the command (nothing hit, right button, Esc).
bool PickLineOrArc(Drawing& drawing, WindowSeam& window, const char* request, Pick& pick) {
  for (;;) {
    window.SetPrompt(std::string(request) + shell::LineBreak + kRightToEnd);
    int slot = 0;
    if (!PickEntity(drawing, window, slot)) return false;
    const Entity& e = std::as_const(drawing.Entities)[slot];
    if (e.Kind == entity_kind::kLine || e.Kind == entity_kind::kArc) {
      pick.entity = e;
      pick.x = drawing.State.PickX;
      pick.y = drawing.State.PickY;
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
void AddCircle(Drawing& drawing, WindowSeam& window, float cx, float cy, float r) {
  AddConstruction(drawing, window, CircleEntity(cx, cy, r));
}
void AddLine(Drawing& drawing, WindowSeam& window, float x1, float y1, float x2, float y2) {
  AddConstruction(drawing, window, LineEntity(x1, y1, x2, y2));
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
      P().CutMode = cutMode;
      return true;
    }
  }
  return false;
}

}  // namespace

void TangentToOneCommand(Drawing& drawing, WindowSeam& window) {
  WindowState& s = drawing.State;
  for (;;) {
    Pick pick;
    if (!PickLineOrArc(drawing, window, "Select The Line or Circle to cut To", pick)) break;
    if (!IndicatePoint(drawing, window, kToolLocation)) break;
    const float tx = s.PickX, ty = s.PickY;
    DialogModel& dialog = TangentToOneDialog();
    if (!AskTangentToOne(window, dialog)) continue;
    const int16_t kind = dialog.At("Blinear").checked ? motion_kind::kLinear : motion_kind::kRapid;
    const float d = s.ToolRadius;
    Entity e = pick.entity;
    const std::string direction = dialog.ChosenOption(kDirectionGroup);
    float x2 = s.ToolX, y2 = s.ToolY;
    if (direction == "Bparx") {
      x2 = s.ToolX + 1;
    } else if (direction == "Bpary") {
      y2 = s.ToolY + 1;
    } else if (e.Kind == entity_kind::kLine) {
      const double theta = shell::DirectionAngle(e.X1 - e.X2, e.Y1 - e.Y2) + kQuarterTurn;
      x2 = static_cast<float>(s.ToolX + std::cos(theta));
      y2 = static_cast<float>(s.ToolY + std::sin(theta));
    } else {
      x2 = e.X1;
      y2 = e.Y1;
    }
    WorldPoint end;
    if (e.Kind == entity_kind::kLine) {
      OffsetLine(e.X1, e.Y1, e.X2, e.Y2, d, tx, ty);
      const auto met = shell::lib::IntersectLines(s.ToolX, s.ToolY, x2, y2, e.X1, e.Y1, e.X2, e.Y2);
      if (!met) {
        window.Message(kParallelTravel);
        continue;
      }
      end = {met->x1, met->y1};
    } else {
      OffsetCircle(e.X1, e.Y1, e.R, d, tx, ty);
      const auto met = shell::lib::IntersectLineCircle(s.ToolX, s.ToolY, x2, y2, e.X1, e.Y1, e.R);
      if (!met) {
        window.Message(kTravelMisses);
        continue;
      }
      end = NearerPoint(*met, tx, ty);
    }
    AddStraightMove(drawing, window, kind, end.x, end.y, s.ToolZ, s.FeedRate);
  }
  ResetPrompt(window);
}

namespace {

// One pass of Tangent to Two after the picks; tx, ty the tool location.
void TangentToTwoPass(Drawing& drawing, WindowSeam& window, Pick first, Pick second, float tx,
                      float ty) {
  WindowState& s = drawing.State;
  const float d = s.ToolRadius;
  const bool metric = P().MetricUnits != 0;
  const bool circle1 = first.entity.Kind == entity_kind::kArc;
  const bool circle2 = second.entity.Kind == entity_kind::kArc;

  if (!circle1 && !circle2) {
    Entity a = first.entity, b = second.entity;
    OffsetLine(a.X1, a.Y1, a.X2, a.Y2, d, tx, ty);
    OffsetLine(b.X1, b.Y1, b.X2, b.Y2, d, tx, ty);
    const auto corner = shell::lib::IntersectLines(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2);
    if (!corner) {
      window.Message(kWillNotFit);
      // The paths the tool centre would have to meet.
      AddLine(drawing, window, a.X1, a.Y1, a.X2, a.Y2);
      AddLine(drawing, window, b.X1, b.Y1, b.X2, b.Y2);
      return;
    }
    AddStraightMove(drawing, window, s.MachiningMode, corner->x1, corner->y1, s.ToolZ,
                    s.FeedRate);
    return;
  }

  // The circle cases: a looser tangency in metric mode, put back however the
  // pass ends.
  std::optional<shell::lib::ChecktanScope> tolerance;
  if (metric) tolerance.emplace(kMetricCircleTangency);

  float cx = 0, cy = 0, followed = 0;  // the circle to follow
  WorldPoint end;
  bool follow = false;
  if (circle1 && circle2) {
    Entity a = first.entity, b = second.entity;
    const int s1 = Sign(shell::lib::Dist_Pt_Line(first.x, first.y, a.X1, a.Y1, b.X1, b.Y1));
    const int s2 = Sign(shell::lib::Dist_Pt_Line(second.x, second.y, a.X1, a.Y1, b.X1, b.Y1));
    const int s3 = Sign(shell::lib::Dist_Pt_Line(tx, ty, a.X1, a.Y1, b.X1, b.Y1));
    const auto met = shell::lib::IntersectCircles(a.X1, a.Y1, a.R, b.X1, b.Y1, b.R);
    const bool touching = met && met->Touching();
    float d1 = d, d2 = d;
    if ((s1 == s2 && s2 == s3) || touching) {
      d1 = d;
      d2 = d;
    } else if (s1 == s2) {
      d1 = d - 2 * a.R;
      d2 = d - 2 * b.R;
    } else if (s2 == s3) {
      d1 = d - 2 * a.R;
      d2 = d;
    } else {
      d1 = d;
      d2 = d - 2 * b.R;
    }
    OffsetCircle(a.X1, a.Y1, a.R, d1, tx, ty);
    OffsetCircle(b.X1, b.Y1, b.R, d2, tx, ty);
    const auto centres = shell::lib::IntersectCircles(a.X1, a.Y1, a.R, b.X1, b.Y1, b.R);
    if (!centres) {
      window.Message(kWillNotFit);
      AddCircle(drawing, window, a.X1, a.Y1, a.R);
      AddCircle(drawing, window, b.X1, b.Y1, b.R);
      return;
    }
    end = NearerPoint(*centres, tx, ty);
    cx = a.X1;
    cy = a.Y1;
    followed = a.R;
    follow = true;
  } else {
    // A line and a circle; a circle picked first is the one to follow, and
    // the two change places.
    if (circle1) {
      std::swap(first, second);
      follow = true;
    }
    Entity line = first.entity, circle = second.entity;
    OffsetLine(line.X1, line.Y1, line.X2, line.Y2, d, tx, ty);
    float r = circle.R;
    if (d >= circle.R) {
      r = shell::PointDistance(tx, ty, second.x, second.y) >
                  shell::PointDistance(tx, ty, circle.X1, circle.Y1)
              ? d - circle.R
              : d + circle.R;
    } else {
      OffsetCircle(circle.X1, circle.Y1, r, d, tx, ty);
    }
    const auto centres =
        shell::lib::IntersectLineCircle(line.X1, line.Y1, line.X2, line.Y2, circle.X1, circle.Y1, r);
    if (!centres) {
      window.Message(kWillNotFit);
      AddCircle(drawing, window, circle.X1, circle.Y1, r);
      AddLine(drawing, window, line.X1, line.Y1, line.X2, line.Y2);
      return;
    }
    end = NearerPoint(*centres, tx, ty);
    cx = circle.X1;
    cy = circle.Y1;
    followed = r;
  }
  tolerance.reset();

  const float ex = end.x, ey = end.y;
  if (!follow) {
    AddStraightMove(drawing, window, s.MachiningMode, ex, ey, s.ToolZ, s.FeedRate);
    return;
  }
  if (!AskCuttingMode(window)) return;
  if (P().CutMode == 0 || P().CutMode == 1) {
    s.MachiningMode = P().CutMode;
    AddStraightMove(drawing, window, P().CutMode, ex, ey, s.ToolZ, s.FeedRate);
    return;
  }
  const float a1 = shell::DirectionAngle(s.ToolX - cx, s.ToolY - cy);
  const float a2 = shell::DirectionAngle(ex - cx, ey - cy);
  if (shell::IsNearZero(shell::PointDistance(s.ToolX, s.ToolY, cx, cy) - followed) == 0) {
    if (window.Message(kOffCircleQuestion, Buttons::YesNo, Icon::Question, Answer::No) !=
        Answer::Yes) {
      // An arc from a point off its circle is no arc a control can cut.
      window.Message(kArcNotAdded);
      return;
    }
    AddStraightMove(drawing, window, motion_kind::kLinear,
                    static_cast<float>(cx + followed * std::cos(static_cast<double>(a1))),
                    static_cast<float>(cy + followed * std::sin(static_cast<double>(a1))), s.ToolZ,
                    s.FeedRate);
  }
  if (std::fabs(ex - s.ToolX) < kSamePoint && std::fabs(ey - s.ToolY) < kSamePoint) return;
  AddArcMove(drawing, window, P().CutMode, cx, cy, followed, a1, a2, s.ToolZ, s.FeedRate);
}

}  // namespace

void TangentToTwoCommand(Drawing& drawing, WindowSeam& window) {
  for (;;) {
    Pick first, second;
    if (!PickLineOrArc(drawing, window, "Select The Line or Circle to cut along", first)) break;
    if (!PickLineOrArc(drawing, window, "Select the Line or Circle to Cut TO", second)) break;
    if (!IndicatePoint(drawing, window, kToolLocation)) break;
    TangentToTwoPass(drawing, window, first, second, drawing.State.PickX, drawing.State.PickY);
  }
  ResetPrompt(window);
}

}  // namespace qbx::geometry
