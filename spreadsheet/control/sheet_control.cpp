// SheetControl: members, files, clipboard and the children around the grid.
#include "spreadsheet/control/sheet_control.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>

#include "spreadsheet/control/grid_view.h"
#include "spreadsheet/core/sheet_data.h"

namespace qbx::spreadsheet::control {

const char* SheetControl::kMimeType = "application/x-quillbex-sheet-range";

namespace {
// 1440 twips to the inch at 96 pixels to the inch.
constexpr int kTwipsPerPixel = 15;
}

SheetControl::SheetControl(QWidget* parent) : QWidget(parent), book_(std::make_unique<Book>()) {
  setFocusPolicy(Qt::StrongFocus);
  editBar_ = new QWidget(this);
  editBar_->setObjectName("editBar");
  auto* bar = new QHBoxLayout(editBar_);
  bar->setContentsMargins(2, 2, 2, 2);
  refLabel_ = new QLabel(editBar_);
  refLabel_->setObjectName("cellReference");
  refLabel_->setMinimumWidth(60);
  entry_ = new QLineEdit(editBar_);
  entry_->setObjectName("entry");
  bar->addWidget(refLabel_);
  bar->addWidget(entry_, 1);
  connect(entry_, &QLineEdit::returnPressed, this, [this] {
    // A refused entry leaves the focus in the line, so that the text can be corrected there.
    if (EntryStored(CommitEntry(entry_->text()))) grid_->setFocus();
  });
  grid_ = new GridView(*this);
  grid_->setObjectName("grid");
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  vbar_ = new QScrollBar(Qt::Vertical, this);
  hbar_->setRange(1, kMaxCol);
  vbar_->setRange(1, kMaxRow);
  // Connected after the ranges are set: setRange() moves the value from 0 to 1, and that change
  // must not arrive as a scroll.
  connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) { SetLeftCol(v); });
  connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) { SetTopRow(v); });
  tabs_ = new QTabBar(this);
  tabs_->setObjectName("sheetTabs");
  tabs_->setShape(QTabBar::RoundedSouth);
  connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
    // Tabs count from 0 and sheets from 1. The comparison ignores a tab that already stands for
    // the current sheet, and -1 means no tab is current.
    if (i >= 0 && i + 1 != book_->Sheet()) SetSheet(i + 1);
  });
  // Focus given to the control goes on to the grid, which handles the keys.
  setFocusProxy(grid_);
  // Last, because the layout uses all the children made above.
  ViewChanged();
}

SheetControl::~SheetControl() = default;

void SheetControl::InitializeControl() {
  ViewChanged();
}

void SheetControl::SetShowTabs(bool on) {
  showTabs_ = on;
  LayoutChildren();
}

// Takes ownership and destroys the old book, so references into it are invalid afterwards. The
// object selection belonged to the old book and is dropped with it.
void SheetControl::ReplaceBook(std::unique_ptr<Book> b) {
  book_ = std::move(b);
  selectedObjects_.clear();
  // The view as it was saved, so the active cell shows where it was. (No
  // scrolling here: before the window has its size every cell counts as off
  // the view.)
  const SheetData& s = book_->Data(book_->Sheet() - 1);
  topRow_ = s.topRow;
  leftCol_ = s.leftCol;
  ViewChanged();
}

void SheetControl::Read(const QString& path, int16_t& type) {
  files::FileType t;
  std::unique_ptr<Book> b = files::ReadFile(path.toStdString(), t);  // throws: nothing changes
  ReplaceBook(std::move(b));
  // A workbook file says whether its tabs show; a text file has one sheet.
  if (t == files::FileType::Workbook) SetShowTabs(book_->View().showSheetTabs);
  type = static_cast<int16_t>(t);
}

void SheetControl::Write(const QString& path, int16_t type) {
  files::FileType t;
  // The code is checked first, so an unknown type throws before the book or a file is touched.
  if (!files::FileTypeFromCode(type, t)) throw files::FileError("Unknown file type " + std::to_string(type) + ".");
  SheetData& shown = book_->Data(book_->Sheet() - 1);  // the view goes with the workbook
  shown.topRow = topRow_;
  shown.leftCol = leftCol_;
  files::WriteFile(*book_, path.toStdString(), t);
}

