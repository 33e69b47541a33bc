// The command ids of the editor window and of the frame against the menus
// they run from: an id left out of the menus, or an entry that runs no command
// of its window, shows here, not when a user looks for the entry or picks it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/core/command_id_check.h"
#include "shell/core/command_ids.h"
#include "shell/core/command_table.h"

namespace qbx::shell {
namespace {

using Names = std::vector<std::string>;

MenuItem Entry(MenuCommand command, std::string caption) {
  MenuItem m;
  m.command = command;
  m.caption = std::move(caption);
  return m;
}

MenuItem Menu(std::string name, std::string caption, std::vector<MenuItem> items = {}) {
  MenuItem m;
  m.ownName = std::move(name);
  m.caption = std::move(caption);
  m.items = std::move(items);
  return m;
}

TEST(CommandNames, EveryIdIsAnEntryOfItsMenusAndEveryEntryHasAnId) {
  const CommandIdMismatch editor = CompareCommandIds(EditorCommandNames(), EditorMenuTree());
  EXPECT_EQ(editor.notInTree, Names{});
  EXPECT_EQ(editor.withoutCommand, Names{});
  const CommandIdMismatch frame = CompareCommandIds(FrameCommandNames(), FrameMenuTree());
  EXPECT_EQ(frame.notInTree, Names{});
  EXPECT_EQ(frame.withoutCommand, Names{});

  // No two ids of a window share a control name: each entry's objectName
  // leads back to its own command.
  std::set<std::string_view> editorNames, frameNames;
  for (const auto& row : EditorCommandNames()) {
    EXPECT_TRUE(editorNames.insert(row.control).second) << row.control << " named twice";
  }
  for (const auto& row : FrameCommandNames()) {
    EXPECT_TRUE(frameNames.insert(row.control).second) << row.control << " named twice";
  }
  // An entry's name is its id's.
  EXPECT_EQ(FindEditorMenuItem(EditorCommand::CuspHeight)->Name(), "mnucuspcalc");
  EXPECT_EQ(FindEditorMenuItem(EditorCommand::CuspHeight)->Handler(), "mnucuspcalc_Click");
}

TEST(CommandNames, AnIdLeftOutAndAnEntryWithoutItsWindowsIdAreReported) {
  // The editor's menus with Cusp Height's entry carrying no command and
  // Calculator's carrying the frame's Toolbar instead, as could be typed.
  std::vector<MenuItem> tree = EditorMenuTree();
  for (MenuItem& menu : tree) {
    for (MenuItem& m : menu.items) {
      if (m.CommandOf<EditorCommand>() == EditorCommand::CuspHeight) {
        m.command.reset();
        m.ownName = "mnucuspcal";
      }
      if (m.CommandOf<EditorCommand>() == EditorCommand::Calculator) m.command = FrameCommand::Toolbar;
    }
  }
  const CommandIdMismatch found = CompareCommandIds(EditorCommandNames(), tree);
  EXPECT_FALSE(found.Empty());
  EXPECT_EQ(found.notInTree, (Names{"mnucalc", "mnucuspcalc"}));
  EXPECT_EQ(found.withoutCommand, (Names{"mnuOToolbar", "mnucuspcal"}));
}

TEST(CommandNames, SeparatorsAndSubmenusAreNotCommands) {
  const std::vector<MenuItem> tree = {
      Menu("mnuquill", "Quillbex &A-M",
           {Entry(EditorCommand::Calculator, "&Calculator"), Menu("mnusep", "-"),
            Menu("mnudrilling", "&Drilling", {Entry(EditorCommand::BoltCircle, "&Bolt Circle / Arc")})})};
  const CommandName<EditorCommand> both[] = {{EditorCommand::Calculator, "mnucalc"},
                                             {EditorCommand::BoltCircle, "mnuboltcircle"}};
  EXPECT_TRUE(CompareCommandIds<EditorCommand>(both, tree).Empty());

  // A submenu that carries an id runs nothing: its id is not in the tree.
  std::vector<MenuItem> withMenuId = tree;
  withMenuId[0].items[2].command = EditorCommand::Polygons;
  const CommandName<EditorCommand> polygons[] = {{EditorCommand::Calculator, "mnucalc"},
                                                 {EditorCommand::BoltCircle, "mnuboltcircle"},
                                                 {EditorCommand::Polygons, "mnupolygons"}};
  const CommandIdMismatch found = CompareCommandIds<EditorCommand>(polygons, withMenuId);
  EXPECT_EQ(found.notInTree, Names{"mnupolygons"});
  EXPECT_EQ(found.withoutCommand, Names{});
}

}  // namespace
}  // namespace qbx::shell
