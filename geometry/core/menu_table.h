#pragma once
// The geometry window's menus and toolbar as data. Each entry and button
// carries the id of the command it runs (core/command_ids.h), and its control
// name comes from that id; a menu or submenu carries a control name of its
// own. The window builds its menu bar and toolbar from these tables; its File
// menu also ends in the recent drawings (RecentFileCommand), which the window
// adds as the list fills.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "geometry/core/command_ids.h"

namespace qbx::geometry {

// What an entry runs: a command of the drawing (one at a time, under the
// window's guard) or one of the window's own View and Help commands.
using MenuCommand = std::variant<GeometryCommand, WindowCommand>;

struct MenuEntry {
  std::string caption;                 // "&" marks the access key, "&&" is a "&"
  std::optional<MenuCommand> command;  // none for a menu or submenu
  std::string ownName;                 // control name of a menu or submenu ("mnufile")
  std::string shortcut;                // key text ("Ctrl+S"), empty for none
  std::vector<MenuEntry> entries;      // a menu's or submenu's entries

  bool IsMenu() const { return !entries.empty(); }
  // The control name: the command's, else the menu's own.
  std::string_view Name() const;
};

std::string_view ControlName(const MenuCommand& command);

// True for the window's own commands, which stay live while a command of the
// drawing runs or waits.
bool StaysLive(const MenuCommand& command);

// The menu bar, in order.
const std::vector<MenuEntry>& GeometryMenus();

struct ToolbarKey {
  const char* key;      // the button's key ("fnew"); its objectName is "tb_" + key
  const char* tooltip;  // as shown
  // What the button runs; none for "nextmotion", which opens the Next Block
  // submenu at the mouse.
  std::optional<MenuCommand> command;
};

// The ten buttons of the toolbar mcToolBar, in order.
const std::vector<ToolbarKey>& GeometryToolbar();

}  // namespace qbx::geometry
