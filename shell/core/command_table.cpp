#include "shell/core/command_table.h"

#include <utility>

namespace qbx::shell {

namespace {

using E = EditorCommand;

MenuItem Item(std::string name, std::string caption, std::string shortcut = {}) {
  MenuItem m;
  m.name = std::move(name);
  m.caption = std::move(caption);
  m.shortcut = std::move(shortcut);
  return m;
}

MenuItem Separator(std::string name) { return Item(std::move(name), "-"); }

MenuItem ArrayItem(std::string name, int index, std::string caption, std::string shortcut = {}) {
  MenuItem m = Item(std::move(name), std::move(caption), std::move(shortcut));
  m.index = index;
  return m;
}

MenuItem Menu(std::string name, std::string caption, std::vector<MenuItem> items) {
  MenuItem m = Item(std::move(name), std::move(caption));
  m.items = std::move(items);
  return m;
}

// The recent-file entries at the end of a File menu: a separator and four
// entries, all hidden until the list is loaded into them.
void AddRecentFileEntries(std::vector<MenuItem>& items) {
  MenuItem sep = ArrayItem("mnuRecentFile", 0, "-");
  sep.hidden = true;
  items.push_back(sep);
  for (int i = 1; i <= 4; ++i) {
    MenuItem entry = ArrayItem("mnuRecentFile", i, "RecentFile" + std::to_string(i));
    entry.hidden = true;
    items.push_back(entry);
  }
}

std::vector<MenuItem> MakeEditorTree() {
  std::vector<MenuItem> fileItems = {
      Item("mnuFNew", "&New"),
      Item("mnuFOpen", "&Open..."),
      Item("mnuFClose", "&Close"),
      Item("mnuFSave", "&Save"),
      Item("mnuFSaveAs", "Save &As..."),
      Separator("mnufsep1"),
      Item("Print_File", "&Print"),
      Separator("mnufsep2"),
      Item("mnuFExit", "E&xit"),
  };
  AddRecentFileEntries(fileItems);
  return {
      Menu("mnuFile", "&File", std::move(fileItems)),
      Menu("mnuEdit", "&Edit", {
          Item("mnuundo", "&Undo/Redo", "Alt+Backspace"),
          // The key names are part of these captions; the text box handles
          // the keys itself, so the entries have no shortcut of their own.
          Item("mnuECut", "Cu&t                             Ctrl+X"),
          Item("mnuECopy", "&Copy                          Ctrl+C"),
          Item("mnuEPaste", "&Paste                          Ctrl+V"),
          Item("mnuEDelete", "De&lete", "Del"),
          Separator("mnuESep1"),
          Item("mnuESelectAll", "Select &All"),
          Item("mnuETime", "Time/&Date"),
          Separator("mnuESep2"),
          Item("nccodemacros", "&NC Code Macros"),
          Item("mnuresq", "&Resequence Block Numbers"),
      }),
      Menu("mnuSearch", "&Search", {
          Item("mnuSFind", "&Find"),
          Item("mnuSFindNext", "Find &Next", "F3"),
      }),
      Menu("mnuquill", "Quillbex &A-M", {
          Item("Mnuangconv", "&Angle Conversions"),
          Item("mnubarstock", "Bar Stock Parts Count"),
          Item("mnubeltlen", "&Belt Length Calculator"),
          Item("mnucalc", "&Calculator"),
          Item("mnucdrilldepth", "Center Drill Depth Calculator"),
          Item("mnuchamferdepth", "Chamfer Depth Calculator"),
          Item("mnucrdcalc", "Circular C&hord Calculator"),
          Item("mnucgeom", "Countersink Geometr&y"),
          Item("mnu_conversions", "C&onversions"),
          Item("mnucuspcalc", "Cusp Height/Stepover"),
          Item("mnudovetail", "Dove Tail Measurement"),
          Menu("mnudrilling", "&Drilling", {
              Item("mnuboltcircle", "&Bolt Circle / Arc"),
              Item("mnulinearpatt", "&Linear Pattern"),
              Item("mnu_drlrect", "R&ectangle of Holes"),
              Item("mnurandomholes", "&Random Holes"),
              Item("mnugridholes", "&Grid of Holes"),
              Item("mnulathedrill", "Lath&e Drilling"),
          }),
          Item("menudrilldepthcalc", "Drill D&epth Calculator"),
          Item("mnu_ellipsegen", "&Ellipse Generator"),
          Item("mnugageblock", "Gage Block Stacker"),
          Item("mnugearinfo", "&Gear Information"),
          Item("mfac", "Mill Facing"),
          Menu("nmumillpocket", "&Mill Pocketing", {
              Item("mnucirpoc", "&Circular Pocketing"),
              Item("mnu_polypocket", "&Polygon Pocketing"),
          }),
      }),
      Menu("mnuqb2", "Quillbex &N-Z", {
          Item("mnupolygons", "&Polygons"),
          Item("mnuspeedfeedcalc", "Speed && &Feed Calculator"),
          Item("mnusfdb", "Speed && Feed Database"),
          Item("mnu_splinecut", "Sp&line Cutting"),
          Item("mnuSinebar", "S&ine Bar"),
          Item("mnutaper", "Taper Calculations"),
          Item("Mnug76", "Thread Cycle Generator"),
          Item("mnuthreadinfo", "Thread &Information"),
          Item("mnuthreadmill", "Thread Milling"),
          Item("mnutrianglesolver", "&Triangle Solver"),
          Item("threepointcircle", "Three Point Circle"),
          Item("mnutrupos", "True Position Calculator"),
          Item("mnuturnfinish", "Turning Finish Calculator"),
          Item("mnurefinfo", "&Reference Info"),
          Item("mnuxypol", "&XY / Polar Calculations"),
      }),
      Menu("mnuGeometry", "&Geometry", {
          Item("mnulathegeometry", "&Lathe Geometry", "Ctrl+L"),
          Item("mnumillgeometry", "&Mill Geometry", "Ctrl+M"),
      }),
      Menu("mnucorvalen", "&Corvalen", {
          Item("runqbpim", "Quillbex PIM"),
          Separator("sp12"),
          Item("MnuAddressBook", "&Address Book"),
          Item("mnuappt", "A&ppointment Book"),
          Item("mnubackup", "&Backup Databases"),
          Item("mnutodolist", "&To-Do List"),
      }),
      Menu("mnuss", "&Spread Sheet", {
          Item("mnu_runss", "Run &Spread Sheet"),
      }),
      Menu("mnuOptions", "&Options", {
          Item("mnuOToolbar", "&Toolbar"),
          Item("mnuprefs", "&Preferences"),
          Item("mnuNCcodeSetup", "&NC-Code Setup"),
          Item("mnufract", "&Fractals"),
      }),
      // The Window menu also lists the open editor windows after its entries.
      Menu("mnuWindow", "&Window", {
          Item("mnuWCascade", "&Cascade"),
          Item("mnuWTile", "&Tile Horizontal"),
          Item("mnutilevert", "Tile &Vertical"),
          Item("mnuWArrange", "&Arrange Icons"),
      }),
      Menu("mnuhelp", "&Help", {
          ArrayItem("mnuhelpindex", 1, "&Contents", "F1"),
          ArrayItem("mnuhelpindex", 2, "Help &Index"),
          ArrayItem("mnuhelpindex", 3, "&Search for Help on ..."),
          Separator("mnusep3"),
          Item("mnuabout", "&About"),
      }),
  };
}

std::vector<MenuItem> MakeFrameTree() {
  std::vector<MenuItem> fileItems = {
      Item("mnuFNew", "&New"),
      Item("mnuFOpen", "&Open"),
      Item("mnuFExit", "E&xit"),
  };
  AddRecentFileEntries(fileItems);
  return {
      Menu("mnuFile", "&File", std::move(fileItems)),
      Menu("mnuOptions", "&Options", {Item("mnuOToolbar", "&Toolbar")}),
  };
}

const MenuItem* FindIn(const std::vector<MenuItem>& items, std::string_view control) {
  for (const MenuItem& m : items) {
    if (m.IsSubmenu()) {
      if (const MenuItem* found = FindIn(m.items, control)) return found;
    } else if (!m.IsSeparator() && m.name == control) {
      return &m;
    }
  }
  return nullptr;
}

}  // namespace

const std::vector<MenuItem>& EditorMenuTree() {
  static const std::vector<MenuItem> tree = MakeEditorTree();
  return tree;
}

const std::vector<MenuItem>& FrameMenuTree() {
  static const std::vector<MenuItem> tree = MakeFrameTree();
  return tree;
}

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

const ToolbarButton* FindToolbarButton(const std::vector<ToolbarButton>& buttons,
                                       std::string_view key) {
  for (const ToolbarButton& b : buttons) {
    if (b.key == key) return &b;
  }
  return nullptr;
}

const MenuItem* FindEditorMenuItem(EditorCommand command) {
  return FindIn(EditorMenuTree(), ControlName(command));
}

std::string CaptionWithoutAccessKeys(std::string_view caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out.push_back('&');
        ++i;
      }
      continue;
    }
    out.push_back(caption[i]);
  }
  return out;
}

}  // namespace qbx::shell
