/*
 * Fills a command table by letting each group add its own commands in menu order. The shared table
 * goes the same way, but only on the first request.
 */
#include "geometry/core/command_groups.h"

#include "geometry/core/command_table.h"
#include "geometry/core/file_commands.h"
#include "geometry/core/construction_commands.h"
#include "geometry/core/dxf_export.h"
#include "geometry/core/toolpath_commands.h"
#include "geometry/core/modify_inquire_groups.h"

namespace qbx::geometry {

void RegisterCommandGroups(CommandTable& table) {
  // One line per group; keep them in menu order.
  RegisterFileCommands(table);
  RegisterConstructionCommands(table);
  RegisterToolPathCommands(table);
  RegisterModifyCommands(table);
  RegisterInquireCommands(table);
}

void RegisterGeometryCommands() {
  // The static's initialiser runs once, so later calls register nothing twice.
  static const bool registered = [] {
    RegisterCommandGroups(GeometryCommands());
    return true;
  }();
  (void)registered;
}

}  // namespace qbx::geometry
