#include "geometry/core/command_table.h"

#include "geometry/core/command_groups.h"

namespace qbx::geometry {

void CommandTable::Add(std::string name, GeomCommand command) {
  commands_[std::move(name)] = std::move(command);
}

const GeomCommand* CommandTable::Find(std::string_view name) const {
  const auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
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
