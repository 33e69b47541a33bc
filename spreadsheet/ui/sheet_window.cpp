/*
 * Ties one sheet control to the frame around it. Focus and selection events read the active cell
 * and set the frame's combos and buttons from it, and a mouse release shows cell information or
 * ends a format painter run. The painter's progress lives in the shared program state: a selection
 * change moves it from 1 to 2, and the next release of button 1 pastes and sets it to 0. For
 * saving, the window keeps a fingerprint per sheet id, compares the book with these to find
 * changed sheets, and has the frame save a modified book before the window closes.
 */
#include "spreadsheet/ui/sheet_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/core/sheet_data.h"
#include "spreadsheet/core/sheet_fingerprint.h"
#include "spreadsheet/core/sheet_procedures.h"
#include "platform/format/general_number.h"
#include "spreadsheet/ui/image_button.h"
#include "spreadsheet/ui/main_frame.h"
#include "spreadsheet/ui/program_state.h"
#include "shell/ui/prompter.h"
#include "shell/ui/twips.h"

namespace qbx::spreadsheet::ui {

using spreadsheet::control::SheetControl;

namespace {

// A number as a signed-number conversion writes it: a blank before zero and
// positive numbers, else the minus sign.
QString SignedNumber(double value) { return QString::fromStdString(qbx::format::FormatGeneral(value, 15)); }

}  // namespace

SheetWindow::SheetWindow(MainFrame& frame) : QMdiSubWindow(nullptr), frame_(frame) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("VCIChildForm"));
  setWindowTitle(QStringLiteral("Sheet"));
  // The control is a child of this window, so Qt deletes it with the window; ss_ does not own it.
  ss_ = new SheetControl(this);
  ss_->setObjectName(QStringLiteral("SS"));
  setWidget(ss_);
  resize(qbx::shell::TwipsToPixels(kWidthTwips, kHeightTwips, &frame));
  connect(ss_, &SheetControl::GotFocus, this, &SheetWindow::GotFocus);
  // A click anywhere in the window (grid, edit bar, tabs, scroll bars) makes it the active one.
  // (The window already watches the control itself.)
  for (QWidget* part : ss_->findChildren<QWidget*>()) part->installEventFilter(this);
  connect(ss_, &SheetControl::SelChange, this, &SheetWindow::SelChange);
  connect(ss_, &SheetControl::MouseUp, this, &SheetWindow::MouseUp);
  connect(ss_, &SheetControl::EntryRefused, this, [](int, const QString& message) { MainFrame::ShowControlError(message); });
  connect(ss_, &SheetControl::CircularEntry, this, [](const QString& message) { MainFrame::ShowControlError(message); });
  // Load: the control's initialisation, then the frame's controls.
  ss_->InitializeControl();
  SyncFontCombos();
  SyncZoomCombo();
  SyncProtectionMenu();
}

SheetWindow::~SheetWindow() = default;

void SheetWindow::NameAtFirstActivation() {
  // The bare title "Sheet" marks a window not yet named. Once it reads "Sheet1", or a file's path,
  // this test returns, so later activations neither count up nor rename.
  if (windowTitle().compare(QLatin1String("Sheet"), Qt::CaseInsensitive) != 0) return;
  ProgramState& s = Program();
  ++s.sheetCounter;
  setWindowTitle(windowTitle() + QString::number(s.sheetCounter));
  ss_->book().SetTableName(windowTitle().toStdString());
  ss_->SetShowTabs(true);
  ss_->SetDialogTitle(s.appTitle);
  // Naming the table and showing the tabs is not the user's work. A modified mark left over from
  // it would make closing an untouched new window start a save.
  ss_->SetModified(false);
}

bool SheetWindow::eventFilter(QObject* watched, QEvent* event) {
  // The press is not consumed here: the window is made active first, then the base class handles
  // the event as usual.
  if (event->type() == QEvent::MouseButtonPress && frame_.ActiveSheet() != this) frame_.ActivateSheet(this);
  return QMdiSubWindow::eventFilter(watched, event);
}

void SheetWindow::closeEvent(QCloseEvent* event) {
  if (ss_->Modified()) {
    // A workbook that could not be written, that the user would not write
    // where it loses data, or whose Save As was cancelled stays open, so
    // that the typed work is not lost.
    const SaveOutcome saved = frame_.SaveWindow(this, true);
    if (saved == SaveOutcome::Failed || saved == SaveOutcome::Declined || saved == SaveOutcome::Cancelled) {
      // WA_DeleteOnClose deletes a closed window together with its control, so a refused close has
      // to end here and must not reach the base class.
      event->ignore();
      return;
    }
  }
  QMdiSubWindow::closeEvent(event);
}

