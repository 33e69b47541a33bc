/*
 * Builds, edits, checks and writes the motion table of a drawing, one menu command at a time. The
 * commands read their settings from DrawingState, which ToolPathSettingsCommand fills, and add
 * blocks to ToolMotions or free them again. GenerateNcCode runs CheckToolPath over that table
 * before it writes the used slots in order, while drilling skips the table and writes straight
 * from the entities. RegisterToolPathCommands ties the commands to their menu entries.
 */
#include "geometry/core/toolpath_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shell/core/command_registry.h"
#include "shell/core/help_service.h"
#include "shell/core/numeric_helpers.h"
#include "platform/format/picture_format.h"
#include "geometry/core/command_table.h"
#include "geometry/core/construction_flow.h"
#include "geometry/core/helpers.h"
#include "geometry/core/tables.h"
#include "geometry/core/toolpath_dialogs.h"
#include "geometry/core/toolpath_moves.h"
#include "geometry/core/waits.h"
#include "platform/toolpath/toolpath_file.h"
#include "platform/toolpath/toolpath_record.h"

namespace qbx::geometry {

namespace {

constexpr double kFullTurn = 6.283185307179586;
constexpr const char* kFieldPicture = "0.0####";

const shell::ProgramState& P() { return shell::Program(); }

float Number(const DialogModel& m, const char* control) {
  return static_cast<float>(shell::LeadingNumber(m.At(control).text));
}

// Shows model until a button other than Help closes it; Help opens the
// dialog's topic and the dialog comes back.
DialogResult ShowWithHelp(WindowSeam& window, DialogModel& model) {
  for (;;) {
    DialogResult result = window.ShowDialog(model);
    if (result.button != "SSCommand1") return result;
    shell::Help().DisplayTopic(model.helpContext);
  }
}

// ---------------------------------------------------------------- Cut All

// The ends of every uncut line and arc, by cells of the zero length, so that
// the chain finds the entity touching the current point without a pass over
// the table. The result is the one the passes over the slots give: the
// lowest matching slot from the pass's position on, else (a new pass) the
// lowest matching slot of the table.
class EndIndex {
 public:
  // A cell has to be at least as wide as the gap IsZeroLength accepts, because Next looks just one
  // cell to either side of the point.
  explicit EndIndex(const Drawing& drawing) : cell_(P().MetricUnits ? 0.0254 : 0.001) {
    for (int slot = 1; slot <= kTableSlots; ++slot) {
      const Entity& e = drawing.Entities[slot];
      if ((e.Kind != entity_kind::kLine && e.Kind != entity_kind::kArc) || e.Mark >= 100) continue;
      float sx, sy, ex, ey;
      EntityEnds(e, sx, sy, ex, ey);
      Add(sx, sy, slot);
      Add(ex, ey, slot);
    }
  }

  // The lowest uncut slot at or after from with an end matching (x, y); 0 when none.
  int Next(const Drawing& drawing, float x, float y, int from) const {
    int best = 0;
    const int64_t cx = CellOf(x), cy = CellOf(y);
    for (int64_t i = cx - 1; i <= cx + 1; ++i) {
      for (int64_t j = cy - 1; j <= cy + 1; ++j) {
        const auto it = cells_.find(Key(i, j));
        if (it == cells_.end()) continue;
        for (int slot : it->second) {
          // Nine cells are visited and their lists together are in no slot order, so the best so
          // far is kept and slots that cannot beat it are dropped before their ends are worked
          // out.
          if (slot < from || (best != 0 && slot >= best)) continue;
          const Entity& e = drawing.Entities[slot];
          // The index is not updated during cutting, so the live mark tells which slots have been
          // cut since it was built.
          if (e.Mark >= 100) continue;
          float sx, sy, ex, ey;
          EntityEnds(e, sx, sy, ex, ey);
          // Being in a neighbouring cell, or under a colliding key, does not prove a touch, so the
          // real ends are compared.
          if ((IsZeroLength(x - sx) && IsZeroLength(y - sy)) ||
              (IsZeroLength(x - ex) && IsZeroLength(y - ey))) {
            best = slot;
          }
        }
      }
    }
    return best;
  }

