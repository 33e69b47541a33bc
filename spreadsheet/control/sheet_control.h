#pragma once
// SheetControl: the sheet control. A painted grid over a spreadsheet::Book with row and
// column headings, gridlines, an edit bar, in-cell editing, selection by mouse
// and keys, sheet tabs, zoom, scroll bars, workbook files and the clipboard.
// Coordinates handed to the program are twips of the control (15 a pixel at
// 100 %).
#include <QWidget>

#include <memory>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/drawing_object.h"
#include "spreadsheet/files/file_type.h"
#include "shell/ui/prompter.h"

class QLineEdit;
class QLabel;
class QScrollBar;
class QTabBar;

namespace qbx::spreadsheet::control {

class ControlDialog;
class GridView;

class SheetControl : public QWidget {
  Q_OBJECT
 public:
  explicit SheetControl(QWidget* parent = nullptr);
  ~SheetControl() override;

  Book& book() { return *book_; }
  const Book& book() const { return *book_; }

  // ---- Members the program calls ------------------------------------------
  // The initialisation at load, the title the control's dialogs carry and the
  // sheet tabs switch.
  void InitializeControl();
  void SetDialogTitle(const QString& title) { dialogTitle_ = title; }
  const QString& DialogTitle() const { return dialogTitle_; }
  void SetShowTabs(bool on);
  bool ShowTabs() const { return showTabs_; }

  // Reads a file into the control; type is set to the type it was read as.
  // Throws files::FileError (nothing changes then).
  void Read(const QString& path, int16_t& type);
  // Writes through a temporary file; throws files::FileError (the old file stays).
  void Write(const QString& path, int16_t type);

  bool Modified() const { return book_->Modified(); }
  void SetModified(bool m);

  int ViewScale() const { return book_->ViewScale(); }
  int SetViewScale(int percent);  // 25..400, else kBadArgument and nothing changes

  int TopRow() const { return topRow_; }
  int LeftCol() const { return leftCol_; }
  int SetTopRow(int row);
  int SetLeftCol(int col);

  // The cell under a position in twips (row or column 0 over a heading, -1 outside).
  void TwipsToRC(int32_t x, int32_t y, int32_t& row, int32_t& col) const;
  // A range's place in twips; returns 1 when the range lies wholly in view.
  int RangeToTwips(int r1, int c1, int r2, int c2, int32_t& x, int32_t& y, int32_t& w, int32_t& h) const;

  bool DoSelChange() const { return doSelChange_; }
  void SetDoSelChange(bool on) { doSelChange_ = on; }
  int MousePointer() const { return mousePointer_; }
  int SetMousePointer(int pointer);  // 0 normal, 13 the format painter's pointer

  // The switches of the view (ShowGridLines, AllowFormulas, ...) live in
  // book().View(); call after changing one.
  void ViewChanged();

  // Selection through the control: moves the active cell into view and repaints.
  int SetActiveCell(int row, int col);
  int SetSelection(int r1, int c1, int r2, int c2);
  int SetSheet(int sheet);

  // Clipboard: our own type with values, formulas and formats, plus tab text.
  int EditCut();
  int EditCopy();
  int EditPaste();
  static const char* kMimeType;

  // Sends the entry of the edit bar or in-cell editor to the active cell;
  // protection and validation refuse it with their message (returned code).
  // An entry that closes a circle of references is stored (code 6): the
  // first such entry is told once through CircularEntry.
  int CommitEntry(const QString& text);
  // True when CommitEntry's code means the entry was stored: the editor
  // closes and the active cell moves on.
  static bool EntryStored(int code);
  bool IsEditing() const;
  void StartEditing(const QString& initial, bool replace);
  void CancelEditing();

  // The control's dialogs: 0 after OK (applied to the book), 23 after Cancel
  // or the close box.
  int GotoDlg();
  int SortDlg();
  int CalculationDlg();
  int DefinedNameDlg();
  int FormatNumberDlg();
  int ColWidthDlg();
  int RowHeightDlg();
  int ProtectionDlg();
  int ValidationRuleDlg();
  int FormatAlignmentDlg();
  int FormatFontDlg();
  int FormatBorderDlg();
  int FormatPatternDlg();
  int FilePageSetupDlg();
  int ColorPaletteDlg();
  // Printer and paper for the control's print jobs, through the prompter's
  // printer-setup request.
  int FilePrintSetupDlg();
  const qbx::shell::PrintRequest& PrintSetup() const { return printSetup_; }
  // The file dialogs through the prompter, filters "Workbook (*.xlsx)",
  // "CSV (*.csv)", "Text (*.txt)". The save dialog takes the type from the
  // chosen name's extension when it is one of these; any other name takes the
  // type chosen in the dialog and its extension added. It asks before
  // replacing a file (No the default). 0 or 23.
  int OpenFileDlg(const QString& title, QString& path);
  int SaveFileDlg(const QString& title, QString& path, int16_t& type);
  static QStringList FileFilters();

