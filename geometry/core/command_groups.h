#pragma once
// The groups of window commands; each group registers its own commands.
namespace qbx::geometry {

class CommandTable;

// All groups, in menu order.
void RegisterCommandGroups(CommandTable& table);

// All groups into GeometryCommands(), once: the start of the window and of
// everything else that runs its commands (geom-script, the tests).
void RegisterGeometryCommands();

}  // namespace qbx::geometry
