/*
 * Ties each typed command id of the editor window and of the frame to the control name of its menu
 * entry. Both tables are constant data, and a lookup indexes them with the numeric value of the id
 * instead of searching, so adding, removing or moving an id in its enum means doing the same to
 * its row here. The stream operators go through the same lookup.
 */
#include "shell/core/command_ids.h"

#include <cstddef>

namespace qbx::shell {

namespace {

using E = EditorCommand;

// An id's value is its position in the enum: New is 0, so UndoRedo, the ninth id, is 8 and finds
// "mnuundo" in the ninth row. FindCommandNamed matches these names exactly, mixed case included,
// as in "Mnuangconv".
constexpr CommandName<EditorCommand> kEditorNames[] = {
    {E::New, "mnuFNew"},
    {E::Open, "mnuFOpen"},
    {E::Close, "mnuFClose"},
    {E::Save, "mnuFSave"},
    {E::SaveAs, "mnuFSaveAs"},
    {E::Print, "Print_File"},
    {E::Exit, "mnuFExit"},
    {E::RecentFile, "mnuRecentFile"},
    {E::UndoRedo, "mnuundo"},
    {E::Cut, "mnuECut"},
    {E::Copy, "mnuECopy"},
    {E::Paste, "mnuEPaste"},
    {E::Delete, "mnuEDelete"},
    {E::SelectAll, "mnuESelectAll"},
    {E::TimeDate, "mnuETime"},
    {E::NcCodeMacros, "nccodemacros"},
    {E::ResequenceBlockNumbers, "mnuresq"},
    {E::Find, "mnuSFind"},
    {E::FindNext, "mnuSFindNext"},
    {E::AngleConversions, "Mnuangconv"},
    {E::BarStockPartsCount, "mnubarstock"},
    {E::BeltLength, "mnubeltlen"},
    {E::Calculator, "mnucalc"},
    {E::CenterDrillDepth, "mnucdrilldepth"},
    {E::ChamferDepth, "mnuchamferdepth"},
    {E::CircularChord, "mnucrdcalc"},
    {E::CountersinkGeometry, "mnucgeom"},
    {E::Conversions, "mnu_conversions"},
    {E::CuspHeight, "mnucuspcalc"},
    {E::DoveTail, "mnudovetail"},
    {E::BoltCircle, "mnuboltcircle"},
    {E::LinearPattern, "mnulinearpatt"},
    {E::RectangleOfHoles, "mnu_drlrect"},
    {E::RandomHoles, "mnurandomholes"},
    {E::GridOfHoles, "mnugridholes"},
    {E::LatheDrilling, "mnulathedrill"},
    {E::DrillDepth, "menudrilldepthcalc"},
    {E::EllipseGenerator, "mnu_ellipsegen"},
    {E::GageBlockStacker, "mnugageblock"},
    {E::GearInformation, "mnugearinfo"},
    {E::MillFacing, "mfac"},
    {E::CircularPocketing, "mnucirpoc"},
    {E::PolygonPocketing, "mnu_polypocket"},
    {E::Polygons, "mnupolygons"},
    {E::SpeedFeedCalculator, "mnuspeedfeedcalc"},
    {E::SpeedFeedDatabase, "mnusfdb"},
    {E::SplineCutting, "mnu_splinecut"},
    {E::SineBar, "mnuSinebar"},
    {E::TaperCalculations, "mnutaper"},
    {E::ThreadCycleGenerator, "Mnug76"},
    {E::ThreadInformation, "mnuthreadinfo"},
    {E::ThreadMilling, "mnuthreadmill"},
    {E::TriangleSolver, "mnutrianglesolver"},
    {E::ThreePointCircle, "threepointcircle"},
    {E::TruePosition, "mnutrupos"},
    {E::TurningFinish, "mnuturnfinish"},
    {E::ReferenceInfo, "mnurefinfo"},
    {E::XyPolar, "mnuxypol"},
    {E::LatheGeometry, "mnulathegeometry"},
    {E::MillGeometry, "mnumillgeometry"},
    {E::RunPlanner, "runqbpim"},
    {E::AddressBook, "MnuAddressBook"},
    {E::AppointmentBook, "mnuappt"},
    {E::BackupDatabases, "mnubackup"},
    {E::ToDoList, "mnutodolist"},
    {E::RunSpreadsheet, "mnu_runss"},
    {E::Toolbar, "mnuOToolbar"},
    {E::Preferences, "mnuprefs"},
    {E::NcCodeSetup, "mnuNCcodeSetup"},
    {E::Fractals, "mnufract"},
    {E::Cascade, "mnuWCascade"},
    {E::TileHorizontal, "mnuWTile"},
    {E::TileVertical, "mnutilevert"},
    {E::ArrangeIcons, "mnuWArrange"},
    {E::HelpIndex, "mnuhelpindex"},
    {E::About, "mnuabout"},
};

using F = FrameCommand;

// These five names also stand in the editor table, so a control name identifies a command only
// together with its table: "mnuFExit" is id 2 here and id 6 there.
constexpr CommandName<FrameCommand> kFrameNames[] = {
    {F::New, "mnuFNew"},
    {F::Open, "mnuFOpen"},
    {F::Exit, "mnuFExit"},
    {F::RecentFile, "mnuRecentFile"},
    {F::Toolbar, "mnuOToolbar"},
};

// The row count is checked against the last id: F::Toolbar is 4, so the frame table must have 5
// rows. An id appended after About or Toolbar must be named here in its place, since the check
// knows no id beyond the one it is given.
static_assert(RowsInIdOrder<EditorCommand>(kEditorNames, E::About));
static_assert(RowsInIdOrder<FrameCommand>(kFrameNames, F::Toolbar));

}  // namespace

std::span<const CommandName<EditorCommand>> EditorCommandNames() { return kEditorNames; }
std::span<const CommandName<FrameCommand>> FrameCommandNames() { return kFrameNames; }

// There is no range check: id must be one of the enumerators. The view refers to a string literal
// and stays valid for the whole run.
std::string_view ControlName(EditorCommand id) {
  return kEditorNames[static_cast<std::size_t>(id)].control;
}

std::string_view ControlName(FrameCommand id) {
  return kFrameNames[static_cast<std::size_t>(id)].control;
}

std::ostream& operator<<(std::ostream& out, EditorCommand id) { return out << ControlName(id); }
std::ostream& operator<<(std::ostream& out, FrameCommand id) { return out << ControlName(id); }

}  // namespace qbx::shell
