#pragma once
// The commands of the editor window and of the frame as typed ids. Each id has
// one row in its window's name table: the control name of the menu entry that
// runs it ("mnuFNew"), which becomes the entry's objectName (help topics and
// tests find the entry by it). Menus and toolbars carry the ids, and openers
// are registered and run by id, so a command cannot be misspelt into "not
// available yet".
#include <cstddef>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace qbx::shell {

// Every entry of the editor windows' menus that runs something, in menu order.
enum class EditorCommand {
  // File
  New, Open, Close, Save, SaveAs, Print, Exit, RecentFile,
  // Edit
  UndoRedo, Cut, Copy, Paste, Delete, SelectAll, TimeDate, NcCodeMacros, ResequenceBlockNumbers,
  // Search
  Find, FindNext,
  // Quillbex A-M
  AngleConversions, BarStockPartsCount, BeltLength, Calculator, CenterDrillDepth, ChamferDepth,
  CircularChord, CountersinkGeometry, Conversions, CuspHeight, DoveTail,
  BoltCircle, LinearPattern, RectangleOfHoles, RandomHoles, GridOfHoles, LatheDrilling,
  DrillDepth, EllipseGenerator, GageBlockStacker, GearInformation, MillFacing,
  CircularPocketing, PolygonPocketing,
  // Quillbex N-Z
  Polygons, SpeedFeedCalculator, SpeedFeedDatabase, SplineCutting, SineBar, TaperCalculations,
  ThreadCycleGenerator, ThreadInformation, ThreadMilling, TriangleSolver, ThreePointCircle,
  TruePosition, TurningFinish, ReferenceInfo, XyPolar,
  // Geometry
  LatheGeometry, MillGeometry,
  // Corvalen
  RunPlanner, AddressBook, AppointmentBook, BackupDatabases, ToDoList,
  // Spread Sheet
  RunSpreadsheet,
  // Options
  Toolbar, Preferences, NcCodeSetup, Fractals,
  // Window
  Cascade, TileHorizontal, TileVertical, ArrangeIcons,
  // Help
  HelpIndex, About,
};

// The entries of the frame's own menus, shown while no editor window is open.
enum class FrameCommand { New, Open, Exit, RecentFile, Toolbar };

// One row of a window's name table.
template <typename Id>
struct CommandName {
  Id id;
  std::string_view control;  // the menu entry's control name
};

// True when row i holds the id i and last is the last id, so that an id finds
// its row directly: the check each name table passes at compile time.
template <typename Id>
constexpr bool RowsInIdOrder(std::span<const CommandName<Id>> rows, Id last) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<std::size_t>(rows[i].id) != i) return false;
  }
  return static_cast<std::size_t>(last) + 1 == rows.size();
}

// The id of the row whose control name is control (compared exactly), or none:
// for the script drivers, which name the commands they run.
template <typename Id>
std::optional<Id> FindCommandNamed(std::span<const CommandName<Id>> rows,
                                   std::string_view control) {
  for (const auto& row : rows) {
    if (row.control == control) return row.id;
  }
  return std::nullopt;
}

// The name tables, one row per id, in the order of the ids.
std::span<const CommandName<EditorCommand>> EditorCommandNames();
std::span<const CommandName<FrameCommand>> FrameCommandNames();

std::string_view ControlName(EditorCommand id);
std::string_view ControlName(FrameCommand id);

// Writes the control name (test messages).
std::ostream& operator<<(std::ostream& out, EditorCommand id);
std::ostream& operator<<(std::ostream& out, FrameCommand id);

}  // namespace qbx::shell