void SheetControl::SetModified(bool m) {
  bool was = book_->Modified();
  book_->SetModified(m);
  // Emitted just when the flag really changes, unlike AfterChange(), which emits after each edit.
  if (was != m) emit ModifiedChanged();
}

int SheetControl::SetViewScale(int percent) {
  int rc = book_->SetViewScale(percent);
  // The code is kept on success too, so a good scale clears an earlier error. SetTopRow() and
  // SetLeftCol() set it just on failure.
  lastCode_ = rc;
  if (rc == kOk) ViewChanged();
  return rc;
}

int SheetControl::SetTopRow(int row) {
  if (row < 1 || row > kMaxRow) return lastCode_ = kBadArgument;
  // An unchanged row costs no repaint. Scroll bar moves come in here as well, and
  // UpdateScrollBars() blocks the bars' signals, so they do not call back.
  if (row == topRow_) return kOk;
  topRow_ = row;
  UpdateScrollBars();
  grid_->update();
  return kOk;
}

int SheetControl::SetLeftCol(int col) {
  if (col < 1 || col > kMaxCol) return lastCode_ = kBadArgument;
  if (col == leftCol_) return kOk;
  leftCol_ = col;
  UpdateScrollBars();
  grid_->update();
  return kOk;
}

// The point is in twips from the control's top left corner, not the grid's. As with CellAt(), the
// result may be 0 over a heading or -1 beyond the last cell.
void SheetControl::TwipsToRC(int32_t x, int32_t y, int32_t& row, int32_t& col) const {
  QPoint p = grid_->mapFrom(this, QPoint(x / kTwipsPerPixel, y / kTwipsPerPixel));
  int r, c;
  grid_->CellAt(p, r, c);
  row = r;
  col = c;
}

int SheetControl::RangeToTwips(int r1, int c1, int r2, int c2, int32_t& x, int32_t& y, int32_t& w, int32_t& h) const {
  // A bad range returns 0 and leaves the outputs untouched. A good one fills them even when the
  // range is out of view, and then returns 0 as well.
  if (r1 < 1 || c1 < 1 || r2 > kMaxRow || c2 > kMaxCol || r1 > r2 || c1 > c2) return 0;
  int left = grid_->ColX(c1), top = grid_->RowY(r1);
  int right = grid_->ColX(c2) + grid_->ColPixels(c2), bottom = grid_->RowY(r2) + grid_->RowPixels(r2);
  // Adds the grid's place in the control, for example the height of the edit bar above it.
  QPoint origin = grid_->mapTo(this, QPoint(0, 0));
  x = (left + origin.x()) * kTwipsPerPixel;
  y = (top + origin.y()) * kTwipsPerPixel;
  w = (right - left) * kTwipsPerPixel;
  h = (bottom - top) * kTwipsPerPixel;
  // The whole range has to be in view; one cut off by a heading or an edge does not count.
  bool inView = r1 >= topRow_ && c1 >= leftCol_ && left >= grid_->HeaderWidth() && top >= grid_->HeaderHeight() &&
                right <= grid_->width() && bottom <= grid_->height();
  return inView ? 1 : 0;
}

int SheetControl::SetMousePointer(int pointer) {
  if (pointer != 0 && pointer != 13) return lastCode_ = kBadArgument;
  mousePointer_ = pointer;
  if (pointer == 13) grid_->setCursor(QCursor(Qt::PointingHandCursor));
  else grid_->setCursor(QCursor(Qt::ArrowCursor));
  return kOk;
}

void SheetControl::ViewChanged() {
  LayoutChildren();
  UpdateTabs();
  UpdateEditBar();
  grid_->update();
}

