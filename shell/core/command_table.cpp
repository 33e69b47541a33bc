/*
 * Builds the menu trees of the editor window and of the frame and the button lists of the two
 * toolbars, and answers lookups in them. Small helpers make the items; each tree and list is then
 * built once, on the first call of its accessor, and kept unchanged for the rest of the run. That
 * lets the find functions hand out pointers into them instead of copies. An entry that runs
 * something holds a typed id and takes its control name from the id's name table, while separators
 * and submenus carry a name of their own.
 */
#include "shell/core/command_table.h"

#include <utility>

namespace qbx::shell {

namespace {

using E = EditorCommand;

using F = FrameCommand;

// Leaves ownName unset, since Name() answers from the command's name table whenever a command is
// set.
MenuItem Item(MenuCommand command, std::string caption, std::string shortcut = {}) {
  MenuItem m;
  m.command = command;
  m.caption = std::move(caption);
  m.shortcut = std::move(shortcut);
  return m;
}

// Without a command, Name() answers ownName, which is why a separator has to be given its name
// here.
MenuItem Separator(std::string name) {
  MenuItem m;
  m.ownName = std::move(name);
  m.caption = "-";
  return m;
}

// For entries that share one command and so one control name; index is what tells them apart. The
// three HelpIndex entries all answer "mnuhelpindex" and differ by the indexes 1 to 3.
MenuItem ArrayItem(MenuCommand command, int index, std::string caption, std::string shortcut = {}) {
  MenuItem m = Item(command, std::move(caption), std::move(shortcut));
  m.index = index;
  return m;
}

// Takes finished items, so a submenu is made by passing the result of another Menu call among
// them, as "mnudrilling" does inside "mnuquill".
MenuItem Menu(std::string name, std::string caption, std::vector<MenuItem> items) {
  MenuItem m;
  m.ownName = std::move(name);
  m.caption = std::move(caption);
  m.items = std::move(items);
  return m;
}

// The recent-file entries at the end of a File menu: a separator and four
// entries of the command recent, all hidden until the list is loaded into
// them. The separator is member 0 of the entries' control array.
void AddRecentFileEntries(std::vector<MenuItem>& items, MenuCommand recent) {
  // The separator carries no command, so it is given the command's control name as text:
  // "mnuRecentFile" in both windows.
  MenuItem sep = Separator(std::string(ControlName(recent)));
  sep.index = 0;
  sep.hidden = true;
  items.push_back(sep);
  // Counts from 1 because the separator holds index 0; index and caption agree, from RecentFile1
  // to RecentFile4.
  for (int i = 1; i <= 4; ++i) {
    MenuItem entry = ArrayItem(recent, i, "RecentFile" + std::to_string(i));
    entry.hidden = true;
    items.push_back(entry);
  }
}

// Walks depth first, so the entries of a submenu stand where the submenu itself stands: Bolt
// Circle to Lathe Drilling come between Dove Tail Measurement and Drill Depth Calculator. The
// hidden flag is not looked at, so the recent-file entries are collected too.
void CollectCommandEntries(const std::vector<MenuItem>& items, std::vector<const MenuItem*>& out) {
  for (const MenuItem& m : items) {
    if (m.IsSubmenu()) {
      CollectCommandEntries(m.items, out);
    } else if (!m.IsSeparator()) {
      // This is the address of the item inside the tree, so the loop variable has to stay a
      // reference; a copy would be gone after the step.
      out.push_back(&m);
    }
  }
}

// The entries stand in the order of the EditorCommand ids, submenus included. In a caption a
// single "&" marks the next letter as the access key, and a literal ampersand is written "&&", as
// in "Speed && Feed Database".
std::vector<MenuItem> MakeEditorTree() {
  std::vector<MenuItem> fileItems = {
      Item(E::New, "&New"),
      Item(E::Open, "&Open..."),
      Item(E::Close, "&Close"),
      Item(E::Save, "&Save"),
      Item(E::SaveAs, "Save &As..."),
      Separator("mnufsep1"),
      Item(E::Print, "&Print"),
      Separator("mnufsep2"),
      Item(E::Exit, "E&xit"),
  };
  // Has to come before the tree is put together, because the list is moved into the File menu
  // there. It adds five items after Exit, which brings the list from 9 to 14.
  AddRecentFileEntries(fileItems, E::RecentFile);
  return {
      Menu("mnuFile", "&File", std::move(fileItems)),
      Menu("mnuEdit", "&Edit", {
          Item(E::UndoRedo, "&Undo/Redo", "Alt+Backspace"),
          // The key names are part of these captions; the text box handles
          // the keys itself, so the entries have no shortcut of their own.
          Item(E::Cut, "Cu&t                             Ctrl+X"),
          Item(E::Copy, "&Copy                          Ctrl+C"),
          Item(E::Paste, "&Paste                          Ctrl+V"),
          Item(E::Delete, "De&lete", "Del"),
          Separator("mnuESep1"),
          Item(E::SelectAll, "Select &All"),
          Item(E::TimeDate, "Time/&Date"),
          Separator("mnuESep2"),
          Item(E::NcCodeMacros, "&NC Code Macros"),
          Item(E::ResequenceBlockNumbers, "&Resequence Block Numbers"),
      }),
      Menu("mnuSearch", "&Search", {
          Item(E::Find, "&Find"),
          Item(E::FindNext, "Find &Next", "F3"),
      }),
      Menu("mnuquill", "Quillbex &A-M", {
          Item(E::AngleConversions, "&Angle Conversions"),
          Item(E::BarStockPartsCount, "Bar Stock Parts Count"),
          Item(E::BeltLength, "&Belt Length Calculator"),
          Item(E::Calculator, "&Calculator"),
          Item(E::CenterDrillDepth, "Center Drill Depth Calculator"),
          Item(E::ChamferDepth, "Chamfer Depth Calculator"),
          Item(E::CircularChord, "Circular C&hord Calculator"),
          Item(E::CountersinkGeometry, "Countersink Geometr&y"),
          Item(E::Conversions, "C&onversions"),
          Item(E::CuspHeight, "Cusp Height/Stepover"),
          Item(E::DoveTail, "Dove Tail Measurement"),
          Menu("mnudrilling", "&Drilling", {
              Item(E::BoltCircle, "&Bolt Circle / Arc"),
              Item(E::LinearPattern, "&Linear Pattern"),
              Item(E::RectangleOfHoles, "R&ectangle of Holes"),
              Item(E::RandomHoles, "&Random Holes"),
              Item(E::GridOfHoles, "&Grid of Holes"),
              Item(E::LatheDrilling, "Lath&e Drilling"),
          }),
          Item(E::DrillDepth, "Drill D&epth Calculator"),
          Item(E::EllipseGenerator, "&Ellipse Generator"),
          Item(E::GageBlockStacker, "Gage Block Stacker"),
          Item(E::GearInformation, "&Gear Information"),
          Item(E::MillFacing, "Mill Facing"),
          Menu("nmumillpocket", "&Mill Pocketing", {
              Item(E::CircularPocketing, "&Circular Pocketing"),
              Item(E::PolygonPocketing, "&Polygon Pocketing"),
          }),
      }),
      Menu("mnuqb2", "Quillbex &N-Z", {
          Item(E::Polygons, "&Polygons"),
          Item(E::SpeedFeedCalculator, "Speed && &Feed Calculator"),
          Item(E::SpeedFeedDatabase, "Speed && Feed Database"),
          Item(E::SplineCutting, "Sp&line Cutting"),
          Item(E::SineBar, "S&ine Bar"),
          Item(E::TaperCalculations, "Taper Calculations"),
          Item(E::ThreadCycleGenerator, "Thread Cycle Generator"),
          Item(E::ThreadInformation, "Thread &Information"),
          Item(E::ThreadMilling, "Thread Milling"),
          Item(E::TriangleSolver, "&Triangle Solver"),
          Item(E::ThreePointCircle, "Three Point Circle"),
          Item(E::TruePosition, "True Position Calculator"),
          Item(E::TurningFinish, "Turning Finish Calculator"),
          Item(E::ReferenceInfo, "&Reference Info"),
          Item(E::XyPolar, "&XY / Polar Calculations"),
      }),
      Menu("mnuGeometry", "&Geometry", {
          Item(E::LatheGeometry, "&Lathe Geometry", "Ctrl+L"),
          Item(E::MillGeometry, "&Mill Geometry", "Ctrl+M"),
      }),
      Menu("mnucorvalen", "&Corvalen", {
          Item(E::RunPlanner, "Quillbex PIM"),
          Separator("sp12"),
          Item(E::AddressBook, "&Address Book"),
          Item(E::AppointmentBook, "A&ppointment Book"),
          Item(E::BackupDatabases, "&Backup Databases"),
          Item(E::ToDoList, "&To-Do List"),
      }),
      Menu("mnuss", "&Spread Sheet", {
          Item(E::RunSpreadsheet, "Run &Spread Sheet"),
      }),
      Menu("mnuOptions", "&Options", {
          Item(E::Toolbar, "&Toolbar"),
          Item(E::Preferences, "&Preferences"),
          Item(E::NcCodeSetup, "&NC-Code Setup"),
          Item(E::Fractals, "&Fractals"),
      }),
      // The Window menu also lists the open editor windows after its entries.
      Menu("mnuWindow", "&Window", {
          Item(E::Cascade, "&Cascade"),
          Item(E::TileHorizontal, "&Tile Horizontal"),
          Item(E::TileVertical, "Tile &Vertical"),
          Item(E::ArrangeIcons, "&Arrange Icons"),
      }),
      Menu("mnuhelp", "&Help", {
          ArrayItem(E::HelpIndex, 1, "&Contents", "F1"),
          ArrayItem(E::HelpIndex, 2, "Help &Index"),
          ArrayItem(E::HelpIndex, 3, "&Search for Help on ..."),
          Separator("mnusep3"),
          Item(E::About, "&About"),
      }),
  };
}

// Uses the frame's own ids: New here is F::New and not the editor's E::New, although both have the
// control name "mnuFNew".
std::vector<MenuItem> MakeFrameTree() {
  std::vector<MenuItem> fileItems = {
      Item(F::New, "&New"),
      Item(F::Open, "&Open"),
      Item(F::Exit, "E&xit"),
  };
  AddRecentFileEntries(fileItems, F::RecentFile);
  return {
      Menu("mnuFile", "&File", std::move(fileItems)),
      Menu("mnuOptions", "&Options", {Item(F::Toolbar, "&Toolbar")}),
  };
}

}  // namespace

// Must go on answering a reference to the one static tree, since FindEditorMenuItem returns a
// pointer into it.
const std::vector<MenuItem>& EditorMenuTree() {
  static const std::vector<MenuItem> tree = MakeEditorTree();
  return tree;
}

const std::vector<MenuItem>& FrameMenuTree() {
  static const std::vector<MenuItem> tree = MakeFrameTree();
  return tree;
}

// New and Open carry frame ids, the other buttons editor ids. Openers are registered by
// EditorCommand, so code that runs a button has to tell which kind of id it holds.
const std::vector<ToolbarButton>& TopToolbarButtons() {
  static const std::vector<ToolbarButton> buttons = {
      {"New", "New", FrameCommand::New},
      {"Open", "Open", FrameCommand::Open},
      {"Save", "Save", E::Save},
      {"Print", "Print", E::Print},
      {"Cut", "Cut", E::Cut},
      {"Copy", "Copy", E::Copy},
      {"Paste", "Paste", E::Paste},
      {"Mill", "Mill Geometry", E::MillGeometry},
      {"Lathe", "Lathe Geometry", E::LatheGeometry},
      {"Ssheet", "Spread Sheet", E::RunSpreadsheet},
      {"qbxpim", "Run Quillbex PIM", E::RunPlanner},
  };
  return buttons;
}

// The first text of a row is the key that FindToolbarButton compares. It is separate from the
// control name: the Calculator command has the key "calc" here and the name "mnucalc" in the name
// table.
const std::vector<ToolbarButton>& LeftToolbarButtons() {
  // Tooltips as the users know them, misspellings included.
  static const std::vector<ToolbarButton> buttons = {
      {"angconv", "Angular Conversions", E::AngleConversions},
      {"calc", "Calculator", E::Calculator},
      {"chord", "Arc Chord Height Calculator", E::CircularChord},
      {"convert", "Unit Conversions", E::Conversions},
      {"cusp", "Cusp Height/Stepover Calculator", E::CuspHeight},
      {"drillbc", "Drill a Bolt Circle", E::BoltCircle},
      {"drilllin", "Drill a Linear Pattern of Holes", E::LinearPattern},
      {"drlrect", "Drilll a Rectangle of Holes", E::RectangleOfHoles},
      {"drlran", "Drill Random Hole Locations", E::RandomHoles},
      {"drlgrid", "Drill a Grid of Holes", E::GridOfHoles},
      {"drllathe", "Lathe Drilling Cycle", E::LatheDrilling},
      {"drldepth", "Drill Depth Calculator", E::DrillDepth},
      {"ellipse", "Ellipse Calculator", E::EllipseGenerator},
      {"gear", "Gear Information Calculator", E::GearInformation},
      {"cpoc", "Circular Pocketing", E::CircularPocketing},
      {"ppoc", "Polygon Pocketing", E::PolygonPocketing},
      {"polygons", "Polygon Calculator", E::Polygons},
      {"sfcalc", "Speed & Feed Calculator", E::SpeedFeedCalculator},
      {"sfdb", "Speed & Feed Database", E::SpeedFeedDatabase},
      {"splinecut", "Spline Cutting", E::SplineCutting},
      {"sinebar", "Sine Bar Calculations", E::SineBar},
      {"thread", "Thread Information", E::ThreadInformation},
      {"p3circle", "3 Point Circle Calculation", E::ThreePointCircle},
      {"triangle", "Triangle Solver", E::TriangleSolver},
      {"refinfo", "Refference Information", E::ReferenceInfo},
      {"polar", "Polar Coordinate Calculator", E::XyPolar},
      {"centerdrill", "Center Drill Delth Calculator", E::CenterDrillDepth},
      {"tmill", "Thread Milling", E::ThreadMilling},
      {"trupos", "True Position", E::TruePosition},
      {"lsf", "Turning Surface Finish", E::TurningFinish},
      {"G76", "Canned Cycle Threading", E::ThreadCycleGenerator},
      {"dove", "Dove Tail Measurements", E::DoveTail},
      {"mface", "Mill Facing", E::MillFacing},
      {"taper", "Taper Calculations", E::TaperCalculations},
      {"gauge", "Gauge Block Stacker", E::GageBlockStacker},
      {"belt", "Belt Length Calculator", E::BeltLength},
      {"cdepth", "Chamfer Depth Calculator", E::ChamferDepth},
      {"chamfmes", "Chamfer Geometry", E::CountersinkGeometry},
      {"barstock", "Bar Stock Parts Count", E::BarStockPartsCount},
  };
  return buttons;
}

// Keys are compared exactly, case included, so "g76" does not find "G76" and the answer is null.
// The pointer leads into buttons, so that list must outlive it.
const ToolbarButton* FindToolbarButton(const std::vector<ToolbarButton>& buttons,
                                       std::string_view key) {
  for (const ToolbarButton& b : buttons) {
    if (b.key == key) return &b;
  }
  return nullptr;
}

// With a command set, the view refers to the constant name table. Otherwise it refers to ownName
// and is valid only while the item lives and that string is unchanged.
std::string_view MenuItem::Name() const {
  return command ? ControlName(*command) : std::string_view(ownName);
}

// The visitor receives the concrete id type, so the inner call picks the EditorCommand or
// FrameCommand overload as an exact match. Without such an overload the id would convert back to a
// MenuCommand and this function would call itself.
std::string_view ControlName(const MenuCommand& command) {
  return std::visit([](auto id) { return ControlName(id); }, command);
}

// The pointers lead into tree, so it must outlive the result, and its item lists must not change
// while the pointers are in use.
std::vector<const MenuItem*> CommandEntries(const std::vector<MenuItem>& tree) {
  std::vector<const MenuItem*> out;
  CollectCommandEntries(tree, out);
  return out;
}

// When several entries share the command, the first in tree order is the answer: "&Contents" with
// index 1 for HelpIndex, the hidden RecentFile1 for RecentFile. Null means that no entry carries
// the command.
const MenuItem* FindEditorMenuItem(EditorCommand command) {
  // The list of pointers is a temporary that ends with the loop, but the items belong to the
  // static tree, so the returned pointer stays valid.
  for (const MenuItem* m : CommandEntries(EditorMenuTree())) {
    if (m->CommandOf<EditorCommand>() == command) return m;
  }
  return nullptr;
}

// Drops a single "&" and turns "&&" into one. "Speed && &Feed Calculator" becomes "Speed & Feed
// Calculator": the pair yields one "&", and the mark before the F vanishes. All other text stays,
// such as the dots of "Save &As...".
std::string CaptionWithoutAccessKeys(std::string_view caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // The size test comes first so that a "&" at the very end does not look past the caption;
      // such a mark is dropped.
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out.push_back('&');
        // Steps over the second of the pair, so that it cannot pair up again with a third:
        // "&&&File" gives "&File", where without the step it would give "&&File".
        ++i;
      }
      continue;
    }
    out.push_back(caption[i]);
  }
  return out;
}

}  // namespace qbx::shell
