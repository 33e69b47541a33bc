#include "shell/core/command_ids.h"

#include <array>
#include <cstddef>

namespace qbx::shell {

namespace {

using E = EditorCommand;

constexpr std::array kEditorNames = {
    CommandName<E>{E::New, "mnuFNew"},
    CommandName<E>{E::Open, "mnuFOpen"},
    CommandName<E>{E::Close, "mnuFClose"},
    CommandName<E>{E::Save, "mnuFSave"},
    CommandName<E>{E::SaveAs, "mnuFSaveAs"},
    CommandName<E>{E::Print, "Print_File"},
    CommandName<E>{E::Exit, "mnuFExit"},
    CommandName<E>{E::RecentFile, "mnuRecentFile"},
    CommandName<E>{E::UndoRedo, "mnuundo"},
    CommandName<E>{E::Cut, "mnuECut"},
    CommandName<E>{E::Copy, "mnuECopy"},
    CommandName<E>{E::Paste, "mnuEPaste"},
    CommandName<E>{E::Delete, "mnuEDelete"},
    CommandName<E>{E::SelectAll, "mnuESelectAll"},
    CommandName<E>{E::TimeDate, "mnuETime"},
    CommandName<E>{E::NcCodeMacros, "nccodemacros"},
    CommandName<E>{E::ResequenceBlockNumbers, "mnuresq"},
    CommandName<E>{E::Find, "mnuSFind"},
    CommandName<E>{E::FindNext, "mnuSFindNext"},
    CommandName<E>{E::AngleConversions, "Mnuangconv"},
    CommandName<E>{E::BarStockPartsCount, "mnubarstock"},
    CommandName<E>{E::BeltLength, "mnubeltlen"},
    CommandName<E>{E::Calculator, "mnucalc"},
    CommandName<E>{E::CenterDrillDepth, "mnucdrilldepth"},
    CommandName<E>{E::ChamferDepth, "mnuchamferdepth"},
    CommandName<E>{E::CircularChord, "mnucrdcalc"},
    CommandName<E>{E::CountersinkGeometry, "mnucgeom"},
    CommandName<E>{E::Conversions, "mnu_conversions"},
    CommandName<E>{E::CuspHeight, "mnucuspcalc"},
    CommandName<E>{E::DoveTail, "mnudovetail"},
    CommandName<E>{E::BoltCircle, "mnuboltcircle"},
    CommandName<E>{E::LinearPattern, "mnulinearpatt"},
    CommandName<E>{E::RectangleOfHoles, "mnu_drlrect"},
    CommandName<E>{E::RandomHoles, "mnurandomholes"},
    CommandName<E>{E::GridOfHoles, "mnugridholes"},
    CommandName<E>{E::LatheDrilling, "mnulathedrill"},
    CommandName<E>{E::DrillDepth, "menudrilldepthcalc"},
    CommandName<E>{E::EllipseGenerator, "mnu_ellipsegen"},
    CommandName<E>{E::GageBlockStacker, "mnugageblock"},
    CommandName<E>{E::GearInformation, "mnugearinfo"},
    CommandName<E>{E::MillFacing, "mfac"},
    CommandName<E>{E::CircularPocketing, "mnucirpoc"},
    CommandName<E>{E::PolygonPocketing, "mnu_polypocket"},
    CommandName<E>{E::Polygons, "mnupolygons"},
    CommandName<E>{E::SpeedFeedCalculator, "mnuspeedfeedcalc"},
    CommandName<E>{E::SpeedFeedDatabase, "mnusfdb"},
    CommandName<E>{E::SplineCutting, "mnu_splinecut"},
    CommandName<E>{E::SineBar, "mnuSinebar"},
    CommandName<E>{E::TaperCalculations, "mnutaper"},
    CommandName<E>{E::ThreadCycleGenerator, "Mnug76"},
    CommandName<E>{E::ThreadInformation, "mnuthreadinfo"},
    CommandName<E>{E::ThreadMilling, "mnuthreadmill"},
    CommandName<E>{E::TriangleSolver, "mnutrianglesolver"},
    CommandName<E>{E::ThreePointCircle, "threepointcircle"},
    CommandName<E>{E::TruePosition, "mnutrupos"},
    CommandName<E>{E::TurningFinish, "mnuturnfinish"},
    CommandName<E>{E::ReferenceInfo, "mnurefinfo"},
    CommandName<E>{E::XyPolar, "mnuxypol"},
    CommandName<E>{E::LatheGeometry, "mnulathegeometry"},
    CommandName<E>{E::MillGeometry, "mnumillgeometry"},
    CommandName<E>{E::RunPlanner, "runqbpim"},
    CommandName<E>{E::AddressBook, "MnuAddressBook"},
    CommandName<E>{E::AppointmentBook, "mnuappt"},
    CommandName<E>{E::BackupDatabases, "mnubackup"},
    CommandName<E>{E::ToDoList, "mnutodolist"},
    CommandName<E>{E::RunSpreadsheet, "mnu_runss"},
    CommandName<E>{E::Toolbar, "mnuOToolbar"},
    CommandName<E>{E::Preferences, "mnuprefs"},
    CommandName<E>{E::NcCodeSetup, "mnuNCcodeSetup"},
    CommandName<E>{E::Fractals, "mnufract"},
    CommandName<E>{E::Cascade, "mnuWCascade"},
    CommandName<E>{E::TileHorizontal, "mnuWTile"},
    CommandName<E>{E::TileVertical, "mnutilevert"},
    CommandName<E>{E::ArrangeIcons, "mnuWArrange"},
    CommandName<E>{E::HelpIndex, "mnuhelpindex"},
    CommandName<E>{E::About, "mnuabout"},
};

using F = FrameCommand;

constexpr std::array kFrameNames = {
    CommandName<F>{F::New, "mnuFNew"},
    CommandName<F>{F::Open, "mnuFOpen"},
    CommandName<F>{F::Exit, "mnuFExit"},
    CommandName<F>{F::RecentFile, "mnuRecentFile"},
    CommandName<F>{F::Toolbar, "mnuOToolbar"},
};

// Row i of a table holds the id i, so an id finds its row directly.
template <typename Id, std::size_t N>
constexpr bool RowsInIdOrder(const std::array<CommandName<Id>, N>& rows) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(rows[i].id) != i) return false;
  }
  return true;
}
static_assert(RowsInIdOrder(kEditorNames));
static_assert(static_cast<std::size_t>(E::About) + 1 == kEditorNames.size());
static_assert(RowsInIdOrder(kFrameNames));
static_assert(static_cast<std::size_t>(F::Toolbar) + 1 == kFrameNames.size());

template <typename Id, std::size_t N>
std::optional<Id> Named(const std::array<CommandName<Id>, N>& rows, std::string_view control) {
  for (const auto& row : rows) {
    if (row.control == control) return row.id;
  }
  return std::nullopt;
}

}  // namespace

std::span<const CommandName<EditorCommand>> EditorCommandNames() { return kEditorNames; }
std::span<const CommandName<FrameCommand>> FrameCommandNames() { return kFrameNames; }

std::string_view ControlName(EditorCommand id) {
  return kEditorNames[static_cast<std::size_t>(id)].control;
}

std::string_view ControlName(FrameCommand id) {
  return kFrameNames[static_cast<std::size_t>(id)].control;
}

std::optional<EditorCommand> EditorCommandNamed(std::string_view control) {
  return Named(kEditorNames, control);
}

std::optional<FrameCommand> FrameCommandNamed(std::string_view control) {
  return Named(kFrameNames, control);
}

std::ostream& operator<<(std::ostream& out, EditorCommand id) { return out << ControlName(id); }
std::ostream& operator<<(std::ostream& out, FrameCommand id) { return out << ControlName(id); }

}  // namespace qbx::shell
