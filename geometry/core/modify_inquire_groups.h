#pragma once
// The Modify and Inquire menus' entries in the command table.
namespace qbx::geometry {

class CommandTable;

void RegisterModifyCommands(CommandTable& table);
void RegisterInquireCommands(CommandTable& table);

}  // namespace qbx::geometry
