#pragma once
// The groups of window commands; each group registers its own commands.
namespace qbx::geometry {

class CommandTable;

// File commands that need no dialog of their own (File > Export DXF).
void RegisterFileCommands(CommandTable& table);

// All groups, in menu order.
void RegisterCommandGroups(CommandTable& table);

}  // namespace qbx::geometry
