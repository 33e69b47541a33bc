#pragma once
// The main program's command table as data: the menu tree of the editor
// windows (which is the command table of the whole program), the frame's own
// menus, and the two toolbars of the frame. The windows build their menus and
// buttons from these tables. A menu entry and a toolbar button name the
// command they run by its id (core/command_ids.h); the entry's control name
// comes from that id's row of the name table.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/core/command_ids.h"

namespace qbx::shell {

// What a menu entry or a toolbar button runs: a command of the editor windows
// or one of the frame's own menus.
using MenuCommand = std::variant<EditorCommand, FrameCommand>;

struct MenuItem {
  std::optional<MenuCommand> command;  // what the entry runs; none for separators and submenus
  std::string ownName;   // control name of a separator or submenu ("mnuFile")
  int index = -1;        // index within a control array, -1 when not in one
  std::string caption;   // "&" marks the access key, "&&" is a "&"; "-" a separator
  std::string shortcut;  // portable key text ("Ctrl+L", "Del"), empty for none
  bool hidden = false;   // not shown until the program fills it (recent files)
  std::vector<MenuItem> items;  // a submenu's entries

  bool IsSeparator() const { return caption == "-"; }
  bool IsSubmenu() const { return !items.empty(); }
  // The control name ("mnuFNew"; control arrays share one): the command's
  // from its id, else the entry's own.
  std::string_view Name() const;
  // The entry's command when it is one of Id's, else none.
  template <typename Id>
  std::optional<Id> CommandOf() const {
    if (!command) return std::nullopt;
    if (const Id* id = std::get_if<Id>(&*command)) return *id;
    return std::nullopt;
  }
  // The entry's handler name, the name with "_Click" appended: the data of
  // its menu action.
  std::string Handler() const { return std::string(Name()) + "_Click"; }
};

// The control name of a command of either window.
std::string_view ControlName(const MenuCommand& command);

// The entries of tree that run something (neither separators nor submenus),
// submenus' entries included, in menu order.
std::vector<const MenuItem*> CommandEntries(const std::vector<MenuItem>& tree);

// The menu bar of every editor window, in order.
const std::vector<MenuItem>& EditorMenuTree();
// The frame's own menu bar, shown while no editor window is open.
const std::vector<MenuItem>& FrameMenuTree();

// A toolbar button runs an editor command, or (New and Open of the top
// toolbar) the frame's own File menu command.
struct ToolbarButton {
  std::string key;      // compared exactly, letter case included
  std::string tooltip;  // as shown
  MenuCommand command;
};

// The top toolbar tbToolBar (11 buttons) and the left toolbar QuillToolbar
// (39 buttons), in button order.
const std::vector<ToolbarButton>& TopToolbarButtons();
const std::vector<ToolbarButton>& LeftToolbarButtons();

// The first button of buttons whose key equals key exactly, or null.
const ToolbarButton* FindToolbarButton(const std::vector<ToolbarButton>& buttons,
                                       std::string_view key);

// The editor menu entry that runs command (the first in menu order), or null.
const MenuItem* FindEditorMenuItem(EditorCommand command);

// A caption as shown, without its access-key marks: "&&" gives "&", a single
// "&" is dropped ("Speed && &Feed Calculator" -> "Speed & Feed Calculator").
std::string CaptionWithoutAccessKeys(std::string_view caption);

}  // namespace qbx::shell