void SheetWindow::RememberSavedSheets(bool keepFileSheet) {
  savedSheets_ = spreadsheet::SheetFingerprints(ss_->book());
  // Sheet() counts from 1 and Data() from 0. With keepFileSheet the earlier id stays, so
  // FileSheet() goes on naming the file's own sheet even if another one is active now.
  if (!keepFileSheet) savedActiveSheet_ = ss_->book().Data(ss_->book().Sheet() - 1).id;
}

// Looks the sheet up by id, not by position, so it is still found after other sheets were inserted
// or moved: a match at index 2 gives sheet 3.
int SheetWindow::FileSheet() const {
  const spreadsheet::Book& b = ss_->book();
  for (int i = 0; i < b.NumSheets(); ++i)
    if (b.Data(i).id == savedActiveSheet_) return i + 1;
  return b.Sheet();
}

QStringList SheetWindow::OtherSheetsChangedSinceSaved() const {
  const spreadsheet::Book& b = ss_->book();
  const auto now = spreadsheet::SheetFingerprints(b);
  const int fileSheet = FileSheet();
  QStringList names;
  for (int i = 0; i < b.NumSheets(); ++i) {
    if (i + 1 == fileSheet) continue;
    const uint32_t id = b.Data(i).id;
    auto saved = savedSheets_.find(id);
    // A sheet without a saved fingerprint came after the last read or write and counts as changed
    // once it holds cells; an empty new one is not reported, as it has nothing to lose. A known
    // sheet counts when its fingerprint differs.
    const bool changed = saved == savedSheets_.end() ? b.Data(i).HasCells() : saved->second != now.at(id);
    if (changed) names << QString::fromStdString(b.SheetName(i + 1));
  }
  return names;
}

// ---- Synchronisation -----------------------------------------------------------

void SheetWindow::SyncProtectionMenu() {
  if (QAction* item = frame_.Item(QStringLiteral("FormatEnableProtection")))
    item->setChecked(ss_->book().EnableProtection());
}

void SheetWindow::SyncZoomCombo() {
  QComboBox* zoom = frame_.ZoomCombo();
  // Entries are matched by their text, so a scale of 100 needs an entry "100%". If none matches,
  // the combo keeps the entry it had.
  const QString text = QString::number(static_cast<int16_t>(ss_->ViewScale())) + QLatin1Char('%');
  for (int i = 0; i < zoom->count(); ++i) {
    if (zoom->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
      zoom->setCurrentIndex(i);
      return;
    }
  }
}

void SheetWindow::SyncAlignButtons() {
  ImageButton* images[4];
  for (int i = 0; i < 4; ++i) {
    images[i] = frame_.Image(QStringLiteral("imgAlign%1").arg(i));
    // All four go back to the upper picture first, so at most one is left without it after the
    // switch.
    images[i]->SetUpperShown(true);
  }
  int16_t h = 0, v = 0, o = 0;
  bool wrap = false;
  ss_->book().GetAlignment(h, wrap, v, o);
  // The codes 2, 3, 4 and 7 belong to one image each. With another code, such as 1, none of the
  // four is marked.
  switch (h) {
    case 2: images[0]->SetUpperShown(false); break;
    case 3: images[1]->SetUpperShown(false); break;
    case 4: images[2]->SetUpperShown(false); break;
    case 7: images[3]->SetUpperShown(false); break;
    default: break;
  }
}

void SheetWindow::SyncFontCombos() {
  std::string name;
  int16_t size = 0;
  bool bold, italic, underline, strike, outline, shadow;
  uint32_t color;
  ss_->book().GetFont(name, size, bold, italic, underline, strike, color, outline, shadow);
  QComboBox* fonts = frame_.FontCombo();
  QComboBox* sizes = frame_.SizeCombo();
  const QString wanted = QString::fromStdString(name);
  for (int i = 0; i < fonts->count(); ++i) {
    if (fonts->itemText(i).compare(wanted, Qt::CaseInsensitive) == 0) {
      fonts->setCurrentIndex(i);
      // The book gives the size in twentieths, so 210 is shown as 10.5.
      sizes->setEditText(SignedNumber(size / 20.0));
      // Selecting the entry runs the combo's own click handler.
      frame_.FontComboClicked();
      return;
    }
  }
  // A font that is not in the list blanks both combos, so they do not go on showing the previous
  // cell's font and size.
  fonts->setCurrentIndex(-1);
  sizes->setEditText(QString());
}

void SheetWindow::SyncFaceButtons() {
  std::string name;
  int16_t size = 0;
  bool bold, italic, underline, strike, outline, shadow;
  uint32_t color;
  ss_->book().GetFont(name, size, bold, italic, underline, strike, color, outline, shadow);
  // The order decides which image shows what: imgFace0 bold, imgFace1 italic, imgFace2 underline.
  // The upper picture means off, hence the negation.
  const bool on[3] = {bold, italic, underline};
  for (int i = 0; i < 3; ++i) frame_.Image(QStringLiteral("imgFace%1").arg(i))->SetUpperShown(!on[i]);
}

