/*
 * Builds the two modeless view dialogs and carries their settings to and from a workbook. Controls
 * are tied to fields of ViewSettings by position alone: AllowSwitch, ShowSwitch and ShowList turn
 * an index into a pointer to a field, so their order must match the control tables in the
 * constructors. A constructor reads through these pointers. Ok copies the old settings, writes
 * through the same pointers straight into the workbook, and passes the copy to ViewOptionsApplied,
 * which refreshes the sheet and decides whether the workbook counts as changed.
 */
#include "spreadsheet/ui/option_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/ui/main_frame.h"
#include "shell/ui/twips.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::spreadsheet::ui {

using qbx::shell::PlaceTwips;
using qbx::shell::TwipsToPixelsX;
using qbx::shell::TwipsToPixelsY;

namespace {

// The size goes through setPointSizeF because setPointSize takes whole points only.
QFont DialogFont() {
  QFont f(QStringLiteral("Sans Serif"));
  f.setPointSizeF(8.25);
  f.setBold(true);
  return f;
}

// CustomizeWindowHint switches off the default title bar hints, so the title, system menu and
// close button are each asked for; minimize and maximize buttons are left out.
constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The index is not checked and must be 0 to 5. The result points into v, so v has to be the
// workbook's own settings, not a copy, for a write to reach the workbook. Index 3, for example, is
// allowResize and belongs to the box named Resize.
bool* AllowSwitch(spreadsheet::ViewSettings& v, int i) {
  bool* switches[6] = {&v.allowSelections, &v.allowFillRange, &v.allowMoveRange,
                       &v.allowResize,     &v.allowFormulas,  &v.allowInCellEditing};
  return switches[i];
}

bool* ShowSwitch(spreadsheet::ViewSettings& v, int i) {
  bool* switches[6] = {&v.showGridLines, &v.showColHeading, &v.showRowHeading,
                       &v.showEditBar,   &v.showFormulas,   &v.showTypeMarkers};
  return switches[i];
}

// These fields hold a number, not a switch: 0 is Off, 1 is On and 2 is Automatic, the same as the
// positions in the lists. The index must be 0 to 2.
int* ShowList(spreadsheet::ViewSettings& v, int i) {
  int* lists[3] = {&v.showSelections, &v.showHScrollBar, &v.showVScrollBar};
  return lists[i];
}

void Place(QDialog* d, int left, int top) { d->move(TwipsToPixelsX(left, d), TwipsToPixelsY(top, d)); }

// After OK: the sheet shows the switches; the workbook, which keeps them,
// counts as changed only when one of them changed.
void ViewOptionsApplied(spreadsheet::control::SheetControl& book, const spreadsheet::ViewSettings& before) {
  book.ViewChanged();
  if (!(book.book().View() == before)) book.BookChanged(0);
}

}  // namespace

// ---- AllowOptions ---------------------------------------------------------------

AllowOptions::AllowOptions(MainFrame& frame) : QDialog(&frame, kFlags), frame_(frame) {
  setObjectName(QStringLiteral("AllowOptions"));
  setWindowTitle(QStringLiteral("Allow Options"));
  setModal(false);
  setFont(DialogFont());
  struct Box { const char* name; const char* caption; int left, top; };
  // The row number is the index given to AllowSwitch. In a caption, a single & marks the shortcut
  // letter and && shows one ampersand.
  static const Box kBoxes[6] = {
      {"Selections", "&Selections", 120, 120},       {"FillRange", "&Fill Range", 120, 480},
      {"MoveRange", "&Move Range", 120, 840},        {"Resize", "&Resize Rows && Columns", 120, 1200},
      {"Formulas", "Formula &Editing", 2640, 840},   {"InCellEditing", "&In Cell Editing", 2640, 1200}};
  for (int i = 0; i < 6; ++i) {
    boxes_[i] = new QCheckBox(QString::fromLatin1(kBoxes[i].caption), this);
    boxes_[i]->setObjectName(QString::fromLatin1(kBoxes[i].name));
    PlaceTwips(boxes_[i], kBoxes[i].left, kBoxes[i].top, 2500, 315);
  }
  auto* ok = qbx::shell::DefaultButton(this, QStringLiteral("OK"), QStringLiteral("Command1"));
  PlaceTwips(ok, 3960, 120, 1215, 375);
  auto* cancel = qbx::shell::AutoDefaultButton(this, QStringLiteral("Cancel"), QStringLiteral("Command2"));
  PlaceTwips(cancel, 3960, 600, 1215, 375);
  connect(ok, &QPushButton::clicked, this, &AllowOptions::Ok);
  connect(cancel, &QPushButton::clicked, this, &AllowOptions::Cancel);
  qbx::shell::SetFixedSizeTwips(this, kWidthTwips, kHeightTwips);
  // Filled once, from the sheet active now.
  if (spreadsheet::control::SheetControl* book = frame_.ActiveBook()) {
    for (int i = 0; i < 6; ++i) boxes_[i]->setChecked(*AllowSwitch(book->book().View(), i));
  }
}

// The dialog returns to its fixed place on each call, even if the user had moved it. When it is
// already visible, show() does nothing, so raise() and activateWindow() are what bring it to the
// front.
void AllowOptions::ShowModeless() {
  Place(this, kLeftTwips, kTopTwips);
  show();
  raise();
  activateWindow();
}

