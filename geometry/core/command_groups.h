#pragma once
// The groups of window commands; each group registers its own commands.
namespace qbx::geometry {

class CommandTable;

// All groups, in menu order.
void RegisterCommandGroups(CommandTable& table);

}  // namespace qbx::geometry
