/*
 * Binds the command ids of the Modify and Inquire menus to the functions that carry them out, by
 * adding id and function pairs to a table the caller owns.
 */
#include "geometry/core/modify_inquire_groups.h"

#include "geometry/core/command_table.h"
#include "geometry/core/edit_command.h"
#include "geometry/core/inquire_commands.h"
#include "geometry/core/modify_commands.h"
#include "geometry/core/transform_commands.h"
#include "geometry/core/trim_command.h"

namespace qbx::geometry {

// Covers the ids of the Modify menu, the two in its Delete Geometry submenu included; an id added
// to that menu needs a line here as well. The order need not follow the menu's.
void RegisterModifyCommands(CommandTable& table) {
  table.Add(GeometryCommand::DeleteAllGeometry, DeleteAllGeometryCommand);
  table.Add(GeometryCommand::DeleteLastGeometry, DeleteLastGeometryCommand);
  table.Add(GeometryCommand::EraseEntities, EraseEntitiesCommand);
  table.Add(GeometryCommand::EditEntity, EditEntityCommand);
  table.Add(GeometryCommand::MoveEntities, MoveEntitiesCommand);
  table.Add(GeometryCommand::RotateEntities, RotateEntitiesCommand);
  table.Add(GeometryCommand::MirrorEntities, MirrorEntitiesCommand);
  table.Add(GeometryCommand::ScaleEntities, ScaleEntitiesCommand);
  table.Add(GeometryCommand::Color, ColorCommand);
  table.Add(GeometryCommand::TrimEntities, TrimEntitiesCommand);
}

// The same six ids as the Inquire menu, each with a function taking the drawing and the window.
void RegisterInquireCommands(CommandTable& table) {
  table.Add(GeometryCommand::Distance, DistanceCommand);
  table.Add(GeometryCommand::Angle, AngleCommand);
  table.Add(GeometryCommand::ListEntity, ListEntityCommand);
  table.Add(GeometryCommand::Length, LengthCommand);
  table.Add(GeometryCommand::ListAll, ListAllCommand);
  table.Add(GeometryCommand::Status, StatusCommand);
}

}  // namespace qbx::geometry