 private:
  int64_t CellOf(float v) const {
    // Rounding down keeps the cells even across zero: with a cell of 0.001, -0.0005 falls in cell
    // -1 and 0.0005 in cell 0, where truncation would put both in 0.
    const double c = std::floor(static_cast<double>(v) / cell_);
    return static_cast<int64_t>(std::clamp(c, -1e15, 1e15));
  }
  static uint64_t Key(int64_t i, int64_t j) {
    return static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(j);
  }
  void Add(float x, float y, int slot) {
    // A NaN would pass through floor and clamp into an undefined cast, and an end that is not
    // finite can touch nothing.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    std::vector<int>& list = cells_[Key(CellOf(x), CellOf(y))];
    // Slots are added in rising order, so looking at the last entry is enough to keep a slot with
    // both ends in one cell, such as a full circle, from being listed twice.
    if (list.empty() || list.back() != slot) list.push_back(slot);
  }
  double cell_;
  std::unordered_map<uint64_t, std::vector<int>> cells_;
};

}  // namespace

// Cuts the drawing in chains: the outer loop jumps to the entity nearest the current point, the
// inner one follows whatever touches the end just reached. Cut entities carry 100 on top of their
// Mark, which the last loop takes off again, so the original marks return.
void CutAllCommand(Drawing& drawing, WindowSeam& window) {
  DrawingState& s = drawing.State;
  const bool lift =
      window.Prompter().Message(kLiftQuestion, shell::MessageButtons::YesNo,
                                shell::MessageIcon::Question) == shell::MessageAnswer::Yes;
  const std::optional<Click> start = IndicatePoint(window, kStartOfCutting);
  if (!start) {
    ResetPrompt(window);
    return;
  }
  float cx = start->x, cy = start->y;
  bool first = true;
  window.SetPointer(Pointer::Busy);
  const float feed = s.FeedRate;
  // Built once, before the first cut; this holds because cutting changes marks and not the ends of
  // entities.
  const EndIndex index(drawing);
  for (;;) {
    // The loop ends on -1 alone, so NearestEndpointEntity has to pass over entities marked 100 or
    // more, or the same one would be cut again and again.
    const int found = NearestEndpointEntity(drawing, cx, cy);
    if (found == -1) break;
    if (lift) {
      if (first && s.ToolZ < s.ZClear) {
        // Never a rapid across the drawing below the clearance plane: the tool
        // rises where it stands first.
        AddStraightMove(drawing, window, motion_kind::kRapid, s.ToolX, s.ToolY, s.ZClear, 0);
      } else if (!first) {
        // Between chains the tool rises where the last cut ended, before it travels.
        AddStraightMove(drawing, window, motion_kind::kRapid, cx, cy, s.ZClear, 0);
      }
    }
    first = false;
    Entity& e = drawing.Entities[found];
    float sx, sy, ex, ey;
    EntityEnds(e, sx, sy, ex, ey);
    bool reversed = false;
    // After this test ex, ey is the end nearer to the current point, where the cut begins, and sx,
    // sy the far one. From (0, 0) a line from (1, 0) to (5, 0) is swapped, as 1 is less than 5,
    // and is cut from x 1 to x 5.
    if (shell::PointDistance(cx, cy, sx, sy) < shell::PointDistance(cx, cy, ex, ey)) {
      std::swap(sx, ex);
      std::swap(sy, ey);
      reversed = true;
    }
    cx = sx;
    cy = sy;
    if (lift) AddStraightMove(drawing, window, motion_kind::kRapid, ex, ey, s.ZClear, 0);
    // Without lifting, this feed move also makes the trip from the last chain, at the cutting
    // depth.
    AddStraightMove(drawing, window, motion_kind::kLinear, ex, ey, s.ZDepth, feed);
    if (e.Kind == entity_kind::kLine) {
      AddStraightMove(drawing, window, motion_kind::kLinear, sx, sy, s.ZDepth, feed);
    } else if (reversed) {
      // The cut starts at A1 here, so the arc runs counterclockwise to A2; in the other case it
      // starts at A2 and runs back.
      AddArcMove(drawing, window, motion_kind::kCounterClockwise, e.X1, e.Y1, e.R, e.A1, e.A2,
                 s.ZDepth, feed);
    } else {
      AddArcMove(drawing, window, motion_kind::kClockwise, e.X1, e.Y1, e.R, e.A2, e.A1, s.ZDepth,
                 feed);
    }
    e.Mark += 100;

    // The chain: whatever touches the current point, pass after pass.
    int from = 1;
    for (;;) {
      int slot = index.Next(drawing, cx, cy, from);
      // Once slot 7 is cut, from is 8; a touching slot 5 is found only by this second search from
      // the start. When from is 1 the whole table has just been searched.
      if (slot == 0 && from > 1) slot = index.Next(drawing, cx, cy, 1);
      if (slot == 0) break;
      Entity& n = drawing.Entities[slot];
      float nsx, nsy, nex, ney;
      EntityEnds(n, nsx, nsy, nex, ney);
      // When both ends match, as on a full circle, the start wins: the arc is cut counterclockwise
      // and the current point stays put.
      const bool atStart = IsZeroLength(cx - nsx) && IsZeroLength(cy - nsy);
      if (n.Kind == entity_kind::kArc) {
        if (atStart) {
          AddArcMove(drawing, window, motion_kind::kCounterClockwise, n.X1, n.Y1, n.R, n.A1, n.A2,
                     s.ZDepth, feed);
          cx = nex;
          cy = ney;
        } else {
          AddArcMove(drawing, window, motion_kind::kClockwise, n.X1, n.Y1, n.R, n.A2, n.A1,
                     s.ZDepth, feed);
          cx = nsx;
          cy = nsy;
        }
      } else if (atStart) {
        AddStraightMove(drawing, window, motion_kind::kLinear, nex, ney, s.ZDepth, feed);
        cx = nex;
        cy = ney;
      } else {
        AddStraightMove(drawing, window, motion_kind::kLinear, nsx, nsy, s.ZDepth, feed);
        cx = nsx;
        cy = nsy;
      }
      n.Mark += 100;
      from = slot + 1;
    }
  }
  // The program leaves the tool clear of the part it cut, so that its next
  // run does not start with a rapid from the cutting depth. (A lathe has no
  // Z of that kind: the third coordinate is not one of its axes.)
  if (!first && !TheChoices().LatheMode && s.ToolZ < s.ZClear) {
    AddStraightMove(drawing, window, motion_kind::kRapid, s.ToolX, s.ToolY, s.ZClear, 0);
  }
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    if (std::as_const(drawing.Entities)[slot].Mark >= 100) drawing.Entities[slot].Mark -= 100;
  }
  window.SetPointer(Pointer::Restore);
  ResetPrompt(window);
}

