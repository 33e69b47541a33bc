/*
 * Builds the geometry window's menu bar and toolbar as tables that are made on first use and then
 * kept. Two small helpers make the two sorts of entry: one that runs a command, and one that only
 * holds further entries. The command id in an entry or button is the link to the rest of the
 * program: its type tells drawing commands from window commands, and the control name is looked up
 * from it. Menus have no id, so they carry their name themselves.
 */
#include "geometry/core/menu_table.h"

#include <utility>

namespace qbx::geometry {

namespace {

using G = GeometryCommand;
using W = WindowCommand;

// A G:: or W:: id converts to the variant at the call, and the alternative it then holds is what
// StaysLive reads later. The entry list stays empty, so IsMenu() is false.
MenuEntry Entry(std::string caption, MenuCommand command, std::string shortcut = {}) {
  MenuEntry e;
  e.caption = std::move(caption);
  e.command = command;
  e.shortcut = std::move(shortcut);
  return e;
}

// The command stays unset, which makes Name() fall back to ownName. IsMenu() looks only at the
// entries, so a menu given an empty list would not count as one.
MenuEntry Menu(std::string caption, std::string name, std::vector<MenuEntry> entries) {
  MenuEntry e;
  e.caption = std::move(caption);
  e.ownName = std::move(name);
  e.entries = std::move(entries);
  return e;
}

// The order here is the order of the menu bar and of each menu. A nested Menu call makes a
// submenu, as for "mnudelgeom". Captions such as "Coo&rdinates" recur in several menus, so an
// entry is told apart by its command and not by its caption. Shortcuts are plain text at this
// point.
std::vector<MenuEntry> MakeMenus() {
  return {
      Menu("&File", "mnufile",
           {Entry("&New", G::NewDrawing),
            Entry("&Open", G::OpenDrawing),
            Entry("&Save", G::SaveDrawing, "Ctrl+S"),
            Entry("S&ave As", G::SaveDrawingAs),
            Entry("&Print", G::Print),
            Entry("Print &GDP", G::PrintGdp),
            Entry("&Export DXF", G::ExportDxf),
            Entry("&Import DXF", G::ImportDxf),
            Entry("E&xit", G::Exit)}),
      Menu("&Point", "mnupoint",
           {Entry("Coo&rdinates", G::PointCoordinates),
            Entry("&End of", G::PointEndOf),
            Entry("&On a Circle", G::PointOnCircle),
            Entry("Cur&sor", G::PointCursor),
            Entry("&Center of a Circle", G::PointCenter),
            Entry("&Polar Coordinates", G::PointPolar),
            Entry("&Mid Point", G::PointMidPoint),
            Entry("&Intersection", G::PointIntersection)}),
      Menu("&Line", "mnuline",
           {Entry("Coo&rdinates", G::LineCoordinates),
            Entry("&Parallel", G::LineParallel),
            Entry("&Tangent to One", G::LineTangentToOne),
            Entry("&Horizontal", G::LineHorizontal),
            Entry("&Vertical", G::LineVertical),
            Entry("Ta&ngent to Two", G::LineTangentToTwo),
            Entry("Cur&sor", G::LineCursor),
            Entry("&Extend One End", G::LineExtendOneEnd)}),
      Menu("&Circle", "mnucircle",
           {Entry("Coo&rdinates", G::CircleCoordinates),
            Entry("&Center && Tangent ", G::CircleCenterTangent),
            Entry("&Three Points", G::CircleThreePoints),
            Entry("&Offset Circle", G::CircleOffset),
            Entry("Center &Point && Radius", G::CircleCenterPointRadius),
            Entry("Ta&ngent to Two", G::CircleTangentToTwo)}),
      Menu("&Other", "mnuother",
           {Entry("Draw Text", G::DrawText, "Ctrl+X"), Entry("Draw Box", G::DrawBox)}),
      Menu("&Modify", "mnumodify",
           {Entry("&Color", G::Color),
            Menu("&Delete Geometry", "mnudelgeom",
                 {Entry("&All Geometry", G::DeleteAllGeometry),
                  Entry("&Last Geometry", G::DeleteLastGeometry)}),
            Entry("&Erase Entities", G::EraseEntities),
            Entry("Ed&it an Entity", G::EditEntity),
            Entry("&Move Entities", G::MoveEntities),
            Entry("&Rotate Entities", G::RotateEntities),
            Entry("&Scale Entities", G::ScaleEntities),
            Entry("&Mirr&or Entities", G::MirrorEntities),
            Entry("&Trim Entities", G::TrimEntities)}),
      Menu("&Inquire", "mnuinquire",
           {Entry("&Distance", G::Distance),
            Entry("&Angle", G::Angle),
            Entry("&List an Entity", G::ListEntity),
            Entry("L&ength", G::Length),
            Entry("List A&ll", G::ListAll),
            Entry("&Status", G::Status)}),
      Menu("&View", "mnuview",
           {Entry("&Extents", W::Extents, "Ctrl+E"),
            Entry("&Previous", W::Previous, "Ctrl+P"),
            Entry("&Redraw", W::Redraw, "Ctrl+R"),
            Entry("&Zoom", W::Zoom, "Ctrl+Z")}),
      Menu("&Tool Path", "mnutoolpath",
           {Entry("&Generate NC-CODE", G::GenerateNcCode),
            Entry("&Settings", G::ToolPathSettings, "Ctrl+M"),
            Entry("St&art Position", G::StartPosition),
            Menu("&Delete Tool Motion", "mnudeltm",
                 {Entry("&All Tool Motion", G::DeleteAllMotion),
                  Entry("&Last Tool Motion", G::DeleteLastMotion)}),
            Entry("&Drill Selected Points/Arcs", G::DrillSelected),
            Entry("Text Engraving", G::TextEngraving),
            Menu("&Next Block", "mnutnext",
                 {Entry("&Coordinates", G::CoordinateMove), Entry("Cur&sor", G::CursorMoves)}),
            Entry("Cut &All", G::CutAll),
            Entry("&Tangent to Two", G::TangentToTwo, "Ctrl+T"),
            Entry("Tangent to &One", G::TangentToOne),
            Entry("-&Z- Axis Control", G::ZAxis)}),
      Menu("&Help", "mnuhelpmenu",
           {Entry("Vivo-ZAR Help", W::Help), Entry("Vivo-ZAR Tutorials", W::Tutorials)}),
  };
}

}  // namespace

// The view may point into ownName, so it must not outlive the entry or a change of that string.
// The "&File" menu gives "mnufile", while "&New" gives the name of its command id.
std::string_view MenuEntry::Name() const {
  return command ? ControlName(*command) : std::string_view(ownName);
}

std::string_view ControlName(const MenuCommand& command) {
  // The generic lambda receives the enum itself, so the inner call picks the overload for that
  // enum. An enum type added to the variant needs its own overload: without one its id would
  // convert back to MenuCommand and this function would call itself without end.
  return std::visit([](auto id) { return ControlName(id); }, command);
}

bool StaysLive(const MenuCommand& command) {
  // The type alone decides, so an id moved from GeometryCommand to WindowCommand becomes live
  // without a change here.
  return std::holds_alternative<WindowCommand>(command);
}

const std::vector<MenuEntry>& GeometryMenus() {
  // Initialised once, on the first call, so references and names taken from the table stay valid
  // until the program's statics are destroyed.
  static const std::vector<MenuEntry> menus = MakeMenus();
  return menus;
}

// Buttons reuse the menu's command ids, so "fsave" and the Save entry run the same command. Code
// that walks the keys must test command before using it, because "nextmotion" has none and a
// ToolbarKey has no name of its own to fall back on.
const std::vector<ToolbarKey>& GeometryToolbar() {
  static const std::vector<ToolbarKey> keys = {
      {"fnew", "New File", G::NewDrawing},
      {"fopen", "File Open", G::OpenDrawing},
      {"fsave", "Save File", G::SaveDrawing},
      {"fprint", "Print File", G::Print},
      {"dellast", "Delete Last Geometry", G::DeleteLastGeometry},
      {"cmdstatus", "Status", G::Status},
      {"nextmotion", "Next tool motion", std::nullopt},
      {"tdellast", "Delete Last Tool Motion", G::DeleteLastMotion},
      {"help", "Help", W::Help},
      {"bexit", "Exit Vivo-ZAR", G::Exit},
  };
  return keys;
}

}  // namespace qbx::geometry
