#pragma once
// ReferenceInfoDialog ("QUILLBEX - Reference Information"): the shop reference
// documents (the "*.RTF" files of the current folder) listed, shown, searched,
// copied from and printed. Exit hides the window with its list and selection;
// the close box discards it.
#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace qbx::calculators {

class ReferenceInfoDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 63;
  explicit ReferenceInfoDialog(QWidget* parent = nullptr);

  // Buttons.
  void Find();
  void Copy();
  void Print();
  void Exit();

  // Sizes the text above the panel, the panel along the bottom.
  void LayoutReferenceWindow();
  // Reads the list of documents again from the window's folder.
  void ReadList();
  // Shows the selected document from its start (File1_Click).
  void ShowSelected();

  QTextEdit* Viewer() const { return text_; }
  QListWidget* List() const { return list_; }
  const QString& Folder() const { return folder_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString folder_;  // the current folder when the window was made
  QString lastSearch_;
  QTextEdit* text_;
  QWidget* panel_;
  QListWidget* list_;
};

// Shows the single reference window modally (a fresh one after its close
// box discarded it).
void ShowReferenceWindow();

}  // namespace qbx::calculators
