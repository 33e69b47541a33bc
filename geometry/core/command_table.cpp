#include "geometry/core/command_table.h"

#include "geometry/core/command_groups.h"

#include <utility>

namespace qbx::geometry {

void CommandTable::Add(GeometryCommand id, GeomCommand command) {
  commands_[id] = std::move(command);
}

const GeomCommand* CommandTable::Find(GeometryCommand id) const {
  const auto it = commands_.find(id);
  return it == commands_.end() ? nullptr : &it->second;
}

const GeomCommand* CommandTable::Find(std::string_view name) const {
  const auto id = GeometryCommandNamed(name);
  return id ? Find(*id) : nullptr;
}

const CommandTable& GeometryCommands() {
  static const CommandTable table = [] {
    CommandTable t;
    RegisterCommandGroups(t);
    return t;
  }();
  return table;
}

}  // namespace qbx::geometry