// ---------------------------------------------------------------- Deleting

void DeleteAllMotionCommand(Drawing& drawing, WindowSeam& window) {
  if (window.Prompter().Message(kDeleteAllMotion, shell::MessageButtons::YesNo,
                                shell::MessageIcon::Critical, "",
                                shell::MessageAnswer::No) == shell::MessageAnswer::Yes) {
    for (int slot = 1; slot <= kTableSlots; ++slot) {
      if (std::as_const(drawing.ToolMotions)[slot].Used()) {
        drawing.ToolMotions[slot].Kind = motion_kind::kFree;
      }
    }
    DrawingState& s = drawing.State;
    s.ToolX = 0;
    s.ToolY = 0;
    s.ToolZ = s.ZClear;
    window.Redraw();
    s.Modified = true;
  }
  ResetPrompt(window);
}

// Frees the highest used slot and puts the tool back where that block began, read from the block
// itself, so the one before it is not consulted. An empty table changes nothing and is not marked
// as modified.
void DeleteLastMotionCommand(Drawing& drawing, WindowSeam& window) {
  for (int slot = kTableSlots; slot >= 1; --slot) {
    const ToolMotion& m = std::as_const(drawing.ToolMotions)[slot];
    if (!m.Used()) continue;
    DrawingState& s = drawing.State;
    s.Modified = true;
    if (m.Kind == motion_kind::kClockwise || m.Kind == motion_kind::kCounterClockwise) {
      // P4 is the start angle: with centre (2, 3), radius 1 and P4 0 the tool goes back to (3, 3).
      s.ToolX = static_cast<float>(m.P1 + m.P3 * std::cos(static_cast<double>(m.P4)));
      s.ToolY = static_cast<float>(m.P2 + m.P3 * std::sin(static_cast<double>(m.P4)));
      s.ToolZ = m.P6;
    } else {
      s.ToolX = m.P4;
      s.ToolY = m.P5;
      s.ToolZ = m.P6;
    }
    drawing.ToolMotions[slot].Kind = motion_kind::kFree;
    window.Redraw();
    break;
  }
  ResetPrompt(window);
}

