/*
 * Resets, fills and queries the two tables of a drawing. Slots run from 1 to kTableSlots, which
 * leaves 0 free to mean that no slot was found. Starting values come from DefaultsFor, chosen by
 * the program's units and the lathe choice, and ClearAll writes them into the drawing's state.
 * AddEntity and AddMotion follow one path: find the lowest free slot, fill it, draw, let events
 * through and mark the drawing modified.
 */
#include "geometry/core/tables.h"

#include <cmath>
#include <utility>

#include "shell/core/library_binding.h"
#include "shell/core/program_state.h"

namespace qbx::geometry {

namespace {

// The unit- and machine-dependent starting values of a drawing.
struct UnitDefaults {
  // DefaultsFor fills these by position, so a change of order here must be made in its two lists
  // too.
  float zDepth, zClear, lastDistance, lastRadius, pickAperture, feedRate, toolDiameter;
};

UnitDefaults DefaultsFor(bool metric, bool lathe) {
  if (metric) {
    return {-10.0f, 2.0f, 25.0f, 10.0f, 2.54f, lathe ? 0.1f : 12.0f, lathe ? 1.0f : 10.0f};
  }
  return {-0.5f, 0.1f, 1.0f, 0.5f, 0.1f, lathe ? 0.005f : 5.0f, lathe ? 0.0625f : 0.5f};
}

}  // namespace

MachineToolDefaults ToolDefaultsFor(bool lathe) {
  const UnitDefaults d = DefaultsFor(shell::Program().MetricUnits, lathe);
  return {d.toolDiameter, d.feedRate, lathe ? 0.0f : d.zClear};
}

// Compares the squared feed with the product of both defaults, which puts the limit at their
// geometric mean. In metric 0.1 * 12 = 1.2, so a feed of 1 is a lathe's and 1.2 (squared 1.44) a
// mill's; in inches the limit is about 0.158.
bool IsLatheFeed(float feed) {
  const bool metric = shell::Program().MetricUnits;
  const double lathe = DefaultsFor(metric, true).feedRate;
  const double mill = DefaultsFor(metric, false).feedRate;
  return static_cast<double>(feed) * feed < lathe * mill;
}

// MotionLayer is read here but not set, so a caller that wants another layer on the motion slots
// must set it first.
void ClearAll(Drawing& drawing) {
  const shell::ProgramState& program = shell::Program();
  const bool lathe = TheChoices().LatheMode;
  DrawingState& s = drawing.State;

  for (int slot = 1; slot <= kTableSlots; ++slot) {
    Entity& e = drawing.Entities[slot];
    // The head does not cover the two strings, so they are cleared on their own.
    e.Head() = QbxEntityHead{};
    e.FontName.clear();
    e.Text.clear();
  }

  // The drawing that was read only in part is gone.
  s.ReadInPartFrom.clear();
  s.RowsLeftOut = 0;
  s.MachiningMode = 1;
  s.LatheComp = 1;
  s.ToolX = s.ToolY = s.ToolZ = 0;

  const UnitDefaults d = DefaultsFor(program.MetricUnits, lathe);
  s.ZDepth = d.zDepth;
  s.ZClear = d.zClear;
  s.LastDistance = d.lastDistance;
  s.LastAngle = 0;
  s.LastRadius = d.lastRadius;
  s.PickAperture = d.pickAperture;
  s.FeedRate = d.feedRate;
  s.FeedIsLathe = lathe;
  s.ToolDiameter = d.toolDiameter;

  // Derived from the diameter, so it has to come after it: a metric mill gets 10 / 2 = 5.
  s.ToolRadius = s.ToolDiameter / 2;
  s.StockAllowance = 0;

  // No slot has this number; AddEntity later stores 1 or higher.
  s.LastEntitySlot = -1;

  s.SpindleUp = -1;
  s.ShowTool = -1;

  ToolMotion freeMotion;
  freeMotion.Kind = motion_kind::kFree;
  freeMotion.Color = program.MotionColor;
  freeMotion.Layer = s.MotionLayer;
  for (int slot = 1; slot <= kTableSlots; ++slot) drawing.ToolMotions[slot] = freeMotion;
  // The program starts above the origin: a rapid at the top of the stock
  // would hit any clamp or allowance there.
  ToolMotion start = freeMotion;
  start.Kind = motion_kind::kRapid;
  start.P3 = ToolDefaultsFor(lathe).startZ;
  drawing.ToolMotions[1] = start;
  // Keeps the tool where the start block ends; X and Y were set to 0 above.
  s.ToolZ = start.P3;
  s.StartFollowsClearance = !lathe;
}

float TangencyToleranceForUnits() {
  return shell::Program().MetricUnits ? 0.00254f : 0.00005f;
}

void ResetForWindowLoad(Drawing& drawing) {
  DrawingState& s = drawing.State;
  s.Modified = false;
  // The window's values start afresh with each load: the layer of tool
  // motions is still 0 during the first reset, so its start block carries 0.
  s.MotionLayer = 0;
  // Leaves Modified and the file name alone, which is why they are set here around it.
  ClearAll(drawing);
  s.CurrentFileName = kUntitledFileName;
  s.FileNameConfirmed = true;
  s.EntityLayer = 0;
  s.MotionLayer = 1;
  shell::lib::SetChecktan(TangencyToleranceForUnits());
}

bool AnyGeometry(const Drawing& drawing) {
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    if (drawing.Entities[slot].Used() || drawing.ToolMotions[slot].Used()) return true;
  }
  return false;
}

