#include "geometry/core/machine_mode.h"

#include "platform/format/picture_format.h"
#include "shell/core/program_state.h"
#include "geometry/core/tables.h"

namespace qbx::geometry {

namespace {

// Nothing drawn, no tool path beyond the start block at the origin, no file,
// unchanged, and the settings a fresh drawing of the machine starts with.
bool Untouched(const Drawing& drawing, bool lathe) {
  const DrawingState& s = drawing.State;
  const MachineToolDefaults fresh = ToolDefaultsFor(lathe);
  if (s.Modified || s.CurrentFileName != kUntitledFileName) return false;
  if (s.ToolDiameter != fresh.toolDiameter || s.FeedRate != fresh.feedRate ||
      s.StockAllowance != 0) {
    return false;
  }
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    if (drawing.Entities[slot].Used()) return false;
    if (slot > 1 && drawing.ToolMotions[slot].Used()) return false;
  }
  const ToolMotion& start = drawing.ToolMotions[1];
  return start.P1 == 0 && start.P2 == 0 && start.P3 == fresh.startZ;
}

std::string FeedText(float feed) { return format::FormatNumber(feed, "0.0####"); }

}  // namespace

std::string ReplaceFeedQuestion(const std::string& drawingName, float feed, bool lathe) {
  const std::string now = FeedText(feed);
  const std::string wanted = FeedText(ToolDefaultsFor(lathe).feedRate);
  return lathe ? "The drawing " + drawingName + " feeds at " + now +
                     ", a mill feed per minute; lathe feeds are per revolution." +
                     shell::LineBreak + "Replace its feed rate with the lathe's " + wanted + "?"
               : "The drawing " + drawingName + " feeds at " + now +
                     ", a lathe feed per revolution; mill feeds are per minute." +
                     shell::LineBreak + "Replace its feed rate with the mill's " + wanted + "?";
}

void SwitchMachineMode(Drawing& drawing, WindowSeam& window, bool wasLathe, bool lathe) {
  if (wasLathe == lathe) return;
  DrawingState& s = drawing.State;
  const MachineToolDefaults next = ToolDefaultsFor(lathe);
  if (Untouched(drawing, wasLathe)) {
    s.ToolDiameter = next.toolDiameter;
    s.FeedRate = next.feedRate;
    s.ToolRadius = s.ToolDiameter / 2;
    s.FeedIsLathe = lathe;
    // The start block too is the new machine's.
    if (drawing.ToolMotions[1].Used()) {
      drawing.ToolMotions[1].P3 = next.startZ;
      s.ToolZ = next.startZ;
    }
    s.StartFollowsClearance = !lathe;
  } else if (s.FeedIsLathe != lathe && s.FeedRate != next.feedRate) {
    // Kept on No: the feed is still the one set for the other machine, and
    // switching back asks nothing.
    const shell::MessageAnswer answer = window.Prompter().Message(
        ReplaceFeedQuestion(s.CurrentFileName, s.FeedRate, lathe), shell::MessageButtons::YesNo,
        shell::MessageIcon::Question);
    if (answer == shell::MessageAnswer::Yes) {
      s.FeedRate = next.feedRate;
      s.FeedIsLathe = lathe;
      s.Modified = true;
    }
  }
}

}  // namespace qbx::geometry