// ---------------------------------------------------------------- Settings

std::string LowClearanceQuestion(float zClear) {
  return "The -Z- Clearance Plane " + format::FormatNumber(zClear, kFieldPicture) +
         " is not above the top of the part (Z0): every rapid between cuts runs at that height." +
         shell::LineBreak + "Use this clearance?";
}

namespace {

// A new drawing's start block stands at the clearance plane: while it is
// still that block, it goes where the clearance goes (and the tool with it,
// when nothing follows the start).
void MoveFreshStartToClearance(Drawing& drawing, float clear) {
  DrawingState& s = drawing.State;
  ToolMotion& start = drawing.ToolMotions[1];
  // The start block counts as untouched while it is a rapid to (0, 0) at the old clearance; a
  // start that was moved or replaced stays where it is.
  if (!s.StartFollowsClearance || start.Kind != motion_kind::kRapid || start.P1 != 0 ||
      start.P2 != 0 || start.P3 != s.ZClear) {
    return;
  }
  start.P3 = clear;
  // With the clearance going from 0.1 to 0.5, a tool still at 0.1 and slot 2 free, both the block
  // and the tool move to 0.5; once slot 2 is in use the tool keeps its height.
  if (!std::as_const(drawing.ToolMotions)[2].Used() && s.ToolZ == s.ZClear) s.ToolZ = clear;
}

}  // namespace

