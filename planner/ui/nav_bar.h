#pragma once
// The navigation bar at the left of the planner: folders as buttons, the
// active folder's items as large icons with white captions. A click on an
// item reports the folder and the item's index; no item stays selected.
#include <QPixmap>
#include <QWidget>

class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace qbx::planner {

class NavBar : public QWidget {
  Q_OBJECT
 public:
  explicit NavBar(QWidget* parent = nullptr);

  // Adds a folder; returns its index.
  int AddFolder(const QString& caption);
  void AddItem(int folder, const QString& caption, const QPixmap& icon);

  int ActiveFolder() const { return active_; }
  void SetActiveFolder(int folder);
  int FolderCount() const { return static_cast<int>(folders_.size()); }
  QString FolderCaption(int folder) const;
  QListWidget* Items(int folder) const;
  // What a click on the item does (for the program's scripted use and tests).
  void ClickItem(int folder, int index);

 signals:
  void itemClicked(int folder, int index);
  void folderChanged(int folder);

 private:
  struct Folder {
    QPushButton* button;
    QListWidget* items;
  };
  std::vector<Folder> folders_;
  QVBoxLayout* layout_;
  int active_ = -1;
};

}  // namespace qbx::planner
