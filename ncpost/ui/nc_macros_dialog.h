#pragma once
// The NC macros dialog ("NC-Code Macros"): the named macros of
// the current machine, kept in the machine's section of the machine library
// (ncpost/core/machine_library.h), with their contents, and the insertion of
// one into the active editor window.
//
// Macros are numbered 1..n in list order. The list holds the stored macros
// plus at most one pending new macro: the entry made by "A&dd" that exists
// only in the list until it is stored (by S&ave, by selecting another entry,
// by &Select, by &Ok) or deleted. Selecting an entry stores a pending macro
// first, then shows the selected macro's stored lines in Text1, where they
// may be edited freely; S&ave stores them.
//
// &Ok inserts the contents of Text1 into the active editor window at its
// caret (replacing its selection), each "#" replaced by a value asked for
// (core/macro_expansion.h); changes not saved are inserted but not stored.
//
// The dialog is modeless. One dialog serves the run: Cancel, the close box
// and Esc all only hide it, keeping its list, its contents and a pending
// macro for the next showing. Each showing follows CurrentMachine: when the
// machine changed since the list was read (it can be chosen through the
// command's picker while the dialog exists), the list is read again for the
// new machine.
//
// Cancel in the name boxes of "A&dd" and "&Edit" leaves everything as it was.
// Deleting a macro removes all of its lines and moves the later macros down
// one number, so the stored macros stay numbered 1..n - 1.
#include <QString>

#include <string>

#include "shell/ui/dialog_base.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

namespace qbx::ncpost {

class NcMacrosDialog : public shell::DialogBase {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 7140;
  static constexpr int kHeightTwips = 5130;
  static constexpr int kHelpContext = 3;

  explicit NcMacrosDialog(QWidget* parent = nullptr);

  // The dialog of the run, or null while none is made.
  static NcMacrosDialog* Existing();

  // The machine whose macros the list shows.
  const std::string& Machine() const { return machine_; }
  // The list position (1-based) of the pending new macro, 0 when none.
  int PendingPosition() const;

  // Reads the list from the machine library (nothing while the machine name
  // is empty). Nothing is selected afterwards; Text1 keeps its text.
  void LoadMacroList();
  // Shows the stored lines of the selected macro in Text1, each followed by a
  // line break; Text1 is empty when no entry is selected.
  void LoadMacroLines();

  // Follows CurrentMachine (see above), then shows the dialog and brings it
  // to the front.
  void ShowDialog();

 public slots:
  void AddMacro();        // A&dd
  void SaveMacro();       // S&ave: stores the selected macro with Text1
  void DeleteMacro();     // Delete
  void RenameMacro();     // &Edit
  void SelectMachine();   // &Select
  void InsertMacro();     // &Ok

 private:
  int SelectedRow() const;
  void SelectionChanged();
  void StorePending();
  void StoreMacroAt(int row);
  void FollowMachine();
  // Label1 and the buttons for the machine; without one, a note on how to
  // define one, and no button that would store a macro.
  void ShowMachine();
  QString ContentsText() const;

  QLabel* label1_ = nullptr;
  QLabel* noMachineNote_ = nullptr;
  QListWidget* list1_ = nullptr;
  QPlainTextEdit* text1_ = nullptr;
  QListWidgetItem* pending_ = nullptr;
  std::string machine_;
};

// Edit > NC Code Macros: with no current machine the picker comes first, and
// the dialog appears only when a machine was chosen with Ok; then the dialog
// of the run is shown (made when there is none). With no machine defined at
// all there is nothing to pick: the dialog comes up saying so.
void ShowNcCodeMacros();

// Registers the opener of Edit > NC Code Macros (EditorCommand::NcCodeMacros).
void RegisterMacroOpeners();

}  // namespace qbx::ncpost
