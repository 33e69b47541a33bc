// The geometry window's menus and toolbar against its command ids: every
// command has exactly one entry, every entry runs a command (the View and
// Help entries the window's own), and every toolbar key runs an entry's.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "geometry/core/command_groups.h"
#include "geometry/core/command_table.h"
#include "geometry/core/menu_table.h"

namespace qbx::geometry {
namespace {

using Names = std::vector<std::string>;

// How often each command's entry occurs in menus; entries without a command
// go to withoutCommand by name.
std::map<std::string, int> CountEntries(const std::vector<MenuEntry>& menus, Names& withoutCommand) {
  std::map<std::string, int> count;
  std::function<void(const std::vector<MenuEntry>&)> walk = [&](const auto& entries) {
    for (const MenuEntry& e : entries) {
      if (e.IsMenu()) {
        walk(e.entries);
      } else if (e.command) {
        ++count[std::string(ControlName(*e.command))];
      } else {
        withoutCommand.emplace_back(e.Name());
      }
    }
  };
  for (const MenuEntry& menu : menus) walk(menu.entries);
  return count;
}

bool IsRecentFile(GeometryCommand id) {
  for (int n = 1; n <= 4; ++n) {
    if (id == RecentFileCommand(n)) return true;
  }
  return false;
}

TEST(GeometryMenus, EveryCommandHasOneEntryAndEveryEntryRunsOne) {
  RegisterGeometryCommands();
  Names withoutCommand;
  const std::map<std::string, int> count = CountEntries(GeometryMenus(), withoutCommand);
  EXPECT_EQ(withoutCommand, Names{});

  Names missing, twice, unregistered;
  const auto check = [&](std::string_view name) {
    const auto it = count.find(std::string(name));
    if (it == count.end()) missing.emplace_back(name);
    else if (it->second > 1) twice.emplace_back(name);
  };
  for (const auto& row : GeometryCommandNames()) {
    if (GeometryCommands().Find(row.id) == nullptr) unregistered.emplace_back(row.control);
    // The recent drawings are added by the window as the list fills.
    if (!IsRecentFile(row.id)) check(row.control);
  }
  for (const auto& row : WindowCommandNames()) check(row.control);
  EXPECT_EQ(missing, Names{});
  EXPECT_EQ(twice, Names{});
  EXPECT_EQ(unregistered, Names{});
  // 62 commands of the drawing and the 6 of View and Help.
  std::size_t entries = 0;
  for (const auto& [name, n] : count) entries += static_cast<std::size_t>(n);
  EXPECT_EQ(entries, GeometryCommandNames().size() - 4 + WindowCommandNames().size());
}

TEST(GeometryMenus, OnlyViewAndHelpStayLive) {
  for (const MenuEntry& menu : GeometryMenus()) {
    const bool live = menu.Name() == "mnuview" || menu.Name() == "mnuhelpmenu";
    for (const MenuEntry& e : menu.entries) {
      if (e.command) {
        EXPECT_EQ(StaysLive(*e.command), live) << e.Name();
      }
    }
  }
}

TEST(GeometryMenus, ToolbarKeysRunMenuEntries) {
  Names withoutCommand;
  const std::map<std::string, int> count = CountEntries(GeometryMenus(), withoutCommand);
  ASSERT_EQ(GeometryToolbar().size(), 10u);
  for (const ToolbarKey& k : GeometryToolbar()) {
    if (!k.command) {
      EXPECT_STREQ(k.key, "nextmotion");  // opens the Next Block submenu
      continue;
    }
    EXPECT_EQ(count.count(std::string(ControlName(*k.command))), 1u) << k.key;
  }
}

}  // namespace
}  // namespace qbx::geometry
