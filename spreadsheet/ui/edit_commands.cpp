// The editing and formatting procedures on the active sheet.
#include <QAction>
#include <QLabel>
#include <QResizeEvent>

#include <cmath>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/ui/main_frame.h"
#include "spreadsheet/ui/pickers.h"
#include "spreadsheet/ui/program_state.h"
#include "spreadsheet/core/sheet_procedures.h"
#include "spreadsheet/ui/sheet_window.h"
#include "shell/ui/prompter.h"
#include "shell/ui/twips.h"

namespace qbx::spreadsheet::ui {

using spreadsheet::control::SheetControl;

namespace {

// Red is in the lowest byte: 0x00FFFF gives red 255, green 255, blue 0, which is yellow.
QColor ColorOf(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

void Beep() { qbx::shell::Prompt().Beep(); }

}  // namespace

// The common end of the commands here: they pass their result code in whether or not they
// succeeded. Codes 0 and 23 are passed over in silence. The active book words the message if there
// is one, otherwise the general table does, and a blank text is replaced by the bare number so
// that the user never gets an empty message.
void MainFrame::ReportControlError(int code) {
  if (code == 0 || code == 23) return;
  QString text;
  if (SheetControl* book = ActiveBook()) {
    text = book->ErrorText(code);
  } else {
    text = QString::fromUtf8(spreadsheet::ResultCodeText(code).data(), static_cast<int>(spreadsheet::ResultCodeText(code).size()));
  }
  if (text.trimmed().isEmpty()) text = QStringLiteral("Error %1").arg(code);
  ShowControlError(text);
}

// The result goes to BookChanged alone, so a refused clear is not reported from here, and an
// exception ends the command quietly.
void MainFrame::ClearSelection() {
  if (!HasSheets()) return;
  SheetControl* book = ActiveBook();
  if (book == nullptr) return;
  try {
    book->BookChanged(book->book().EditClear(1));
  } catch (const std::exception&) {
  }
}

void MainFrame::CopySelection() {
  if (!HasSheets()) return;
  if (SheetControl* book = ActiveBook()) ReportControlError(static_cast<int16_t>(book->EditCopy()));
}

void MainFrame::CutSelection() {
  if (!HasSheets()) return;
  if (SheetControl* book = ActiveBook()) ReportControlError(static_cast<int16_t>(book->EditCut()));
}

void MainFrame::PasteClipboard() {
  if (!HasSheets()) return;
  SheetControl* book = ActiveBook();
  if (book == nullptr) return;
  const int rc = book->EditPaste();
  // This one result has its own wording and title; all others take the usual path.
  if (rc == spreadsheet::kBadPasteData) {
    qbx::shell::Prompt().Message(QStringLiteral("Bad or Missing Paste Data in Clipboard"), qbx::shell::MessageButtons::Ok,
                                 qbx::shell::MessageIcon::None, QString::fromLatin1(kSheetProgramTitle));
  } else {
    ReportControlError(static_cast<int16_t>(rc));
  }
}

void MainFrame::AutoSum() {
  if (!HasSheets()) return;
  SheetControl* book = ActiveBook();
  if (book == nullptr) return;
  const int rc = spreadsheet::AutoSum(book->book());
  // With nothing to sum the command only beeps: the book is not announced as changed and no error
  // is shown.
  if (rc == spreadsheet::kNothingToSum) {
    Beep();
    return;
  }
  book->BookChanged(rc);
  book->SelectionMoved();
  ReportControlError(static_cast<int16_t>(rc));
}

void MainFrame::ShiftDecimal(int direction) {
  SheetControl* book = ActiveBook();
  if (book == nullptr) return;
  // The new format is worked out from the current one. Beeping and applying are separate answers,
  // so both are checked, and the focus returns to the sheet in either case.
  const spreadsheet::DecimalShift shift = spreadsheet::ShiftDecimal(book->book().NumberFormat(), direction);
  if (shift.beep) Beep();
  if (shift.apply) {
    const int rc = book->book().SetNumberFormat(shift.format);
    book->BookChanged(rc);
    ReportControlError(static_cast<int16_t>(rc));
  }
  book->setFocus();
}

void MainFrame::SortSelection(int order) {
  if (!HasSheets()) return;
  SheetControl* book = ActiveBook();
  if (book == nullptr) return;
  spreadsheet::Book& b = book->book();
  const int r1 = b.SelStartRow(), r2 = b.SelEndRow(), c1 = b.SelStartCol(), c2 = b.SelEndCol();
  const int cols = c2 - c1 + 1;
  // Keys are columns counted from 1 within the selection, and a key the selection is too narrow
  // for falls back to the first column: two columns give 1, 2, 1. Order 0 makes all three
  // negative, which turns the direction.
  int key1 = 1, key2 = cols >= 2 ? 2 : 1, key3 = cols >= 3 ? 3 : 1;
  if (order == 0) {
    key1 = -key1;
    key2 = -key2;
    key3 = -key3;
  }
  const int rc = b.Sort3(r1, c1, r2, c2, true, key1, key2, key3);
  book->BookChanged(rc);
  ReportControlError(static_cast<int16_t>(rc));
}

void MainFrame::ApplyBorder(int preset) {
  // Each row holds the outline, left, right, top and bottom styles, in the order SetBorder takes
  // them. Preset 5, for example, passes 2 for the bottom and -1 for the other four. The row number
  // is the preset's index, so rows must not be reordered without the callers.
  static const int16_t kPresets[12][5] = {
      {0, 0, 0, 0, 0},     {-1, -1, -1, -1, 1}, {-1, 1, -1, -1, -1}, {-1, -1, 1, -1, -1},
      {-1, -1, -1, -1, 6}, {-1, -1, -1, -1, 2}, {-1, -1, -1, 1, 1},  {-1, -1, -1, 1, 6},
      {-1, -1, -1, 1, 2},  {-1, 1, 1, 1, 1},    {1, -1, -1, -1, -1}, {2, -1, -1, -1, -1}};
  SheetControl* book = ActiveBook();
  if (book != nullptr) {
    // An index outside 0 to 11 uses no row and passes -1 in all five places.
    const int16_t* p = (preset >= 0 && preset < 12) ? kPresets[preset] : nullptr;
    const int16_t o = p ? p[0] : -1, l = p ? p[1] : -1, r = p ? p[2] : -1, t = p ? p[3] : -1, b = p ? p[4] : -1;
    const int rc = book->book().SetBorder(o, l, r, t, b, -1, 0, 0, 0, 0, 0);
    book->BookChanged(rc);
    ReportControlError(static_cast<int16_t>(rc));
  }
  // The picker is put away even when there is no active book to format.
  if (BorderForm* picker = BorderPicker(false)) picker->hide();
  if (book != nullptr) book->setFocus();
}

// Colours either the selected drawing objects or the selected cells. Selection handling is
// switched off during the work and on again before the single SelectionMoved call, so the window
// catches up once at the end.
void MainFrame::ApplyColor(int index) {
  SheetWindow* sheet = ActiveSheet();
  if (sheet == nullptr) return;
  SheetControl& book = sheet->SS();
  const uint32_t color = book.book().PaletteEntry(index);
  book.SetDoSelChange(false);
  int rc = 0;
  // No selected cell range means that drawing objects are selected instead.
  if (book.SelectionCount() == 0) {
    const int count = book.ObjGetSelectionCount();
    for (int i = 1; i <= count; ++i) {
      // The loop counts from 1, but ObjGetSelection takes an index from 0.
      const int id = book.ObjGetSelection(i - 1);
      const int type = book.ObjGetType(id);
      if (type == 1) {
        int16_t style = 0, weight = 0;
        uint32_t lineColor = 0;
        // The present style and weight are read first and handed back, so only the colour changes;
        // the pattern branch does the same with its pattern and background.
        book.GetLineStyle(style, lineColor, weight);
        rc = book.SetLineStyle(style, color, weight);
      } else if (type == 2 || type == 3 || type == 4 || type == 8) {
        int16_t pattern = 0;
        uint32_t fg = 0, bg = 0;
        book.GetObjPattern(pattern, fg, bg);
        rc = book.SetObjPattern(pattern, color, bg);
      }
    }
    book.BookChanged(rc);
  } else {
    spreadsheet::Book& b = book.book();
    const spreadsheet::Range range{b.SelStartRow(), b.SelStartCol(), b.SelEndRow(), b.SelEndCol()};
    // The program-wide setting decides whether the colour goes to the text or to the cell's fill.
    rc = spreadsheet::ColorRange(b, range, color, Program().colorTargetIsText != 0);
    book.BookChanged(rc);
  }
  book.SetDoSelChange(true);
  book.SelectionMoved();
  ReportControlError(static_cast<int16_t>(rc));
  book.setFocus();
}

void MainFrame::ShowColorPicker(int leftTwips, int topTwips) {
  if (ActiveSheet() == nullptr) return;
  ColorPicker()->ShowAt(leftTwips, topTwips);
}

// The program keeps palette indexes, not colours. They are looked up in the active book, so the
// same index can show another colour once a book with a different palette is active.
void MainFrame::RefreshColorSwatches() {
  SheetControl* book = ActiveBook();
  if (book == nullptr) return;
  const ProgramState& s = Program();
  auto paint = [](QLabel* label, uint32_t bgr) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, ColorOf(bgr));
    label->setPalette(pal);
  };
  paint(lblTextColor_, book->book().PaletteEntry(s.textColorIndex));
  paint(lblFillColor_, book->book().PaletteEntry(s.fillColorIndex));
}

// Stacks the panels whose menu items are checked from the top down; an unchecked one takes no
// room, so those after it move up. Positions are added up in twips and turned into pixels only
// when used, which keeps rounding from building up. Two panels 400 twips high would start at 0 and
// 405, and the holder would be 860 high.
void MainFrame::LayoutToolbars() {
  static const char* const kItems[3] = {"ViewFOT", "ViewOBT", "ViewFMT"};
  const int width = this->width();
  int top = 0;
  for (int p = 0; p < 3; ++p) {
    QAction* item = Item(QString::fromLatin1(kItems[p]));
    if (item == nullptr || !item->isChecked()) continue;
    QWidget* panel = panels_[p];
    panel->setVisible(true);
    panel->setGeometry(0, qbx::shell::TwipsToPixelsY(top, this), width, panel->height());
    top = kPanelHeightTwips[p] + top + 5;
  }
  toolbarHeightTwips_ = top + 50;
  picture1_->setFixedHeight(qbx::shell::TwipsToPixelsY(toolbarHeightTwips_, this));
}

void MainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The panels are given the window's width by hand, so they have to be laid out again at every
  // change of size.
  LayoutToolbars();
}

}  // namespace qbx::spreadsheet::ui