void AllowOptions::Ok() {
  // Without a sheet there is nothing to write to: the dialog stays as it is.
  spreadsheet::control::SheetControl* book = frame_.ActiveBook();
  if (book == nullptr) return;
  // This must be a copy made before the loop. View() gives access to the live settings, so a
  // reference would change along with them and the comparison would find no difference.
  const ViewSettings before = book->book().View();
  for (int i = 0; i < 6; ++i) *AllowSwitch(book->book().View(), i) = boxes_[i]->isChecked();
  ViewOptionsApplied(*book, before);
  hide();
}

// Boxes the user changed keep their new state while hidden, because only the constructor reads the
// settings.
void AllowOptions::Cancel() { hide(); }

// ---- ShowOptions ------------------------------------------------------------------

ShowOptions::ShowOptions(MainFrame& frame) : QDialog(&frame, kFlags), frame_(frame) {
  setObjectName(QStringLiteral("ShowOptions"));
  setWindowTitle(QStringLiteral("Show Options"));
  setModal(false);
  setFont(DialogFont());
  struct Box { const char* name; const char* caption; int left, top; };
  static const Box kBoxes[6] = {
      {"Gridlines", "&Gridlines", 120, 120},      {"ColHeadings", "&Column Headings", 120, 480},
      {"RowHeadings", "&Row Headings", 120, 840}, {"EditBar", "&Edit Bar", 2040, 120},
      {"Formulas", "&Formulas", 2040, 480},       {"CellTypes", "Cell &Types", 2040, 840}};
  for (int i = 0; i < 6; ++i) {
    boxes_[i] = new QCheckBox(QString::fromLatin1(kBoxes[i].caption), this);
    boxes_[i]->setObjectName(QString::fromLatin1(kBoxes[i].name));
    PlaceTwips(boxes_[i], kBoxes[i].left, kBoxes[i].top, 1900, 315);
  }
  static const char* const kLists[3] = {"Selections", "HScrollBar", "VScrollBar"};
  static const char* const kLabels[3] = {"Show Selections:", "Show Horz Scroll:", "Show Vert Scroll:"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(QString::fromLatin1(kLabels[i]), this);
    label->setObjectName(QStringLiteral("Label1_%1").arg(9 + i));
    // Rows are 420 twips apart: the labels sit at 1320, 1740 and 2160, and each list 30 twips
    // higher than its label.
    PlaceTwips(label, 120, 1320 + i * 420, 1800, 315);
    lists_[i] = new QComboBox(this);
    lists_[i]->setObjectName(QString::fromLatin1(kLists[i]));
    // Styles differ in which of these two roles they paint a combo box with, so both get the same
    // grey.
    QPalette pal = lists_[i]->palette();
    pal.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
    pal.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    lists_[i]->setPalette(pal);
    PlaceTwips(lists_[i], 2040, 1290 + i * 420, 1500, 315);
  }
  auto* ok = qbx::shell::NamedButton(this, QStringLiteral("OK"), QStringLiteral("Command1"));
  PlaceTwips(ok, 3960, 120, 1215, 375);
  auto* cancel = qbx::shell::NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Command2"));
  PlaceTwips(cancel, 3960, 600, 1215, 375);
  connect(ok, &QPushButton::clicked, this, &ShowOptions::Ok);
  connect(cancel, &QPushButton::clicked, this, &ShowOptions::Cancel);
  qbx::shell::SetFixedSizeTwips(this, kWidthTwips, kHeightTwips);
  // Filled once, from the sheet active now.
  spreadsheet::control::SheetControl* book = frame_.ActiveBook();
  if (book) {
    for (int i = 0; i < 6; ++i) boxes_[i]->setChecked(*ShowSwitch(book->book().View(), i));
  }
  for (int i = 0; i < 3; ++i) {
    // The entries must exist before setCurrentIndex, which can select nothing in an empty list. Ok
    // stores the position itself as the setting, so a changed order here would change what a
    // stored number means.
    lists_[i]->addItems({QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("Automatic")});
    // Without a sheet the lists start at Automatic, while the boxes stay unchecked. A stored value
    // other than 0 or 1 also shows as Automatic: a 5 would be written back as 2 on OK.
    const int value = book ? *ShowList(book->book().View(), i) : 2;
    lists_[i]->setCurrentIndex(value == 0 ? 0 : value == 1 ? 1 : 2);
  }
}

void ShowOptions::ShowModeless() {
  Place(this, kLeftTwips, kTopTwips);
  show();
  raise();
  activateWindow();
}

void ShowOptions::Ok() {
  spreadsheet::control::SheetControl* book = frame_.ActiveBook();
  if (book == nullptr) return;
  const ViewSettings before = book->book().View();
  for (int i = 0; i < 6; ++i) *ShowSwitch(book->book().View(), i) = boxes_[i]->isChecked();
  for (int i = 0; i < 3; ++i) *ShowList(book->book().View(), i) = lists_[i]->currentIndex();
  ViewOptionsApplied(*book, before);
  hide();
}

void ShowOptions::Cancel() { hide(); }

}  // namespace qbx::spreadsheet::ui
