#pragma once
// The main program's command table as data: the menu tree of the editor
// windows (which is the command table of the whole program), the frame's own
// menus, and the two toolbars of the frame. The windows build their menus and
// buttons from these tables. A menu entry runs the command whose control name
// it carries (core/command_ids.h); a toolbar button names its command by id.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/core/command_ids.h"

namespace qbx::shell {

struct MenuItem {
  std::string name;      // control name ("mnuFNew"); control arrays share one
  int index = -1;        // index within a control array, -1 when not in one
  std::string caption;   // "&" marks the access key, "&&" is a "&"; "-" a separator
  std::string shortcut;  // portable key text ("Ctrl+L", "Del"), empty for none
  bool hidden = false;   // not shown until the program fills it (recent files)
  std::vector<MenuItem> items;  // a submenu's entries

  bool IsSeparator() const { return caption == "-"; }
  bool IsSubmenu() const { return !items.empty(); }
  // The entry's handler name, the name with "_Click" appended: the data of
  // its menu action.
  std::string Handler() const { return name + "_Click"; }
};

// The menu bar of every editor window, in order.
const std::vector<MenuItem>& EditorMenuTree();
// The frame's own menu bar, shown while no editor window is open.
const std::vector<MenuItem>& FrameMenuTree();

// A toolbar button runs an editor command, or (New and Open of the top
// toolbar) the frame's own File menu command.
using ToolbarCommand = std::variant<EditorCommand, FrameCommand>;

struct ToolbarButton {
  std::string key;      // compared exactly, letter case included
  std::string tooltip;  // as shown
  ToolbarCommand command;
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
