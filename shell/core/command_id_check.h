#pragma once
// Where a window's command ids and its menu tree disagree. An id that no menu
// entry carries can never be chosen, and an entry that carries no id of the
// window runs nothing; both would otherwise only show when the user looks for
// the entry or picks it.
#include <set>
#include <span>
#include <string>
#include <vector>

#include "shell/core/command_ids.h"
#include "shell/core/command_table.h"

namespace qbx::shell {

struct CommandIdMismatch {
  std::vector<std::string> notInTree;       // control names of ids no entry of the tree carries
  std::vector<std::string> withoutCommand;  // entries of the tree that carry no id of the table
  bool Empty() const { return notInTree.empty() && withoutCommand.empty(); }
};

// Compares the ids of table with the entries of tree that run something (not
// separators, not submenus); each list in the order met.
template <typename Id>
CommandIdMismatch CompareCommandIds(std::span<const CommandName<Id>> table,
                                    const std::vector<MenuItem>& tree) {
  CommandIdMismatch out;
  std::set<Id> inTree;
  for (const MenuItem* entry : CommandEntries(tree)) {
    const std::optional<Id> id = entry->CommandOf<Id>();
    if (id) {
      inTree.insert(*id);
    } else {
      out.withoutCommand.emplace_back(entry->Name());
    }
  }
  for (const auto& row : table) {
    if (inTree.count(row.id) == 0) out.notInTree.emplace_back(row.control);
  }
  return out;
}

}  // namespace qbx::shell