// Hands out the space from the outside in: the edit bar on top, tabs and horizontal bar in one
// strip at the bottom, the vertical bar at the right, and the rest to the grid.
void SheetControl::LayoutChildren() {
  const ViewSettings& v = book_->View();
  int w = width(), h = height();
  int top = 0;
  editBar_->setVisible(v.showEditBar);
  if (v.showEditBar) {
    int eh = editBar_->sizeHint().height();
    editBar_->setGeometry(0, 0, w, eh);
    top = eh;
  }
  int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Setting 1 shows the bar, 2 shows it when needed: when the view is scrolled or the data reach
  // the edge. With 10 visible columns and the view at column 1, data up to column 9 need no bar,
  // up to column 10 they do.
  bool hOn = v.showHScrollBar == 1 || (v.showHScrollBar == 2 && (leftCol_ > 1 || book_->LastCol() >= grid_->VisibleCols()));
  bool vOn = v.showVScrollBar == 1 || (v.showVScrollBar == 2 && (topRow_ > 1 || book_->LastRow() >= grid_->VisibleRows()));
  int bottom = h;
  int tabsH = showTabs_ ? tabs_->sizeHint().height() : 0;
  tabs_->setVisible(showTabs_);
  // The strip is as high as the taller of the two: a bar of 17 and tabs of 24 take 24.
  if (hOn || showTabs_) bottom -= std::max(hOn ? sb : 0, tabsH);
  int right = vOn ? w - sb : w;
  if (showTabs_) tabs_->setGeometry(0, bottom, std::max(0, right / 2), tabsH);
  hbar_->setVisible(hOn);
  // The bar gets what the tabs leave, so no pixel is lost on an odd width: of 801, the tabs take
  // 400 and the bar 401.
  if (hOn) hbar_->setGeometry(showTabs_ ? right / 2 : 0, bottom, showTabs_ ? right - right / 2 : right, sb);
  vbar_->setVisible(vOn);
  if (vOn) vbar_->setGeometry(right, top, sb, bottom - top);
  grid_->setGeometry(0, top, right, std::max(0, bottom - top));
  // After the grid has its new size, since the page steps are its visible rows and columns.
  UpdateScrollBars();
}

void SheetControl::resizeEvent(QResizeEvent*) { LayoutChildren(); }

void SheetControl::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  emit GotFocus();
}

void SheetControl::UpdateScrollBars() {
  // Blocked, so that setting the values does not come back as a scroll through SetLeftCol() and
  // SetTopRow().
  QSignalBlocker a(hbar_), b(vbar_);
  hbar_->setValue(leftCol_);
  vbar_->setValue(topRow_);
  hbar_->setPageStep(std::max(1, grid_->VisibleCols()));
  vbar_->setPageStep(std::max(1, grid_->VisibleRows()));
}

void SheetControl::UpdateTabs() {
  // Adding or removing tabs can change the current one, which would switch the sheet through the
  // connection made in the constructor.
  QSignalBlocker block(tabs_);
  while (tabs_->count() > book_->NumSheets()) tabs_->removeTab(tabs_->count() - 1);
  for (int i = 0; i < book_->NumSheets(); ++i) {
    QString name = QString::fromStdString(book_->SheetName(i + 1));
    if (i < tabs_->count()) tabs_->setTabText(i, name);
    else tabs_->addTab(name);
  }
  tabs_->setCurrentIndex(book_->Sheet() - 1);
}

// Shows the active cell in a form that can be typed back in. A negative type marks a formula,
// whose text is held without its equals sign.
void SheetControl::UpdateEditBar() {
  int r = book_->Row(), c = book_->Col();
  refLabel_->setText(QString::fromStdString(CellName(r, c)));
  QString text;
  std::string f = book_->FormulaRC(r, c);
  const CellFormat& fmt = book_->FormatRC(r, c);
  // On a protected sheet a cell with the hidden format shows nothing here, neither formula nor
  // value.
  if (book_->ActiveSheetProtected() && fmt.hidden) text.clear();
  else if (book_->TypeRC(r, c) < 0) text = "=" + QString::fromStdString(f);
  else {
    const Value& v = book_->ValueRC(r, c);
    if (v.IsNumber()) text = QString::fromStdString(FormulaNumberText(v.number));  // 100000, not 1e+05
    else if (v.IsText()) text = QString::fromStdString(v.text);
    else if (v.IsLogical()) text = v.number != 0 ? "TRUE" : "FALSE";
    else if (v.IsError()) text = QString::fromStdString(std::string(spreadsheet::ErrorText(v.error)));
  }
  // While the user is typing in the line, its text is not overwritten.
  if (!entry_->hasFocus()) entry_->setText(text);
  // Where formulas are not allowed, an existing one can be seen but not changed here.
  entry_->setReadOnly(!book_->View().allowFormulas && book_->TypeRC(r, c) < 0);
}