  // Prints the active sheet through the printer service after the print
  // dialog (when asked): 0, 23 when cancelled, or a code whose ErrorText says
  // why (an empty sheet prints nothing).
  int FilePrint(bool showDialog);
  QString ErrorText(int code) const;

  // ---- Drawing objects ----------------------------------------------------
  // Mode 0 selects; 1 line, 2 rectangle, 3 oval, 4 arc, 5 chart of the
  // selection, 7 button, 8 polygon (clicks, a double click ends), 9 check box,
  // 10 drop-down list are drawn by dragging, then the mode is 0 again.
  int Mode() const { return mode_; }
  // 1 shows a selected polygon's points.
  int PolyEditMode() const { return polyEdit_; }
  void SetPolyEditMode(int on);
  int SetMode(int mode);
  // 0 while drawing objects are selected.
  int SelectionCount() const;
  int ObjGetSelectionCount() const { return static_cast<int>(selectedObjects_.size()); }
  // Object ids are their places in the drawing order, from 1 at the back.
  int ObjGetSelection(int n) const;
  int ObjGetType(int id) const;
  int ObjBringToFront();
  int ObjSendToBack();
  int ObjDeleteSelected();
  int GetLineStyle(int16_t& style, uint32_t& color, int16_t& weight) const;
  int SetLineStyle(int16_t style, uint32_t color, int16_t weight);
  int GetObjPattern(int16_t& pattern, uint32_t& fg, uint32_t& bg) const;
  int SetObjPattern(int16_t pattern, uint32_t fg, uint32_t bg);
  // Dialogs of the selected objects (the first one for name and options): 0 or 23.
  int LineStyleDlg();
  int ObjNameDlg();
  int ObjOptionsDlg();
  // Adds an object as drawing it does (named after its type); returns its id.
  int AddObject(const DrawingObject& o);
  void SelectObject(int index, bool add);
  void ClearObjectSelection();
  std::vector<DrawingObject>& Objects();
  const std::vector<DrawingObject>& Objects() const;
  const std::vector<int>& SelectedObjects() const { return selectedObjects_; }

  // After the program changed the workbook through book(): records the code,
  // marks the workbook modified on success and repaints. SelectionMoved
  // repaints after the program moved the selection through book().
  void BookChanged(int code);
  void SelectionMoved();

  int LastErrorCode() const { return lastCode_; }
  QString LastErrorText() const;
  // The text shown for a refused entry or edit.
  QString MessageOf(int code) const;

 signals:
  void SelChange();
  void GotFocus();
  void MouseUp(int button, int32_t xTwips, int32_t yTwips);
  void ModifiedChanged();
  void EntryRefused(int code, const QString& message);
  // An entry closed a circle of references; message names a cell of it.
  void CircularEntry(const QString& message);

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  friend class GridView;
  void LayoutChildren();
  void UpdateEditBar();
  void UpdateTabs();
  void UpdateScrollBars();
  void SelectionChanged();
  void EnsureVisible(int row, int col);
  void AfterChange(int code);
  void ReplaceBook(std::unique_ptr<Book> b);
  template <class Dialog, class... Args> int RunDialog(Args&&... args);
  int RunObjectDialog(ControlDialog& dlg);
  int Reorder(bool front);

  std::unique_ptr<Book> book_;
  GridView* grid_ = nullptr;
  QWidget* editBar_ = nullptr;
  QLabel* refLabel_ = nullptr;
  QLineEdit* entry_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  QScrollBar* vbar_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QString dialogTitle_;
  bool showTabs_ = false;
  bool doSelChange_ = true;
  int mousePointer_ = 0;
  int topRow_ = 1, leftCol_ = 1;
  int lastCode_ = 0;
  QString printFailure_;     // why the last print failed, as the printer service tells it
  bool circleTold_ = false;  // the user knows of the circle that still stands
  uint64_t clipSerial_ = 0;
  qbx::shell::PrintRequest printSetup_;
  int mode_ = 0;
  int polyEdit_ = 0;
  std::vector<int> selectedObjects_;
  std::vector<std::pair<int32_t, int32_t>> polygon_;  // points of a polygon being drawn, in sheet twips
};

}  // namespace qbx::spreadsheet::control
