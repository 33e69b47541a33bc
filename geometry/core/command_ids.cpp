#include "geometry/core/command_ids.h"

#include <array>
#include <cstddef>

namespace qbx::geometry {

namespace {

using G = GeometryCommand;
using Row = shell::CommandName<GeometryCommand>;

constexpr std::array kNames = {
    Row{G::NewDrawing, "Menunew"},
    Row{G::OpenDrawing, "mnuopen"},
    Row{G::SaveDrawing, "mnusave"},
    Row{G::SaveDrawingAs, "mnusaveas"},
    Row{G::Exit, "mnuexit"},
    Row{G::ImportDxf, "inpdxf"},
    Row{G::TextEngraving, "mnueng"},
    Row{G::Print, "mnuprint"},
    Row{G::PrintGdp, "mnuprintgdp"},
    Row{G::ExportDxf, "mnudxf"},
    Row{G::RecentFile1, "mnurecentfile1"},
    Row{G::RecentFile2, "mnurecentfile2"},
    Row{G::RecentFile3, "mnurecentfile3"},
    Row{G::RecentFile4, "mnurecentfile4"},
    Row{G::PointIntersection, "mnuintersect"},
    Row{G::PointCoordinates, "mnupcoords"},
    Row{G::PointEndOf, "mnupendof"},
    Row{G::PointOnCircle, "mnuponarc"},
    Row{G::PointCursor, "mnuPcursor"},
    Row{G::PointCenter, "mnupcenter"},
    Row{G::PointPolar, "mnuppolar"},
    Row{G::PointMidPoint, "mnupmidpt"},
    Row{G::LineCoordinates, "mnulcoords"},
    Row{G::LineParallel, "mnulpar"},
    Row{G::LineTangentToOne, "mnultanto1"},
    Row{G::LineHorizontal, "mnulhoriz"},
    Row{G::LineVertical, "mnulvert"},
    Row{G::LineTangentToTwo, "Mnultanto2"},
    Row{G::LineCursor, "mnulcursor"},
    Row{G::LineExtendOneEnd, "Extendoneend"},
    Row{G::CircleCoordinates, "mnuccoords"},
    Row{G::CircleCenterTangent, "mnuccnttan"},
    Row{G::CircleThreePoints, "mnucir3"},
    Row{G::CircleOffset, "mnucoffset"},
    Row{G::CircleCenterPointRadius, "mnucptrad"},
    Row{G::CircleTangentToTwo, "Mnucirtanto2"},
    Row{G::DrawText, "menuDrawtext"},
    Row{G::DrawBox, "mnudbox"},
    Row{G::GenerateNcCode, "mnutpost"},
    Row{G::ToolPathSettings, "mnutsettings"},
    Row{G::DeleteAllMotion, "mnualltm"},
    Row{G::DeleteLastMotion, "mnudltoolm"},
    Row{G::DrillSelected, "drillselected"},
    Row{G::CutAll, "cutall"},
    Row{G::ZAxis, "mnuzaxis"},
    Row{G::StartPosition, "mnutstart"},
    Row{G::CoordinateMove, "mnutcoords"},
    Row{G::CursorMoves, "mnutcursor"},
    Row{G::TangentToOne, "mnutanto1"},
    Row{G::TangentToTwo, "mnutanto2"},
    Row{G::DeleteAllGeometry, "mnudallgeom"},
    Row{G::DeleteLastGeometry, "mnudlgeom"},
    Row{G::EraseEntities, "mnuerase"},
    Row{G::EditEntity, "mnuedcoords"},
    Row{G::MoveEntities, "mnumove"},
    Row{G::RotateEntities, "MnuRotate"},
    Row{G::MirrorEntities, "mnumirror"},
    Row{G::ScaleEntities, "mnuscale"},
    Row{G::Color, "mnumodcolor"},
    Row{G::TrimEntities, "mnutrim"},
    Row{G::Distance, "mnudist"},
    Row{G::Angle, "mnuiangle"},
    Row{G::ListEntity, "mnuilist"},
    Row{G::Length, "InqLen"},
    Row{G::ListAll, "mnuilistall"},
    Row{G::Status, "mnuistatus"},
};

constexpr bool RowsInIdOrder() {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (static_cast<std::size_t>(kNames[i].id) != i) return false;
  }
  return true;
}
static_assert(RowsInIdOrder());
static_assert(static_cast<std::size_t>(G::Status) + 1 == kNames.size());

}  // namespace

std::span<const shell::CommandName<GeometryCommand>> GeometryCommandNames() { return kNames; }

std::string_view ControlName(GeometryCommand id) {
  return kNames[static_cast<std::size_t>(id)].control;
}

std::optional<GeometryCommand> GeometryCommandNamed(std::string_view control) {
  for (const Row& row : kNames) {
    if (row.control == control) return row.id;
  }
  return std::nullopt;
}

GeometryCommand RecentFileCommand(int n) {
  return static_cast<GeometryCommand>(static_cast<int>(G::RecentFile1) + n - 1);
}

std::ostream& operator<<(std::ostream& out, GeometryCommand id) { return out << ControlName(id); }

}  // namespace qbx::geometry
