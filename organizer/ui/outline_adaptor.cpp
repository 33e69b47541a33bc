/*
 * Keeps a flat vector of tree items beside the tree widget, so that callers can address rows by
 * number. AddItem, RemoveItem and Clear change both together; the tree owns the items and the
 * vector only borrows them, so changes made to the tree directly would leave the vector stale. A
 * bad index reads as an empty, zero or false value and is ignored by the setters.
 */
#include "organizer/ui/outline_adaptor.h"

#include <QTreeWidget>

#include <algorithm>

namespace qbx::organizer {

void OutlineAdaptor::Clear() {
  items_.clear();
  tree_->clear();
}

void OutlineAdaptor::AddItem(const QString& text, int indent) {
  QTreeWidgetItem* parent = nullptr;
  // Walks back to the nearest top-level item. An entry added before the first heading becomes
  // top-level itself, and Indent then reports 1 for it.
  if (indent >= 2)
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (!(*it)->parent()) {
        parent = *it;
        break;
      }
  auto* item = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(tree_, {text});
  items_.push_back(item);
}

QString OutlineAdaptor::List(int index) const { return Valid(index) ? items_[index]->text(0) : QString(); }

int OutlineAdaptor::Indent(int index) const {
  if (!Valid(index)) return 0;
  return items_[index]->parent() ? 2 : 1;
}

int OutlineAdaptor::ListIndex() const { return IndexOf(tree_->currentItem()); }

void OutlineAdaptor::SetListIndex(int index) {
  if (Valid(index)) tree_->setCurrentItem(items_[index]);
}

bool OutlineAdaptor::Expand(int index) const { return Valid(index) && items_[index]->isExpanded(); }

void OutlineAdaptor::SetExpand(int index, bool expanded) {
  if (Valid(index)) items_[index]->setExpanded(expanded);
}

void OutlineAdaptor::RemoveItem(int index) {
  if (!Valid(index)) return;
  QTreeWidgetItem* item = items_[index];
  // A heading takes its entries with it.
  int count = 1 + item->childCount();
  // Entries directly follow their heading, so a heading at 3 with two entries erases 3 to 5. The
  // pointers go first because the delete destroys the children too.
  items_.erase(items_.begin() + index, items_.begin() + index + count);
  delete item;
}

bool OutlineAdaptor::HasSubItems(int index) const { return Valid(index) && items_[index]->childCount() > 0; }

bool OutlineAdaptor::IsVisible(int index) const {
  if (!Valid(index)) return false;
  QTreeWidgetItem* parent = items_[index]->parent();
  return !parent || parent->isExpanded();
}

QString OutlineAdaptor::FullPath(int index) const {
  if (!Valid(index)) return {};
  QTreeWidgetItem* item = items_[index];
  if (item->parent()) return item->parent()->text(0) + QLatin1Char('\\') + item->text(0);
  return item->text(0);
}

int OutlineAdaptor::IndexOf(const QTreeWidgetItem* item) const {
  if (!item) return -1;
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

}  // namespace qbx::organizer