// ---- Events of the control --------------------------------------------------------

void SheetWindow::GotFocus() {
  // The keys go where the user clicked: this window becomes the active one
  // before the frame's controls are set from it (they act on the active one).
  if (frame_.ActiveSheet() != this) frame_.ActivateSheet(this);
  SyncFontCombos();
  SyncFaceButtons();
  SyncAlignButtons();
  SyncZoomCombo();
  SyncProtectionMenu();
  if (ImageButton* poly = frame_.Image(QStringLiteral("imgEditPoly"))) poly->SetUpperShown(ss_->PolyEditMode() != 1);
}

void SheetWindow::SelChange() {
  SyncFontCombos();
  SyncFaceButtons();
  SyncAlignButtons();
  ProgramState& s = Program();
  // The selection just made becomes the painter's target, but nothing is pasted yet: MouseUp does
  // that when the button is let go, on the selection as it stands then. States 0 and 2 stay as
  // they are.
  if (s.painterState == 1) {
    s.painterState = 2;
    if (SheetControl* active = frame_.ActiveBook()) active->setFocus();
  }
}

void SheetWindow::MouseUp(int button, int32_t x, int32_t y) {
  // Each button but 1 shows the cell information and does not paste, even while the painter waits
  // in state 2.
  if (button != 1) {
    const QString text = CellInformation(x, y);
    qbx::shell::Prompt().Message(text, qbx::shell::MessageButtons::Ok, qbx::shell::MessageIcon::None,
                                 QString::fromLatin1(kSheetProgramTitle));
    ss_->setFocus();
  } else if (Program().painterState == 2) {
    PastePainterFormats();
  }
}

QString SheetWindow::CellInformation(int32_t xTwips, int32_t yTwips) {
  int32_t row = 0, col = 0;
  ss_->TwipsToRC(xTwips, yTwips, row, col);
  // The book calls below take no position, so the clicked cell has to become the active one first.
  // A row or column below 1 is no cell; the text then describes the cell that was active before.
  if (row >= 1 && col >= 1) ss_->SetActiveCell(row, col);
  const spreadsheet::Book& b = ss_->book();
  std::string rule, message;
  b.GetValidationRule(rule, message);
  bool locked = false, hidden = false;
  b.GetProtection(locked, hidden);
  QString text;
  text += QStringLiteral("Cell: ") + QString::fromStdString(b.Selection()) + QLatin1Char('\n');
  text += QStringLiteral("Value: ") + SignedNumber(b.Number()) + QLatin1Char('\n');
  text += QStringLiteral("Format: ") + QString::fromStdString(b.NumberFormat()) + QLatin1Char('\n');
  text += QStringLiteral("Formula: ") + QString::fromStdString(b.Formula()) + QLatin1Char('\n');
  text += QStringLiteral("Validation Rule: ") + QString::fromStdString(rule) + QLatin1Char('\n');
  text += QStringLiteral("Validation Msg: ") + QString::fromStdString(message) + QLatin1Char('\n');
  text += QStringLiteral("Protection: ") + (locked ? QStringLiteral("Locked") : QStringLiteral("Unlocked")) +
          QLatin1Char('\n');
  return text;
}

void SheetWindow::PastePainterFormats() {
  ProgramState& s = Program();
  // Selection events are off while the formats are painted. They come back on before
  // SelectionMoved, so the frame's controls can follow the new formats, and by then painterState
  // is 0 again.
  ss_->SetDoSelChange(false);
  ss_->SetMousePointer(0);
  spreadsheet::Book& b = ss_->book();
  // These ranges take start row, start column, end row, end column, whereas PainterSource lists
  // both rows before both columns, so its fields are passed one by one.
  const spreadsheet::Range target{b.SelStartRow(), b.SelStartCol(), b.SelEndRow(), b.SelEndCol()};
  const spreadsheet::Range source{s.painterSource.startRow, s.painterSource.startCol, s.painterSource.endRow,
                            s.painterSource.endCol};
  const int rc = spreadsheet::PaintFormats(b, source, target);
  ss_->BookChanged(rc);
  s.painterState = 0;
  ss_->SetDoSelChange(true);
  ss_->SelectionMoved();
  // The error is shown last, once the painter is idle and events are on again, so a failed paste
  // leaves neither in a halfway state while the message box waits.
  if (rc != 0) MainFrame::ShowControlError(ss_->ErrorText(rc));
}

}  // namespace qbx::spreadsheet::ui
