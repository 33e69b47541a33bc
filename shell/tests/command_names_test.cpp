// The command ids of the editor window and of the frame against the menus
// they run from: a misspelt control name shows here, not when a user picks
// the entry and is told that it is not available.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/core/command_ids.h"
#include "shell/core/command_name_check.h"
#include "shell/core/command_table.h"

namespace qbx::shell {
namespace {

using Names = std::vector<std::string>;

MenuItem Entry(std::string name, std::string caption, std::vector<MenuItem> items = {}) {
  MenuItem m;
  m.name = std::move(name);
  m.caption = std::move(caption);
  m.items = std::move(items);
  return m;
}

TEST(CommandNames, EveryIdNamesOneEntryOfItsMenusAndEveryEntryHasAnId) {
  const CommandNameMismatch editor = CompareCommandNames(EditorCommandNames(), EditorMenuTree());
  EXPECT_EQ(editor.notInTree, Names{});
  EXPECT_EQ(editor.withoutCommand, Names{});
  const CommandNameMismatch frame = CompareCommandNames(FrameCommandNames(), FrameMenuTree());
  EXPECT_EQ(frame.notInTree, Names{});
  EXPECT_EQ(frame.withoutCommand, Names{});

  // No two ids share a name: each name leads back to its own id.
  for (const auto& row : EditorCommandNames()) {
    EXPECT_EQ(EditorCommandNamed(row.control), row.id) << row.control;
  }
  for (const auto& row : FrameCommandNames()) {
    EXPECT_EQ(FrameCommandNamed(row.control), row.id) << row.control;
  }
  EXPECT_EQ(EditorCommandNamed("mnuCalc"), std::nullopt);  // letter case counts
}

TEST(CommandNames, AMisspeltNameIsReportedFromBothSides) {
  // The editor's table with one name misspelt, as it could be typed.
  std::vector<CommandName<EditorCommand>> table(EditorCommandNames().begin(),
                                                EditorCommandNames().end());
  for (auto& row : table) {
    if (row.id == EditorCommand::CuspHeight) row.control = "mnucuspcal";
  }
  const CommandNameMismatch found =
      CompareCommandNames(std::span<const CommandName<EditorCommand>>(table), EditorMenuTree());
  EXPECT_FALSE(found.Empty());
  EXPECT_EQ(found.notInTree, Names{"mnucuspcal"});
  EXPECT_EQ(found.withoutCommand, Names{"mnucuspcalc"});
}

TEST(CommandNames, SeparatorsAndSubmenusAreNotCommands) {
  const std::vector<MenuItem> tree = {
      Entry("mnuquill", "Quillbex &A-M",
            {Entry("mnucalc", "&Calculator"), Entry("mnusep", "-"),
             Entry("mnudrilling", "&Drilling", {Entry("mnuboltcircle", "&Bolt Circle / Arc")})})};

  const std::string_view both[] = {"mnucalc", "mnuboltcircle"};
  EXPECT_TRUE(CompareCommandNames(both, tree).Empty());

  const std::string_view withMenuName[] = {"mnucalc", "mnudrilling"};
  const CommandNameMismatch found = CompareCommandNames(withMenuName, tree);
  EXPECT_EQ(found.notInTree, Names{"mnudrilling"});
  EXPECT_EQ(found.withoutCommand, Names{"mnuboltcircle"});
}

}  // namespace
}  // namespace qbx::shell