void EraseEntity(Drawing& drawing, WindowSeam& window, int slot) {
  Entity& e = drawing.Entities[slot];
  e.Color = 15;
  // Drawn before the slot is freed, while the record still has the Kind that says what to paint
  // over.
  window.DrawEntity(e);
  e.Kind = entity_kind::kFree;
}

int AddEntity(Drawing& drawing, WindowSeam& window, const Entity& values) {
  const int slot = drawing.Entities.LowestFree();
  if (slot == 0) {
    window.Prompter().Message(kTooManyEntities);
    return 0;
  }
  Entity record = values;
  // The Mark belongs to the slot, not to the values passed in, so it is carried over before the
  // record replaces the slot's content.
  record.Mark = std::as_const(drawing.Entities)[slot].Mark;
  record.Unused = 0;
  drawing.Entities.FillFree(slot, record);
  drawing.State.LastEntitySlot = static_cast<int16_t>(slot);
  window.DrawEntity(record);
  window.PumpEvents();
  drawing.State.Modified = true;
  return slot;
}

// Kinds other than rapid and linear are taken as arcs. With centre (10, 0), radius P3 = 5 and end
// angle P5 = 1.5708 the end is about (10, 5), at height P6.
void MotionEnd(const ToolMotion& m, float& x, float& y, float& z) {
  if (m.Kind == motion_kind::kRapid || m.Kind == motion_kind::kLinear) {
    x = m.P1;
    y = m.P2;
    z = m.P3;
  } else {
    x = static_cast<float>(m.P1 + m.P3 * std::cos(static_cast<double>(m.P5)));
    y = static_cast<float>(m.P2 + m.P3 * std::sin(static_cast<double>(m.P5)));
    z = m.P6;
  }
}

int AddMotion(Drawing& drawing, WindowSeam& window, const ToolMotion& values) {
  const int slot = drawing.ToolMotions.LowestFree();
  if (slot == 0) {
    window.Prompter().Message(kTooManyMotions);
    return 0;
  }
  ToolMotion record = values;
  record.Mark = std::as_const(drawing.ToolMotions)[slot].Mark;
  drawing.ToolMotions.FillFree(slot, record);
  window.DrawMotion(record);
  window.PumpEvents();
  drawing.State.Modified = true;
  // Later blocks start from this position, so it changes only once the motion is in the table;
  // with a full table the tool stays where it was.
  MotionEnd(record, drawing.State.ToolX, drawing.State.ToolY, drawing.State.ToolZ);
  return slot;
}

Drawing& TheDrawing() {
  static Drawing drawing;
  return drawing;
}

// One object for the whole program, created at the first call. ClearAll takes LatheMode from it
// whichever drawing it is given.
GeometryChoices& TheChoices() {
  static GeometryChoices choices;
  return choices;
}

}  // namespace qbx::geometry