// Shows the settings until they pass the checks or the dialog is cancelled. Nothing is stored
// before the last check, so a refused entry leaves the drawing state as it was.
void ToolPathSettingsCommand(Drawing& drawing, WindowSeam& window) {
  DrawingState& s = drawing.State;
  const bool lathe = TheChoices().LatheMode;
  const int16_t showToolBefore = s.ShowTool;
  const float diameterBefore = s.ToolDiameter;

  DialogModel& m = ToolPathSettingsDialog();
  // On a lathe the field holds the radius and the state the diameter: 0.8 is shown as 0.4, and an
  // entry of 0.4 is doubled again below.
  m.At("TTD").text = format::FormatNumber(lathe ? s.ToolDiameter / 2 : s.ToolDiameter, kFieldPicture);
  m.At("TStock").text = format::FormatNumber(s.StockAllowance, kFieldPicture);
  m.At("Tfeed").text = format::FormatNumber(s.FeedRate, kFieldPicture);
  m.At("tzdepth").text = format::FormatNumber(s.ZDepth, kFieldPicture);
  m.At("Tzclear").text = format::FormatNumber(s.ZClear, kFieldPicture);
  m.Choose(s.ShowTool != 0 ? "Bton" : "BToff");
  m.Choose(s.MachiningMode == 1 ? "Blinear" : "Brapid");
  m.Choose(CompensationOption(s.LatheCompChoice));

  bool accepted = false;
  for (;;) {
    const DialogResult result = ShowWithHelp(window, m);
    if (!result.IsOk(m)) break;
    const float entered = Number(m, "TTD");
    const float stock = Number(m, "TStock");
    const float diameter = lathe ? entered * 2 : entered;
    // A diameter near zero gives radius 0 and ignores the stock. Otherwise diameter 0.5 with stock
    // 0.01 gives 0.26, and a stock of -0.3 gives -0.05, which is refused below.
    const float radius = shell::IsNearZero(diameter) != 0 ? 0.0f : diameter / 2 + stock;
    if (diameter < 0) {
      window.Prompter().Message(kNegativeDiameter, shell::MessageButtons::Ok,
                                shell::MessageIcon::Exclamation);
      continue;
    }
    if (radius < 0) {
      window.Prompter().Message(kNegativeRadius, shell::MessageButtons::Ok,
                                shell::MessageIcon::Exclamation);
      continue;
    }
    // Every rapid between cuts runs at the clearance plane: below the
    // cutting depth it would run through the part, below the top (Z0) over
    // whatever stands on it.
    const float depth = Number(m, "tzdepth");
    const float clear = Number(m, "Tzclear");
    if (!lathe &&
        !HeightAboveCutTaken(window, clear, depth, kClearanceNotAbove, LowClearanceQuestion(clear))) {
      continue;
    }
    s.LatheCompChoice = CompensationChoice(m);
    s.LatheComp = s.LatheCompChoice;
    accepted = true;
    s.ToolDiameter = diameter;
    s.StockAllowance = stock;
    s.FeedRate = Number(m, "Tfeed");
    s.FeedIsLathe = lathe;
    s.ZDepth = depth;
    // Has to come before ZClear changes, since the start block is recognised by the old clearance.
    MoveFreshStartToClearance(drawing, clear);
    s.ZClear = clear;
    s.MachiningMode = m.ChosenOption(kMachiningGroup) == "Blinear" ? 1 : 0;
    s.ShowTool = m.At("Bton").checked ? -1 : 0;
    s.ToolRadius = radius;
    break;
  }
  // Cancel leaves the options as the user left them, as hiding the dialog does;
  // the compensation choice changes only on OK.
  if (!accepted) m.Choose(CompensationOption(s.LatheCompChoice));
  if (s.ShowTool != showToolBefore || s.ToolDiameter != diameterBefore) window.Redraw();
  ResetPrompt(window);
}

// ---------------------------------------------------------------- Z axis

void ZAxisCommand(Drawing& drawing, WindowSeam& window) {
  if (TheChoices().LatheMode) return;
  DrawingState& s = drawing.State;
  DialogModel& m = ZAxisDialog(s);
  RefreshSpindleLabel(m, s);  // the settings may have changed since it was built
  bool accepted = false;
  for (;;) {
    const DialogResult result = ShowWithHelp(window, m);
    // The spindle buttons take effect at once and the dialog comes back, so a changed direction
    // stays even when the user then cancels.
    if (result.button == "Bspindleup" || result.button == "BspindleDown") {
      s.SpindleUp = result.button == "Bspindleup" ? -1 : 0;
      RefreshSpindleLabel(m, s);
      continue;
    }
    accepted = result.IsOk(m);
    break;
  }
  if (accepted) {
    if (s.SpindleUp != 0) {
      // Up is a rapid to the clearance plane; down goes to the cutting depth as a feed move,
      // because it may enter material. X and Y stay as they are.
      AddStraightMove(drawing, window, motion_kind::kRapid, s.ToolX, s.ToolY, s.ZClear, s.FeedRate);
    } else {
      AddStraightMove(drawing, window, motion_kind::kLinear, s.ToolX, s.ToolY, s.ZDepth,
                      s.FeedRate);
    }
  }
  ResetPrompt(window);
}

// ---------------------------------------------------------------- Generate

