#pragma once
// Find in the NC editor: the modeless Find dialog frmFind, the Search menu's
// "Find" and "Find Next" (F3), and the one routine that searches
// (FindInActiveEditor) on the active editor window of the frame that ran the
// command (its EditorWindowHost).
//
// The dialog is made on first use and destroyed by Cancel (which keeps the
// typed text and the case rule for F3) or by its close box (which keeps what
// the program held before). Each new dialog starts with "Down" selected and
// "Match Case" cleared; the case rule of the program is not reset by that.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qbx::shell {

class EditorWindowHost;
class EditorWindow;

class FindDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 4950;
  static constexpr int kHeightTwips = 1395;
  static constexpr int kLeftTwips = 1800;
  static constexpr int kTopTwips = 2820;

  // The dialog searches the active editor window of host.
  explicit FindDialog(EditorWindowHost& host, QWidget* parent = nullptr);
  ~FindDialog() override;

  // The dialog of the run, or null while there is none.
  static FindDialog* Existing();
  // The dialog of the run, made (not shown) over host's frame when there is
  // none.
  static FindDialog* Instance(EditorWindowHost& host);

  QLineEdit* Text1() const { return text1_; }

 public slots:
  // "Find": the text box becomes the find text, and the next match is found.
  void FindClicked();
  // "Cancel" (and Esc): the text box and the case box become the find text
  // and case rule; the dialog goes.
  void CancelClicked();

 public:
  void reject() override { CancelClicked(); }

 protected:
  // Cancel and the close box: the dialog goes (it is deleted on close).
  void closeEvent(QCloseEvent* event) override;

 private:
  EditorWindowHost& host_;
  QLineEdit* text1_ = nullptr;
  QCheckBox* chkCase_ = nullptr;
  QRadioButton* up_ = nullptr;
  QRadioButton* down_ = nullptr;
  QPushButton* cmdFind_ = nullptr;
};

// Search > Find on window (null: host's active editor window): the window's
// selected text, or else the last find text, goes into the dialog, the next
// search counts as the first one, and the dialog is shown (brought to the
// front when it is up already). It does not search.
void ShowFindDialog(EditorWindowHost& host, EditorWindow* window);

// Search > Find Next (F3): searches again with the last find text, or acts as
// Search > Find while there is none.
void FindNextCommand(EditorWindowHost& host, EditorWindow* window);

// One search in host's active editor window with the program's find state:
// selects the match, or says "Cannot find" and the text. Does nothing at all
// while no editor window is open.
void FindInActiveEditor(EditorWindowHost& host);

// Brings a visible Find dialog to the front (an editor's text box got the
// focus).
void RaiseFindDialog();

}  // namespace qbx::shell
