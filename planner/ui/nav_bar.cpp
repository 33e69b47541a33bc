/*
 * Stacks pairs of a caption button and an icon list in one vertical layout and shows the list of
 * one pair at a time. The index AddFolder returns is the position in folders_, and AddItem, Items
 * and FolderCaption take that same index, so a folder has to be added before it is filled. A click
 * on a caption goes through SetActiveFolder, while a click on an entry leaves the widget as
 * itemClicked with folder and row.
 */
#include "planner/ui/nav_bar.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ui/dialog_kit.h"

namespace qbx::planner {

NavBar::NavBar(QWidget* parent) : QWidget(parent) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xBF, 0xCD, 0xDB));  // inactive caption
  setPalette(pal);
}

int NavBar::AddFolder(const QString& caption) {
  const int index = static_cast<int>(folders_.size());
  auto* button = shell::AutoDefaultButton(this, caption, QStringLiteral("Folder%1").arg(index));
  button->setFixedHeight(20);
  button->setFocusPolicy(Qt::NoFocus);
  auto* items = new QListWidget(this);
  items->setObjectName(QStringLiteral("Items%1").arg(index));
  items->setViewMode(QListView::IconMode);
  items->setFlow(QListView::TopToBottom);
  items->setMovement(QListView::Static);
  items->setIconSize(QSize(32, 32));
  items->setSpacing(14);
  items->setWrapping(false);
  items->setFrameShape(QFrame::NoFrame);
  items->setSelectionMode(QAbstractItemView::NoSelection);
  items->setFocusPolicy(Qt::NoFocus);
  QPalette pal = items->palette();
  pal.setColor(QPalette::Base, QColor(0xBF, 0xCD, 0xDB));
  pal.setColor(QPalette::Text, Qt::white);
  items->setPalette(pal);
  QFont f = items->font();
  f.setBold(true);
  items->setFont(f);
  layout_->addWidget(button);
  layout_->addWidget(items, 1);
  folders_.push_back({button, items});
  // The captured index stays right because folders are appended and not removed or reordered.
  connect(button, &QPushButton::clicked, this, [this, index] { SetActiveFolder(index); });
  connect(items, &QListWidget::itemClicked, this, [this, index, items](QListWidgetItem* item) {
    emit itemClicked(index, items->row(item));
  });
  // The first folder moves active_ from -1 to 0 and emits folderChanged(0); later calls pass the
  // active index again, which hides the new list and emits nothing.
  SetActiveFolder(active_ < 0 ? 0 : active_);
  return index;
}

void NavBar::AddItem(int folder, const QString& caption, const QPixmap& icon) {
  auto* item = new QListWidgetItem(QIcon(icon), caption);
  item->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  item->setForeground(Qt::white);
  // at() throws std::out_of_range for a folder that was not added; -1 turns into a huge
  // std::size_t and throws too.
  folders_.at(static_cast<std::size_t>(folder)).items->addItem(item);
}

void NavBar::SetActiveFolder(int folder) {
  if (folder < 0 || folder >= FolderCount()) return;
  const bool changed = folder != active_;
  active_ = folder;
  for (int i = 0; i < FolderCount(); ++i) {
    folders_[static_cast<std::size_t>(i)].items->setVisible(i == folder);
  }
  if (changed) emit folderChanged(folder);
}

QString NavBar::FolderCaption(int folder) const {
  return folders_.at(static_cast<std::size_t>(folder)).button->text();
}

QListWidget* NavBar::Items(int folder) const {
  return folders_.at(static_cast<std::size_t>(folder)).items;
}

void NavBar::ClickItem(int folder, int index) { emit itemClicked(folder, index); }

}  // namespace qbx::planner
