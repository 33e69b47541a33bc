#pragma once
// An outline index over a two-level QTreeWidget: items numbered from 0 in
// display order (hidden ones included), headings at indent 1 and entries at
// indent 2 under the heading before them.
#include <QString>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace qbx::organizer {

class OutlineAdaptor {
 public:
  explicit OutlineAdaptor(QTreeWidget* tree) : tree_(tree) {}

  void Clear();
  // Appends an item; an entry (indent 2) goes under the last heading.
  void AddItem(const QString& text, int indent);
  int ListCount() const { return static_cast<int>(items_.size()); }
  QString List(int index) const;
  int Indent(int index) const;
  // The selected item, -1 when none.
  int ListIndex() const;
  void SetListIndex(int index);
  bool Expand(int index) const;
  void SetExpand(int index, bool expanded);
  void RemoveItem(int index);
  bool HasSubItems(int index) const;
  // False when the item lies under a collapsed heading.
  bool IsVisible(int index) const;
  // The heading's text, a backslash and the entry's text (a heading: its text).
  QString FullPath(int index) const;
  // The index of a tree item, -1 when it is not one of ours.
  int IndexOf(const QTreeWidgetItem* item) const;
  QTreeWidget* Tree() const { return tree_; }

 private:
  bool Valid(int index) const { return index >= 0 && index < ListCount(); }
  QTreeWidget* tree_;
  std::vector<QTreeWidgetItem*> items_;
};

}  // namespace qbx::organizer
