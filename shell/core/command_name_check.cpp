/*
 * Compares a window's control names with its menu tree in both directions, by collecting the names
 * of the entries that run something and looking each side up in a set of the other.
 */
#include "shell/core/command_name_check.h"

#include <set>

namespace qbx::shell {

namespace {

void CollectEntries(const std::vector<MenuItem>& items, std::vector<std::string_view>& out) {
  for (const MenuItem& m : items) {
    if (m.IsSubmenu()) {
      CollectEntries(m.items, out);
    } else if (!m.IsSeparator()) {
      out.push_back(m.name);
    }
  }
}

}  // namespace

CommandNameMismatch CompareCommandNames(std::span<const std::string_view> names,
                                        const std::vector<MenuItem>& tree) {
  std::vector<std::string_view> entries;
  CollectEntries(tree, entries);
  const std::set<std::string_view> inTree(entries.begin(), entries.end());
  const std::set<std::string_view> inTable(names.begin(), names.end());

  CommandNameMismatch out;
  for (std::string_view name : names) {
    if (inTree.count(name) == 0) out.notInTree.emplace_back(name);
  }
  // Several entries can share one name, as the members of a control array do; an unmatched name is
  // listed once, at its first entry.
  std::set<std::string_view> reported;
  for (std::string_view entry : entries) {
    if (inTable.count(entry) == 0 && reported.insert(entry).second) {
      out.withoutCommand.emplace_back(entry);
    }
  }
  return out;
}

}  // namespace qbx::shell
