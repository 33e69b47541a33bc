/*
 * Turns a tree of menu entries into Qt menus and keeps them findable by name. The constructor
 * makes the top menus and Add descends through submenus, filling the two maps that Action and Menu
 * search. A chosen action passes its table entry to the callback given at construction.
 */
#include "shell/ui/command_menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace qbx::shell {

namespace {

QString FromUtf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

QString CommandMenus::ActionName(std::string_view name, int index) {
  QString out = FromUtf8(name);
  if (index >= 0) out += QStringLiteral("(%1)").arg(index);
  return out;
}

CommandMenus::CommandMenus(const std::vector<MenuItem>& tree, QWidget* owner, Run run)
    : run_(std::move(run)) {
  for (const MenuItem& item : tree) {
    auto* menu = new QMenu(FromUtf8(item.caption), owner);
    menu->setObjectName(FromUtf8(item.Name()));
    menus_[std::string(item.Name())] = menu;
    top_.push_back(menu);
    for (const MenuItem& child : item.items) Add(menu, child, owner);
  }
}

void CommandMenus::Add(QMenu* menu, const MenuItem& item, QWidget* owner) {
  QAction* action = nullptr;
  if (item.IsSubmenu()) {
    auto* sub = new QMenu(FromUtf8(item.caption), owner);
    sub->setObjectName(FromUtf8(item.Name()));
    menus_[std::string(item.Name())] = sub;
    for (const MenuItem& child : item.items) Add(sub, child, owner);
    // A submenu's own action is recorded like any other entry's, while top-level menus go only
    // into menus_ and top_.
    action = menu->addMenu(sub);
  } else if (item.IsSeparator()) {
    action = menu->addSeparator();
  } else {
    action = menu->addAction(FromUtf8(item.caption));
    if (!item.shortcut.empty()) {
      action->setShortcut(QKeySequence::fromString(FromUtf8(item.shortcut), QKeySequence::PortableText));
    }
    action->setData(FromUtf8(item.Handler()));
    const MenuItem* entry = &item;
    // The lambda keeps this object and a pointer into the tree, so both must stay at their
    // addresses as long as the action can fire. The owner as context ends the connection only when
    // the owner is destroyed.
    QObject::connect(action, &QAction::triggered, owner, [this, entry] { run_(*entry); });
  }
  action->setObjectName(ActionName(item.Name(), item.index));
  // A hidden entry still goes into the map, so callers can find it and show it later.
  if (item.hidden) action->setVisible(false);
  actions_[ActionName(item.Name(), item.index).toStdString()] = action;
}

QAction* CommandMenus::Action(std::string_view name, int index) const {
  const auto it = actions_.find(ActionName(name, index).toStdString());
  return it == actions_.end() ? nullptr : it->second;
}

QAction* CommandMenus::Action(const MenuCommand& command, int index) const {
  return Action(ControlName(command), index);
}

QMenu* CommandMenus::Menu(std::string_view name) const {
  const auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

}  // namespace qbx::shell