void SheetControl::SelectionChanged() {
  UpdateEditBar();
  grid_->update();
  // The flag silences just the signal; the edit bar and grid follow the selection either way.
  if (doSelChange_) emit SelChange();
}

// Scrolls as little as needed and does not repaint: the callers do that through
// SelectionChanged(). One row and column fewer than the grid reports are counted. With top row 1
// and 21 visible rows, 20 count, so row 25 moves the top to 6 and becomes the last of rows 6 to
// 25.
void SheetControl::EnsureVisible(int row, int col) {
  int rows = std::max(1, grid_->VisibleRows() - 1), cols = std::max(1, grid_->VisibleCols() - 1);
  int top = topRow_, left = leftCol_;
  if (row < top) top = row;
  else if (row >= top + rows) top = std::max(1, row - rows + 1);
  if (col < left) left = col;
  else if (col >= left + cols) left = std::max(1, col - cols + 1);
  if (top != topRow_ || left != leftCol_) {
    topRow_ = top;
    leftCol_ = left;
    UpdateScrollBars();
  }
}

int SheetControl::SetActiveCell(int row, int col) {
  int rc = book_->SetActiveCell(row, col);
  if (rc != kOk) return lastCode_ = rc;
  EnsureVisible(row, col);
  SelectionChanged();
  return kOk;
}

// Unlike SetActiveCell(), this does not scroll to the selection.
int SheetControl::SetSelection(int r1, int c1, int r2, int c2) {
  int rc = book_->SetSelection(r1, c1, r2, c2);
  if (rc != kOk) return lastCode_ = rc;
  SelectionChanged();
  return kOk;
}

int SheetControl::SetSheet(int sheet) {
  // Closed before the switch, because the text being typed belongs to a cell of the old sheet. It
  // is not stored.
  if (grid_->Editing()) CancelEditing();
  int rc = book_->SetSheet(sheet);
  if (rc != kOk) return lastCode_ = rc;
  selectedObjects_.clear();
  // The view starts at the top left and moves on just if the active cell would be out of it.
  topRow_ = leftCol_ = 1;
  EnsureVisible(book_->Row(), book_->Col());
  UpdateTabs();
  SelectionChanged();
  return kOk;
}

// The common end of every edit here. The layout is done again because an edit can move the last
// used row or column, on which the scroll bars shown when needed depend.
void SheetControl::AfterChange(int code) {
  lastCode_ = code;
  if (!book_->Modified() && code == kOk) book_->SetModified(true);
  emit ModifiedChanged();
  UpdateEditBar();
  LayoutChildren();
  grid_->update();
}

// Stores typed text in the active cell. On refusal it emits EntryRefused and returns before the
// book is marked as changed. A circular reference is stored and still returned as that code, so
// callers must test with EntryStored() and not against kOk.
int SheetControl::CommitEntry(const QString& text) {
  int r = book_->Row(), c = book_->Col();
  std::string t = text.toStdString();
  if (!book_->View().allowFormulas && !t.empty() && t[0] == '=') {
    lastCode_ = kBadFormula;
    emit EntryRefused(kBadFormula, "Formulas cannot be entered in this sheet.");
    return kBadFormula;
  }
  // Has to be read before the entry replaces the cell's content.
  const bool replacesFormula = book_->TypeRC(r, c) < 0;
  int rc = book_->SetEntryRC(r, c, t);
  if (!EntryStored(rc)) {
    lastCode_ = rc;
    emit EntryRefused(rc, MessageOf(rc));
    return rc;
  }
  // The message is fetched right after the entry, while the book's last error is still the one of
  // this code.
  const QString circle = rc == kCircularReference ? MessageOf(rc) : QString();
  book_->SetModified(true);
  // The entry was stored, so the last code becomes kOk even for a circular reference.
  AfterChange(kOk);
  if (rc == kCircularReference) {
    // Its cells hold 0. Told once; later entries say nothing while it stands.
    if (!circleTold_) {
      circleTold_ = true;
      emit CircularEntry(circle);
    }
  } else if (replacesFormula) {
    circleTold_ = false;  // a circle can only be broken where a formula stood
  }
  return rc;
}