std::string CheckToolPath(const Drawing& drawing) {
  const double tolerance = P().MetricUnits ? 0.0127 : 0.0005;
  bool havePoint = false;
  double px = 0, py = 0;
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    const ToolMotion& m = drawing.ToolMotions[slot];
    // Other kinds are skipped without touching px and py, so an arc is checked against the last
    // used motion before it, across gaps in the table.
    if (m.Kind < 0 || m.Kind > 3) continue;
    if (m.Kind <= 1) {
      px = m.P1;
      py = m.P2;
      havePoint = true;
      continue;
    }
    const double r = m.P3;
    const double ex = m.P1 + r * std::cos(static_cast<double>(m.P5));
    const double ey = m.P2 + r * std::sin(static_cast<double>(m.P5));
    const std::string where = "Error, the arc of tool motion " + std::to_string(slot);
    // The distance from the last point to the centre must equal the radius: with radius 1 in
    // inches, a start 1.01 from the centre is off by 0.01 and is refused. An arc with no motion
    // before it is refused too.
    if (!havePoint || std::fabs(std::hypot(px - m.P1, py - m.P2) - r) > tolerance) {
      return where + " does not start on its circle." + shell::LineBreak + "Nothing was written.";
    }
    const double sweep = std::fabs(static_cast<double>(m.P5) - m.P4);
    // The file gets an arc's end and centre but not its sweep, so a very short arc would look the
    // same as a full circle; when start and end meet, only a full turn passes.
    if (std::hypot(ex - px, ey - py) <= tolerance && std::fabs(sweep - kFullTurn) > 0.001) {
      return where + " ends where it starts." + shell::LineBreak + "Nothing was written.";
    }
    px = ex;
    py = ey;
  }
  return {};
}

std::string PartlyReadPostQuestion(const std::string& name, long rowsLeftOut) {
  return name + " was read only in part: " + std::to_string(rowsLeftOut) +
         (rowsLeftOut == 1 ? " row was" : " rows were") +
         " left out, and the program would end where the part read ends." + shell::LineBreak +
         "Generate the NC-Code anyway?";
}

