#pragma once
// Menus built from a menu tree of the command table (core/command_table.h).
// Each entry becomes a QAction named after its control ("mnuFNew"; members of
// a control array carry their index: "mnuRecentFile(2)") with the entry's
// caption and shortcut; choosing it calls back with the table entry, whose
// command id says what to run.
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/command_table.h"

class QAction;
class QMenu;
class QWidget;

namespace qbx::shell {

class CommandMenus {
 public:
  using Run = std::function<void(const MenuItem&)>;

  // Builds the menus of tree (which must outlive them) as children of owner.
  CommandMenus(const std::vector<MenuItem>& tree, QWidget* owner, Run run);

  // The menu bar's menus, in order.
  const QList<QMenu*>& TopMenus() const { return top_; }
  // The action of an entry (separators included), or null.
  QAction* Action(std::string_view name, int index = -1) const;
  // The action of the entry that runs command (member index of a control
  // array), or null.
  QAction* Action(const MenuCommand& command, int index = -1) const;
  // A menu or submenu by its control name, or null.
  QMenu* Menu(std::string_view name) const;

  // The objectName of an entry's action.
  static QString ActionName(std::string_view name, int index);

 private:
  void Add(QMenu* menu, const MenuItem& item, QWidget* owner);

  Run run_;
  QList<QMenu*> top_;
  std::map<std::string, QAction*, std::less<>> actions_;
  std::map<std::string, QMenu*, std::less<>> menus_;
};

}  // namespace qbx::shell