bool SheetControl::EntryStored(int code) { return code == kOk || code == kCircularReference; }

bool SheetControl::IsEditing() const { return grid_->Editing(); }

void SheetControl::StartEditing(const QString& initial, bool replace) { grid_->StartEditor(initial, replace); }

// Ends without CommitEntry(), so the cell keeps its content.
void SheetControl::CancelEditing() {
  grid_->EndEditor();
  UpdateEditBar();
}

QString SheetControl::MessageOf(int code) const {
  // The reason of the last failure (a validation rule's own message) when
  // there is one and it is the reason of this code, not of an earlier failure.
  if (book_->LastErrorCode() == code && !book_->LastErrorDetail().empty())
    return QString::fromStdString(book_->LastErrorDetail());
  return QString::fromStdString(book_->ErrorNumberToText(code));
}

// Gives the general text of the last code, not the detailed reason that MessageOf() prefers.
QString SheetControl::LastErrorText() const { return QString::fromStdString(book_->ErrorNumberToText(lastCode_)); }

int SheetControl::EditCopy() {
  int rc = book_->EditCopy();
  if (rc != kOk) return lastCode_ = rc;
  auto* mime = new QMimeData;
  // The serial makes an older copy of this control no longer match. In the mark below, the address
  // tells controls of one process apart and the process number tells processes apart.
  ++clipSerial_;
  // Our own type names this control's copy; its cells (values, formulas and
  // formats) are pasted from the book's clip.
  QByteArray id = QByteArray::number(reinterpret_cast<quintptr>(this)) + ":" + QByteArray::number(clipSerial_) + ":" +
                  QByteArray::number(QCoreApplication::applicationPid());
  mime->setData(kMimeType, id);
  // Plain text for other programs, and for other sheet controls, whose mark differs.
  mime->setText(QString::fromStdString(book_->ClipText()));
  // The clipboard takes ownership of the data, so it is not deleted here.
  QApplication::clipboard()->setMimeData(mime);
  return kOk;
}

int SheetControl::EditCut() {
  // Copied first, so a failed copy leaves the cells as they are.
  int rc = EditCopy();
  if (rc != kOk) return rc;
  rc = book_->EditCut();
  if (rc != kOk) return lastCode_ = rc;
  AfterChange(kOk);
  return kOk;
}

int SheetControl::EditPaste() {
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  int rc;
  // Must be built exactly as in EditCopy(), since the two are compared byte for byte.
  QByteArray id = QByteArray::number(reinterpret_cast<quintptr>(this)) + ":" + QByteArray::number(clipSerial_) + ":" +
                  QByteArray::number(QCoreApplication::applicationPid());
  // A matching mark means that nothing has replaced this control's latest copy, so the book's own
  // clip with formulas and formats is pasted. Otherwise the clipboard's text is used, and without
  // any text the paste fails with kBadPasteData.
  if (mime && mime->hasFormat(kMimeType) && mime->data(kMimeType) == id && book_->HasClip()) {
    rc = book_->EditPaste();
  } else if (mime && mime->hasText() && !mime->text().isEmpty()) {
    rc = book_->PasteText(mime->text().toStdString());
  } else {
    rc = kBadPasteData;
  }
  if (rc != kOk) return lastCode_ = rc;
  AfterChange(kOk);
  return kOk;
}

}  // namespace qbx::spreadsheet::control
