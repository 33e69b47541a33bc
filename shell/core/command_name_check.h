#pragma once
// Where a window's command names and its menu tree disagree. A command whose
// control name no menu entry carries can never be chosen, and an entry whose
// name no command has runs nothing; both are misspellings that would otherwise
// only show when the user picks the entry.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/command_ids.h"
#include "shell/core/command_table.h"

namespace qbx::shell {

struct CommandNameMismatch {
  std::vector<std::string> notInTree;       // table names no entry of the tree carries
  std::vector<std::string> withoutCommand;  // entries of the tree no table name matches
  bool Empty() const { return notInTree.empty() && withoutCommand.empty(); }
};

// Compares control names with the entries of tree that run something (not
// separators, not submenus), names compared exactly; each list in the order
// met.
CommandNameMismatch CompareCommandNames(std::span<const std::string_view> names,
                                        const std::vector<MenuItem>& tree);

template <typename Id>
CommandNameMismatch CompareCommandNames(std::span<const CommandName<Id>> table,
                                        const std::vector<MenuItem>& tree) {
  std::vector<std::string_view> names;
  names.reserve(table.size());
  for (const auto& row : table) names.push_back(row.control);
  return CompareCommandNames(std::span<const std::string_view>(names), tree);
}

}  // namespace qbx::shell
