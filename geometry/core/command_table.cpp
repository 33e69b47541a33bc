/*
 * Keeps the commands in one map by id; a control name is first turned into its id, so both lookups
 * end in the same map.
 */
#include "geometry/core/command_table.h"

#include <utility>

namespace qbx::geometry {

void CommandTable::Add(GeometryCommand id, GeomCommand command) {
  commands_[id] = std::move(command);
}

const GeomCommand* CommandTable::Find(GeometryCommand id) const {
  const auto it = commands_.find(id);
  // Adding other commands does not move map entries, so this pointer survives them.
  return it == commands_.end() ? nullptr : &it->second;
}

const GeomCommand* CommandTable::Find(std::string_view name) const {
  const auto id = GeometryCommandNamed(name);
  return id ? Find(*id) : nullptr;
}

CommandTable& GeometryCommands() {
  static CommandTable table;
  return table;
}

}  // namespace qbx::geometry