void GenerateNcCode(Drawing& drawing, WindowSeam& window, const std::filesystem::path& path) {
  window.SetPrompt(kGeneratePrompt);
  // A program cut short may end with the tool in the cut.
  const long rowsLeftOut = drawing.State.RowsLeftOut;
  if (rowsLeftOut > 0 &&
      window.Prompter().Message(PartlyReadPostQuestion(drawing.State.CurrentFileName, rowsLeftOut),
                                shell::MessageButtons::YesNo, shell::MessageIcon::Exclamation, "",
                                shell::MessageAnswer::No) != shell::MessageAnswer::Yes) {
    ResetPrompt(window);
    return;
  }
  window.SetPointer(Pointer::Busy);
  // The check runs before the file is opened, so a refused path leaves the earlier file alone.
  const std::string refusal = CheckToolPath(drawing);
  if (!refusal.empty()) {
    window.SetPointer(Pointer::Restore);
    window.Prompter().Message(refusal, shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    ResetPrompt(window);
    return;
  }
  const bool lathe = TheChoices().LatheMode;
  // This indexes the two shift tables, so LatheCompChoice must stay within 0 to 4; outside lathe
  // mode 0 gives no shift.
  const int16_t comp = lathe ? drawing.State.LatheCompChoice : 0;
  // Half the bare diameter and not ToolRadius, which has the stock allowance added.
  const double r = static_cast<double>(drawing.State.ToolDiameter) / 2;
  // The tool-nose shift of each quadrant (drawing X is the lathe Z).
  static constexpr int kShiftX[] = {0, -1, -1, 1, 1};
  // Choice 2 with diameter 0.5 shifts by -0.25 in X and 0.25 in Y.
  static constexpr int kShiftY[] = {0, -1, 1, -1, 1};
  const double dx = lathe ? kShiftX[comp] * r : 0;
  const double dy = lathe ? kShiftY[comp] * r : 0;

  const toolpath::ToolpathOutcome outcome =
      toolpath::WriteToolpath(path, [&](toolpath::ToolpathFileWriter& writer) {
        bool ok = true;
        for (int slot = 1; ok && slot <= kTableSlots; ++slot) {
          const ToolMotion& m = std::as_const(drawing.ToolMotions)[slot];
          if (m.Kind == motion_kind::kRapid || m.Kind == motion_kind::kLinear) {
            ok = writer.WritePathMotion(m.Kind, m.P1 + dx, m.P2 + dy, m.P3, m.Feed);
          } else if (m.Kind == motion_kind::kClockwise ||
                     m.Kind == motion_kind::kCounterClockwise) {
            // The table stores an arc as centre, radius and angles, while the file takes its end
            // point, found from the end angle P5. The nose shift is added to end and centre alike,
            // so the radius is unchanged.
            const double ex =
                m.P1 + static_cast<double>(m.P3) * std::cos(static_cast<double>(m.P5));
            const double ey =
                m.P2 + static_cast<double>(m.P3) * std::sin(static_cast<double>(m.P5));
            ok = writer.WritePathArc(m.Kind, ex + dx, ey + dy, m.P6, m.Feed, m.P1 + dx, m.P2 + dy);
          }
        }
        return ok;
      });
  window.SetPointer(Pointer::Restore);
  if (outcome != toolpath::ToolpathOutcome::kWritten) {
    window.Prompter().Message(toolpath::ToolpathOutcomeMessage(outcome), shell::MessageButtons::Ok,
                              outcome == toolpath::ToolpathOutcome::kCannotCreate
                                  ? shell::MessageIcon::None
                                  : shell::MessageIcon::Exclamation);
    ResetPrompt(window);
    return;
  }
  drawing.State.LatheComp = comp;
  shell::ShowPostWindow();
  ResetPrompt(window);
}

void GenerateNcCodeCommand(Drawing& drawing, WindowSeam& window) {
  GenerateNcCode(drawing, window, toolpath::kToolpathFileName);
}

// ---------------------------------------------------------------- Drilling

toolpath::ToolpathOutcome WriteSelectedHoles(const Drawing& drawing,
                                             const std::filesystem::path& path, int method,
                                             float radius,
                                             const toolpath::DrillCycleParams& params) {
  return toolpath::WriteToolpath(path, [&](toolpath::ToolpathFileWriter& writer) {
    bool ok = true;
    float lastX = 0, lastY = 0;
    for (int slot = 1; ok && slot <= kTableSlots; ++slot) {
      const Entity& e = drawing.Entities[slot];
      bool drill = false;
      if (e.Kind == entity_kind::kPoint) drill = method == 1 || method == 3;
      if (e.Kind == entity_kind::kArc) {
        // The radius is compared through IsNearZero because both are 32-bit values, where an exact
        // test could miss by rounding.
        drill = method == 2 || method == 3 || (method == 4 && shell::IsNearZero(e.R - radius) != 0);
      }
      if (!drill) continue;
      ok = writer.WriteDrill(params.Cycle, e.X1, e.Y1, params.Depth, params.Feed, params.Clearance,
                             params.Peck);
      lastX = e.X1;
      lastY = e.Y1;
    }
    return ok && writer.WriteCancel(lastX, lastY, params.Depth, params.Feed);
  });
}

std::optional<toolpath::DrillCycleParams> AskDrillingParameters(WindowSeam& window) {
  // Built on the first call and kept, so later calls show the values last entered; the starting
  // texts apply once.
  static DialogModel model = [] {
    DialogModel m;
    m.name = "Drillinfo";
    m.caption = "Drilling Parameters";
    m.helpContext = 67;
    auto field = [](const char* name, const char* text) {
      DialogControl c;
      c.name = name;
      c.text = text;
      c.expression = true;
      return c;
    };
    auto option = [](const char* name, const char* caption, bool checked) {
      DialogControl c;
      c.name = name;
      c.kind = DialogControl::Kind::Option;
      c.caption = caption;
      c.group = 1;
      c.checked = checked;
      return c;
    };
    m.controls = {field("Zdepth", "-0.5"), field("Zclear", "0.1"), field("Zpeck", "0.25"),
                  field("Feed", "5.0"), option("Bstd", "G81 - Standard Drilling", true),
                  option("Bpeck", "G83 - Deep Drilling", false)};
    for (const char* b : {"Bok", "Bcancel", "SSCommand1"}) {
      DialogControl c;
      c.name = b;
      c.kind = DialogControl::Kind::Button;
      m.controls.push_back(c);
    }
    return m;
  }();
  model.At("Zpeck").enabled = !model.At("Bstd").checked;
  const DialogResult result = ShowWithHelp(window, model);
  // Done again because the option may have changed in the dialog, and the model is kept for the
  // next call.
  model.At("Zpeck").enabled = !model.At("Bstd").checked;
  if (!result.IsOk(model)) return std::nullopt;
  toolpath::DrillCycleParams d;
  d.Depth = Number(model, "Zdepth");
  d.Clearance = Number(model, "Zclear");
  d.Peck = Number(model, "Zpeck");
  d.Feed = Number(model, "Feed");
  d.Cycle = model.At("Bstd").checked ? 81 : 83;
  return d;
}

void DrillSelectedCommand(Drawing& drawing, WindowSeam& window) {
  DrillSelectedDialogState& state = DrillSelectedDialog();
  const DialogResult result = ShowWithHelp(window, state.model);
  // The close box unloads the dialog, while Cancel below leaves its state in place for the next
  // time.
  if (result.button == kCloseBox) {
    UnloadDrillSelectedDialog();
    ResetPrompt(window);
    return;
  }
  if (!result.IsOk(state.model)) {
    ResetPrompt(window);
    return;
  }
  // The run: the dialog hides, the drilling parameters, the file, the post window.
  state.radius = Number(state.model, "Arad");
  const std::string chosen = state.model.ChosenOption(kSelectionGroup);
  // The method is the digit that ends the chosen option's name, so a name ending in 3 gives 3, and
  // renaming the options can break this. With nothing chosen the last method stays.
  if (!chosen.empty()) state.method = static_cast<int16_t>(chosen.back() - '0');
  // Copied out before the next dialog and PumpEvents run, so the values of this run do not depend
  // on later changes to the shared state.
  const int method = state.method;
  const float radius = state.radius;
  const std::optional<toolpath::DrillCycleParams> drilling = shell::ShowDrillingDialog();
  if (!drilling) {
    ResetPrompt(window);
    return;
  }
  window.SetPointer(Pointer::Busy);
  window.PumpEvents();
  const toolpath::ToolpathOutcome outcome =
      WriteSelectedHoles(drawing, toolpath::kToolpathFileName, method, radius, *drilling);
  window.SetPointer(Pointer::Restore);
  window.PumpEvents();
  if (outcome != toolpath::ToolpathOutcome::kWritten) {
    window.Prompter().Message(toolpath::ToolpathOutcomeMessage(outcome), shell::MessageButtons::Ok,
                              outcome == toolpath::ToolpathOutcome::kCannotCreate
                                  ? shell::MessageIcon::None
                                  : shell::MessageIcon::Exclamation);
    ResetPrompt(window);
    return;
  }
  shell::ShowPostWindow();
  ResetPrompt(window);
}

// ---------------------------------------------------------------- Registration

void RegisterToolPathCommands(CommandTable& table) {
  table.Add(GeometryCommand::GenerateNcCode, GenerateNcCodeCommand);
  table.Add(GeometryCommand::ToolPathSettings, ToolPathSettingsCommand);
  table.Add(GeometryCommand::DeleteAllMotion, DeleteAllMotionCommand);
  table.Add(GeometryCommand::DeleteLastMotion, DeleteLastMotionCommand);
  table.Add(GeometryCommand::DrillSelected, DrillSelectedCommand);
  table.Add(GeometryCommand::CutAll, CutAllCommand);
  table.Add(GeometryCommand::ZAxis, ZAxisCommand);
  RegisterManualMoveCommands(table);
}

}  // namespace qbx::geometry
