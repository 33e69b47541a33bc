// Once the main program has registered every subsystem's openers, every entry
// of the editor's menus runs something (the frame's own code or an opener)
// instead of saying that it is not available yet, and every opener belongs to
// an entry of those menus.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/command_openers.h"
#include "shell/core/command_ids.h"
#include "shell/core/command_registry.h"
#include "shell/core/command_table.h"
#include "shell/ui/main_frame.h"

namespace qbx::app {
namespace {

using shell::EditorCommand;
using shell::MenuItem;

TEST(CommandOpeners, EveryMenuEntryRunsSomethingAndEveryOpenerHasAnEntry) {
  shell::ClearOpeners();
  RegisterAllOpeners();

  int entries = 0;
  std::function<void(const std::vector<MenuItem>&)> walk = [&](const auto& items) {
    for (const MenuItem& m : items) {
      if (m.IsSubmenu()) {
        walk(m.items);
        continue;
      }
      if (m.IsSeparator()) continue;
      ++entries;
      const auto command = m.CommandOf<EditorCommand>();
      ASSERT_TRUE(command.has_value()) << m.Name() << " has no command";
      const bool runs =
          shell::MainFrame::RunsItself(*command) || shell::FindOpener(*command) != nullptr;
      EXPECT_TRUE(runs) << m.Name() << " \"" << m.caption << "\" is not available";
    }
  };
  walk(shell::EditorMenuTree());
  EXPECT_GT(entries, 70);

  const std::vector<EditorCommand> registered = shell::RegisteredCommands();
  EXPECT_FALSE(registered.empty());
  for (const EditorCommand command : registered) {
    EXPECT_NE(shell::FindEditorMenuItem(command), nullptr) << command << " is in no menu";
    // The frame runs its own commands without asking the registry.
    EXPECT_FALSE(shell::MainFrame::RunsItself(command)) << command << ": opener never run";
  }
  shell::ClearOpeners();
}

}  // namespace
}  // namespace qbx::app
