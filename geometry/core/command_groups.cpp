#include "geometry/core/command_groups.h"

#include "geometry/core/command_table.h"
#include "geometry/core/construction_commands.h"
#include "geometry/core/dxf_export.h"
#include "geometry/core/modify_inquire_groups.h"

namespace qbx::geometry {

void RegisterFileCommands(CommandTable& table) {
  table.Add("mnudxf", [](Drawing& drawing, WindowSeam& window) { ExportDxfCommand(drawing, window); });
}

void RegisterCommandGroups(CommandTable& table) {
  // One line per group; keep them in menu order.
  RegisterFileCommands(table);
  RegisterConstructionCommands(table);
  RegisterModifyCommands(table);
  RegisterInquireCommands(table);
}

}  // namespace qbx::geometry
