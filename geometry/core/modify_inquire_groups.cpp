#include "geometry/core/modify_inquire_groups.h"

#include "geometry/core/command_table.h"
#include "geometry/core/edit_command.h"
#include "geometry/core/inquire_commands.h"
#include "geometry/core/modify_commands.h"
#include "geometry/core/transform_commands.h"
#include "geometry/core/trim_command.h"

namespace qbx::geometry {

void RegisterModifyCommands(CommandTable& table) {
  table.Add("mnudallgeom", DeleteAllGeometryCommand);
  table.Add("mnudlgeom", DeleteLastGeometryCommand);
  table.Add("mnuerase", EraseEntitiesCommand);
  table.Add("mnuedcoords", EditEntityCommand);
  table.Add("mnumove", MoveEntitiesCommand);
  table.Add("MnuRotate", RotateEntitiesCommand);
  table.Add("mnumirror", MirrorEntitiesCommand);
  table.Add("mnuscale", ScaleEntitiesCommand);
  table.Add("mnumodcolor", ColorCommand);
  table.Add("mnutrim", TrimEntitiesCommand);
}

void RegisterInquireCommands(CommandTable& table) {
  table.Add("mnudist", DistanceCommand);
  table.Add("mnuiangle", AngleCommand);
  table.Add("mnuilist", ListEntityCommand);
  table.Add("InqLen", LengthCommand);
  table.Add("mnuilistall", ListAllCommand);
  table.Add("mnuistatus", StatusCommand);
}

}  // namespace qbx::geometry
