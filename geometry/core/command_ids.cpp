/*
 * Ties the command ids to the names of their controls, in both directions. Two constant tables,
 * one for the geometry commands and one for the window's own, hold a row per id in the order of
 * the enum. Going from id to name is therefore a plain index, while going from name to id is a
 * search. The order is checked at compile time, because a misplaced row would give commands each
 * other's names.
 */
#include "geometry/core/command_ids.h"

#include <cstddef>

namespace qbx::geometry {

namespace {

using G = GeometryCommand;
using Row = shell::CommandName<GeometryCommand>;

// A new command needs its row at the same place as its id in the enum. The names follow no single
// pattern of prefix or capitals (Menunew, mnuopen, InqLen), so they cannot be derived from the ids
// and must be copied exactly.
constexpr Row kNames[] = {
    {G::NewDrawing, "Menunew"},
    {G::OpenDrawing, "mnuopen"},
    {G::SaveDrawing, "mnusave"},
    {G::SaveDrawingAs, "mnusaveas"},
    {G::Exit, "mnuexit"},
    {G::ImportDxf, "inpdxf"},
    {G::TextEngraving, "mnueng"},
    {G::Print, "mnuprint"},
    {G::PrintGdp, "mnuprintgdp"},
    {G::ExportDxf, "mnudxf"},
    {G::RecentFile1, "mnurecentfile1"},
    {G::RecentFile2, "mnurecentfile2"},
    {G::RecentFile3, "mnurecentfile3"},
    {G::RecentFile4, "mnurecentfile4"},
    {G::PointIntersection, "mnuintersect"},
    {G::PointCoordinates, "mnupcoords"},
    {G::PointEndOf, "mnupendof"},
    {G::PointOnCircle, "mnuponarc"},
    {G::PointCursor, "mnuPcursor"},
    {G::PointCenter, "mnupcenter"},
    {G::PointPolar, "mnuppolar"},
    {G::PointMidPoint, "mnupmidpt"},
    {G::LineCoordinates, "mnulcoords"},
    {G::LineParallel, "mnulpar"},
    {G::LineTangentToOne, "mnultanto1"},
    {G::LineHorizontal, "mnulhoriz"},
    {G::LineVertical, "mnulvert"},
    {G::LineTangentToTwo, "Mnultanto2"},
    {G::LineCursor, "mnulcursor"},
    {G::LineExtendOneEnd, "Extendoneend"},
    {G::CircleCoordinates, "mnuccoords"},
    {G::CircleCenterTangent, "mnuccnttan"},
    {G::CircleThreePoints, "mnucir3"},
    {G::CircleOffset, "mnucoffset"},
    {G::CircleCenterPointRadius, "mnucptrad"},
    {G::CircleTangentToTwo, "Mnucirtanto2"},
    {G::DrawText, "menuDrawtext"},
    {G::DrawBox, "mnudbox"},
    {G::GenerateNcCode, "mnutpost"},
    {G::ToolPathSettings, "mnutsettings"},
    {G::DeleteAllMotion, "mnualltm"},
    {G::DeleteLastMotion, "mnudltoolm"},
    {G::DrillSelected, "drillselected"},
    {G::CutAll, "cutall"},
    {G::ZAxis, "mnuzaxis"},
    {G::StartPosition, "mnutstart"},
    {G::CoordinateMove, "mnutcoords"},
    {G::CursorMoves, "mnutcursor"},
    {G::TangentToOne, "mnutanto1"},
    {G::TangentToTwo, "mnutanto2"},
    {G::DeleteAllGeometry, "mnudallgeom"},
    {G::DeleteLastGeometry, "mnudlgeom"},
    {G::EraseEntities, "mnuerase"},
    {G::EditEntity, "mnuedcoords"},
    {G::MoveEntities, "mnumove"},
    {G::RotateEntities, "MnuRotate"},
    {G::MirrorEntities, "mnumirror"},
    {G::ScaleEntities, "mnuscale"},
    {G::Color, "mnumodcolor"},
    {G::TrimEntities, "mnutrim"},
    {G::Distance, "mnudist"},
    {G::Angle, "mnuiangle"},
    {G::ListEntity, "mnuilist"},
    {G::Length, "InqLen"},
    {G::ListAll, "mnuilistall"},
    {G::Status, "mnuistatus"},
};

// Names the last id, so a command added after Status has to be put here as well.
static_assert(shell::RowsInIdOrder<GeometryCommand>(kNames, G::Status));

using W = WindowCommand;

constexpr shell::CommandName<WindowCommand> kWindowNames[] = {
    {W::Extents, "mnuextents"}, {W::Previous, "mnuprevious"}, {W::Redraw, "mnuredraw"},
    {W::Zoom, "mnuzoom"},       {W::Help, "mnumchelp"},       {W::Tutorials, "mnututorials"},
};

static_assert(shell::RowsInIdOrder<WindowCommand>(kWindowNames, W::Tutorials));

}  // namespace

// The span refers to a table that lives as long as the program, so callers may keep it.
std::span<const shell::CommandName<GeometryCommand>> GeometryCommandNames() { return kNames; }

std::span<const shell::CommandName<WindowCommand>> WindowCommandNames() { return kWindowNames; }

std::string_view ControlName(GeometryCommand id) {
  // Indexes without a range check: the id must be one of the enum's values.
  return kNames[static_cast<std::size_t>(id)].control;
}

std::string_view ControlName(WindowCommand id) {
  return kWindowNames[static_cast<std::size_t>(id)].control;
}

// The result is optional because the text may name no geometry command; "inpdxf" gives ImportDxf.
std::optional<GeometryCommand> GeometryCommandNamed(std::string_view control) {
  return shell::FindCommandNamed<GeometryCommand>(kNames, control);
}

// n counts from 1 to 4: n = 3 gives RecentFile1 + 2 = RecentFile3. This needs the four ids to stay
// next to each other. The range is the caller's to keep, since n = 5 would give PointIntersection,
// the id that follows.
GeometryCommand RecentFileCommand(int n) {
  return static_cast<GeometryCommand>(static_cast<int>(G::RecentFile1) + n - 1);
}

// Writes an id as its control name instead of a number, so ExportDxf appears as mnudxf.
std::ostream& operator<<(std::ostream& out, GeometryCommand id) { return out << ControlName(id); }
std::ostream& operator<<(std::ostream& out, WindowCommand id) { return out << ControlName(id); }

}  // namespace qbx::geometry
