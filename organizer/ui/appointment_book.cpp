/*
 * Shows one day of appointments as a grid of time rows, with boxes that edit the current row, and
 * creates, moves or deletes appointments by drag and drop. A day is read from the table into
 * book_, changed there, and written back by LeaveDay before another day, a report or closing. Box
 * edits travel separately: CarryBoxes checks them and puts them into book_, and a refusal stops
 * the step that asked for it. The busy_ flag keeps OnRowChanged quiet while code moves the current
 * cell, and boxesRow_ names the row that the boxes belong to.
 */
#include "organizer/ui/appointment_book.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include "shell/core/command_registry.h"
#include "platform/dbf/dbf_error.h"
#include "platform/dbf/ui/data_messages.h"
#include "platform/dbf/ui/table_text.h"
#include "platform/format/dates.h"
#include "organizer/core/organizer_values.h"
#include "organizer/ui/appt_pictures.h"
#include "organizer/ui/calendar_picker.h"
#include "organizer/ui/print_appt_dialog.h"
#include "platform/paths/program_folder.h"
#include "shell/ui/prompter.h"
#include "shell/ui/line_breaks.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/dialog_owner.h"
#include "shell/ui/results_form.h"
#include "shell/ui/twips.h"
#include "shell/ui/window_placement.h"

namespace qbx::organizer {

namespace {

constexpr const char* kExitHook = "appointments";
// Byte limit of the stored notes, which hold the type, a colon, a blank and the text together: a
// 4-byte type uses 6 of the 254 bytes and leaves 248 for the text. The limit below counts
// characters of the text alone, so it does not replace the size check in CarryBoxes.
constexpr int kNotesWidth = 254;
constexpr int kTextLimit = 255;
const QColor kGrey(0xC0, 0xC0, 0xC0);
const QColor kCyan(0x00, 0xFF, 0xFF);

// A QPointer turns null when the window is destroyed, so Open and Current see a deleted book as
// absent.
QPointer<AppointmentBook> g_book;
std::function<bool(QWidget*)> g_pickerRunner;
std::function<bool()> g_printRunner;
std::function<void(const std::string&)> g_reportViewer;
std::function<void(QDrag*)> g_dragRunner;

// The date part is filler, because FormatDate takes a whole date and time; pass a pattern that
// shows just the time.
QString TimeText(const format::TimeOfDay& t, const char* pattern) {
  return QString::fromStdString(
      format::FormatDate({1899, 12, 30, t.hour, t.minute, t.second}, pattern));
}

int32_t DayNumberOf(const format::DateTime& day) {
  return format::DayNumber(day.year, day.month, day.day).value_or(0);
}

void SetBackground(QWidget* w, const QColor& color) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, color);
  p.setColor(QPalette::Base, color);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

}  // namespace

PictureLabel::PictureLabel(const QString& key, const char* name, QWidget* parent)
    : QLabel(parent) {
  setObjectName(name);
  setAlignment(Qt::AlignCenter);
  SetPicture(key);
}

void PictureLabel::SetPicture(const QString& key) {
  key_ = key;
  setPixmap(ApptPicture(key, shell::TwipsToPixelsX(480, this)));
}

void PictureLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (rect().contains(event->position().toPoint())) emit Clicked();
}

// An overlay on the grid's viewport that lets mouse events through to the rows underneath. It
// starts hidden, and ShowAt with a null rectangle hides it again.
RowHighlight::RowHighlight(QWidget* viewport) : QWidget(viewport) {
  setObjectName("RowHighlight");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void RowHighlight::ShowAt(const QRect& rect) {
  if (rect == rect_) return;
  rect_ = rect;
  if (rect_.isNull()) {
    hide();
    return;
  }
  setGeometry(rect_);
  show();
  raise();
  update();
}

void RowHighlight::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // XOR with white inverts what is already painted below: the grid's FF FF 80 turns into 00 00 7F,
  // and black text turns white.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.fillRect(rect(), Qt::white);
}

AppointmentBook::AppointmentBook(QWidget* parent) : QWidget(parent, Qt::Window), table_(paths::ProgramFolder()) {
  // The load step: the day's times, the grid, then today's appointments.
  auto& values = Organizer();
  // These values are shared through Organizer(), so building a book resets them. The dereferences
  // rely on the literals being times that ParseTime accepts.
  values.dayStartTime = *format::ParseTime("7:00am");
  values.dayEndTime = *format::ParseTime("5:30pm");
  values.slotLength = *format::ParseTime("0:30");
  BuildWindow();
  // pickedDate is the latest choice of a day, shownDay_ is the day held in the grid. They are kept
  // apart so that ChooseDay can still save the old day after a new one is picked.
  values.pickedDate = format::Today();
  shownDay_ = *values.pickedDate;
  SetCaptionForDay();
  LoadDayAppointments(shownDay_);
  // The end of the program waits for the book: it stays when it cannot
  // leave its day (a refused edit, a failed write).
  shell::SetExitHook(kExitHook, [this] { return close(); });
  tablesReplaced_ = shell::OnTablesReplaced([this] { ReloadReplacedTable(); });
}

AppointmentBook::~AppointmentBook() { shell::SetExitHook(kExitHook, {}); }

void AppointmentBook::BuildWindow() {
  setObjectName("ApptForm");
  setWindowTitle("Appointments");
  // A dialog-type window, so that the window system keeps it above its owner.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  shell::ApplyToolDialogLook(this);
  setAcceptDrops(false);

  list_ = new QTableWidget(kDayRows, 2, this);
  list_->setObjectName("ApptList");
  list_->horizontalHeader()->hide();
  list_->verticalHeader()->hide();
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setWordWrap(false);
  QPalette lp = list_->palette();
  lp.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0x80));
  list_->setPalette(lp);
  const QFontMetrics fm(font());
  const int rowHeight = fm.height() + 2;
  // Lowered first, so that the style's own minimum section size cannot make the rows taller than
  // rowHeight, on which the height of the list is based.
  list_->verticalHeader()->setMinimumSectionSize(1);
  list_->verticalHeader()->setDefaultSectionSize(rowHeight);
  const int width = shell::TwipsToPixelsX(4275, this);
  const int frame = 2 * list_->frameWidth();
  list_->setGeometry(shell::TwipsToPixelsX(120, this), shell::TwipsToPixelsY(120, this), width,
                     rowHeight * kDayRows + frame);
  // As wide as "XX:XX XX", and never narrower than the labels in this font.
  int col0 = fm.horizontalAdvance("XX:XX XX");
  for (int i = 0; i < kDayRows; ++i)
    col0 = std::max(col0, fm.horizontalAdvance(QString::fromStdString(RowLabel(i))));
  col0 += 2 * list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 8;
  list_->setColumnWidth(0, col0);
  list_->setColumnWidth(1, width - frame - col0);
  busy_ = true;
  for (int i = 0; i < kDayRows; ++i) {
    auto* label = new QTableWidgetItem(QString::fromStdString(RowLabel(i)));
    label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    label->setBackground(kGrey);
    list_->setItem(i, 0, label);
    auto* cell = new QTableWidgetItem();
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    list_->setItem(i, 1, cell);
  }
  busy_ = false;
  // Done before the signal is connected, because OnRowChanged reads boxes that are not created
  // until further down. It also gives ShowCurrentAppointment a row to work on.
  list_->setCurrentCell(0, 0);
  connect(list_, &QTableWidget::currentCellChanged, this, [this] { OnRowChanged(); });
  list_->viewport()->setAcceptDrops(true);
  list_->viewport()->installEventFilter(this);
  highlight_ = new RowHighlight(list_->viewport());

  auto* editPanel = new QFrame(this);
  editPanel->setObjectName("Panel3D1");
  editPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  shell::PlaceTwips(editPanel, 4500, 2280, 2772, 2652);
  auto* typeLabel = new QLabel("Appointment type:", editPanel);
  typeLabel->setObjectName("Label1");
  typeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  shell::PlaceTwips(typeLabel, 0, 480, 1460, 285);
  type_ = new QLineEdit(editPanel);
  type_->setObjectName("ApptType");
  shell::PlaceTwips(type_, 1500, 480, 1155, 285);
  QPalette tp = type_->palette();
  tp.setColor(QPalette::Base, kGrey);
  tp.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
  type_->setPalette(tp);
  type_->setAcceptDrops(true);
  type_->installEventFilter(this);
  auto* timeLabel = new QLabel("When:", editPanel);
  timeLabel->setObjectName("Label2");
  timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  shell::PlaceTwips(timeLabel, 0, 840, 1460, 315);
  QFont labelFont = font();
  labelFont.setBold(false);
  labelFont.setPointSizeF(7.5);
  typeLabel->setFont(labelFont);
  timeLabel->setFont(labelFont);
  time_ = new QLineEdit(editPanel);
  time_->setObjectName("Appttime");
  shell::PlaceTwips(time_, 1500, 840, 1155, 315);
  SetBackground(time_, kGrey);
  time_->installEventFilter(this);
  text_ = new QPlainTextEdit(editPanel);
  text_->setObjectName("ApptText");
  shell::PlaceTwips(text_, 120, 1260, 2535, 1275);
  text_->installEventFilter(this);
  // Cuts the text back to 255 characters and puts the caret where it was, or at 255 if it was
  // beyond: after a paste that ends at 300 it lands on 255. setPlainText raises this signal again,
  // but the shortened text then returns at the size test.
  connect(text_, &QPlainTextEdit::textChanged, this, [this] {
    const QString t = text_->toPlainText();
    if (t.size() <= kTextLimit) return;
    shell::Prompt().Beep();
    QTextCursor c = text_->textCursor();
    const int pos = std::min(c.position(), kTextLimit);
    text_->setPlainText(t.left(kTextLimit));
    c = text_->textCursor();
    c.setPosition(pos);
    text_->setTextCursor(c);
  });
  save_ = shell::DefaultButton(editPanel, "Save", "SaveButton");
  shell::PlaceTwips(save_, 1500, 100, 1155, 315);
  connect(save_, &QPushButton::clicked, this, &AppointmentBook::OnSaveClicked);

  auto* panel2 = new QGroupBox("Appointment Types", this);
  panel2->setObjectName("Panel3D2");
  shell::PlaceTwips(panel2, 4500, 240, 1632, 1752);
  QFont captionFont = font();
  captionFont.setBold(false);
  captionFont.setPointSizeF(7.5);
  panel2->setFont(captionFont);
  // Positions in twips inside the group box. With frames 672 wide, 120 + 672 = 792 leaves a gap of
  // 48 before the column at 840, and the rows at 300 and 1020 leave the same. The index of a place
  // is also the index into kTypes and the payload of a type drag.
  const int places[4][2] = {{120, 300}, {120, 1020}, {840, 300}, {840, 1020}};
  for (int i = 0; i < 4; ++i) {
    auto* frame = new QFrame(panel2);
    frame->setObjectName(QString("KindFrame%1").arg(i));
    frame->setProperty("tag", kTypes[i]);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setToolTip(kTypes[i]);
    SetBackground(frame, kGrey);
    shell::PlaceTwips(frame, places[i][0], places[i][1], 672, 672);
    auto* pict = new PictureLabel(kTypes[i], "", frame);
    // The name is part of the behaviour: eventFilter compares it to start a drag, and HandleDrag
    // tests the prefix "Kind" that the frames share.
    pict->setObjectName(QString("KindPict%1").arg(i));
    shell::PlaceTwips(pict, 96, 96, 480, 480);
    kindFrames_[i] = frame;
    for (QWidget* w : {static_cast<QWidget*>(frame), static_cast<QWidget*>(pict)}) {
      w->setAcceptDrops(true);
      w->installEventFilter(this);
    }
  }

  auto* calendarPicture = new PictureLabel("Calendar", "Image3", this);
  calendarPicture->setToolTip("Choose a day");
  shell::PlaceTwips(calendarPicture, 6840, 360, 480, 480);
  connect(calendarPicture, &PictureLabel::Clicked, this, &AppointmentBook::ChooseDay);
  auto* printPicture = new PictureLabel("Print", "Image4", this);
  printPicture->setToolTip("Print appointments");
  shell::PlaceTwips(printPicture, 6240, 1320, 480, 480);
  connect(printPicture, &PictureLabel::Clicked, this, &AppointmentBook::PrintRange);
  auto* exitPicture = new PictureLabel("Exit", "Image2", this);
  exitPicture->setToolTip("Save and close");
  shell::PlaceTwips(exitPicture, 6840, 1320, 480, 480);
  connect(exitPicture, &PictureLabel::Clicked, this, &AppointmentBook::close);
  trash_ = new PictureLabel("TrashClosed", "TrashCan", this);
  trash_->setToolTip("Drop an appointment here to delete it");
  shell::PlaceTwips(trash_, 6240, 360, 480, 480);
  trash_->setAcceptDrops(true);
  trash_->installEventFilter(this);

  gridTimer_.setObjectName("GridTimer");
  // A press on an appointment becomes a drag after 100 ms; eventFilter stops the timer on an
  // earlier release, which leaves a plain click.
  gridTimer_.setSingleShot(true);
  gridTimer_.setInterval(100);
  connect(&gridTimer_, &QTimer::timeout, this, &AppointmentBook::GridTimerFired);

  shell::SetFixedSizeTwips(this, 7380, 5145);
}

void AppointmentBook::SetCaptionForDay() {
  setWindowTitle("Appointments For - " +
                 QString::fromStdString(format::FormatDate(shownDay_, "Long Date")));
}

// ---- the day in the grid ------------------------------------------------

void AppointmentBook::ShowRow(int row) {
  // A row shows its records joined; a line break shows as a blank.
  QString text = dbf::ui::FromTableBytes(book_.RowText(row));
  text = shell::WithLfLineBreaks(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
  // Only a row with several records gets a tooltip, with one record after another; otherwise the
  // empty list joins to an empty string and clears the old tip.
  QStringList tip;
  if (book_.Row(row).size() > 1)
    for (const DayEntry& e : book_.Row(row))
      tip << shell::WithLfLineBreaks(dbf::ui::FromTableBytes(e.notes));
  // The earlier value is restored instead of false, because callers such as FillAppointmentGrid
  // come here with busy_ already set and need it to stay set.
  const bool wasBusy = busy_;
  busy_ = true;
  list_->item(row, 1)->setText(text);
  list_->item(row, 1)->setToolTip(tip.join(QLatin1Char('\n')));
  busy_ = wasBusy;
}

void AppointmentBook::ClearAppointmentColumn() {
  book_ = DayBook();
  for (int i = 0; i < kDayRows; ++i) ShowRow(i);
}

void AppointmentBook::FillAppointmentGrid() {
  busy_ = true;
  for (int i = 0; i < kDayRows; ++i) {
    ShowRow(i);
    // Rows are taken in ascending order, so the last filled one ends up current: with rows 3 and 9
    // filled it is row 9. On an empty day the current row does not change.
    if (!book_.Empty(i)) list_->setCurrentCell(i, 1);
  }
  busy_ = false;
  // The boxes belong to the current row from the start.
  ShowCurrentAppointment();
}

void AppointmentBook::ShowTableError(const std::exception& error) {
  const auto* dbfError = dynamic_cast<const dbf::DbfError*>(&error);
  if (dbfError && dbfError->Kind() == dbf::ErrorKind::NotFound)
    shell::Prompt().Message("File \"APPT.DBF\" cannot be found, Please re-install QUILLBEX");
  else
    shell::Prompt().Message(QString::fromStdString(error.what()));
}

// If LoadDay throws, book_ is not assigned. ChooseDay therefore clears the column first, because
// otherwise the old day's rows would stay under the new caption. The boxes are refilled on both
// paths.
void AppointmentBook::LoadDayAppointments(const format::DateTime& day) {
  try {
    dbf::ui::WaitPointer wait;
    book_ = table_.LoadDay(DayNumberOf(day));
  } catch (const dbf::DbfError& e) {
    // The pointer is back to normal here; the grid keeps what it holds.
    table_.Close();
    ShowTableError(e);
    ShowCurrentAppointment();
    return;
  }
  FillAppointmentGrid();
}

// Writes book_ under the given day and returns false after showing an error, which the callers of
// LeaveDay take as a reason to stay. Rows in which SaveDay met notes from another copy come back
// in shared; they are reported but do not make the save fail.
bool AppointmentBook::SaveDayAppointments(const format::DateTime& day) {
  std::vector<SharedRow> shared;
  try {
    dbf::ui::WaitPointer wait;
    table_.SaveDay(DayNumberOf(day), book_, &shared);
  } catch (const dbf::DbfError& e) {
    table_.Close();
    ShowTableError(e);
    return false;
  }
  for (int i = 0; i < kDayRows; ++i) ShowRow(i);  // as written: no trailing blanks
  if (!shared.empty()) {
    // Both texts are in the table; the user hears of the other one once.
    QString text = QStringLiteral("Another copy of the program wrote into the same time of ") +
                   QString::fromStdString(format::FormatDate(day, "Long Date")) +
                   QStringLiteral(" while you worked on it. Its text was kept beside yours:");
    for (const SharedRow& row : shared)
      for (const std::string& notes : row.others)
        text += QStringLiteral("\n") + TimeText(RowTime(row.row), "Medium Time") +
                QStringLiteral("  ") + shell::WithLfLineBreaks(dbf::ui::FromTableBytes(notes));
    shell::Prompt().Message(text, shell::MessageButtons::Ok, shell::MessageIcon::Information);
  }
  return true;
}

// Fills the boxes from the first record of the current row, then remembers what they show as the
// state without edits. A row with no record, or whose notes SplitRow cannot divide, gets an empty
// type and text and midnight as its time.
void AppointmentBook::ShowCurrentAppointment() {
  const int row = list_->currentRow();
  if (row < 0) return;
  const bool wasBusy = busy_;
  busy_ = true;
  list_->setCurrentCell(row, 1);
  const auto& entries = book_.Row(row);
  const auto appt = entries.empty() ? std::nullopt : SplitRow(entries.front().notes);
  if (!appt) {
    text_->clear();
    time_->setText(TimeText({0, 0, 0}, "Medium Time"));
    type_->clear();
  } else {
    type_->setText(dbf::ui::FromTableBytes(appt->type));
    text_->setPlainText(shell::WithLfLineBreaks(dbf::ui::FromTableBytes(appt->text)));
    list_->setCurrentCell(row, 0);
    // A record shows its own time (09:10 stays 09:10 in its 09:00 row).
    const auto own = format::ParseTime(entries.front().time);
    time_->setText(TimeText(own ? *own : RowTime(row), "Medium Time"));
  }
  boxesRow_ = row;
  // Read back from the widgets rather than taken from the record, so that a change a box makes to
  // the text on loading does not count as an edit by the user.
  filledType_ = type_->text();
  filledTime_ = time_->text();
  filledText_ = text_->toPlainText();
  busy_ = wasBusy;
}

// Compares with the last fill, not with the table: typing a letter and deleting it again leaves
// nothing pending. With boxesRow_ negative the boxes belong to no row, so there is nothing to
// carry.
bool AppointmentBook::HasPendingEdits() const {
  return boxesRow_ >= 0 && (type_->text() != filledType_ || time_->text() != filledTime_ ||
                            text_->toPlainText() != filledText_);
}

// Handles a change of the current cell that was not made under busy_. Suppose the boxes of row 2
// have edits and row 5 is clicked: row 2 is made current again, CarryBoxes stores its boxes, then
// row 5 becomes current and fills them.
void AppointmentBook::OnRowChanged() {
  if (busy_) return;
  const int clicked = list_->currentRow();
  if (clicked != boxesRow_ && HasPendingEdits()) {
    // The boxes' edits go into their own row first.
    busy_ = true;
    list_->setCurrentCell(boxesRow_, 1);
    busy_ = false;
    if (!CarryBoxes()) {
      // Refused: the boxes' row stays current (also against the click
      // that is still selecting the other row).
      const int keep = boxesRow_;
      QTimer::singleShot(0, this, [this, keep] {
        busy_ = true;
        list_->setCurrentCell(keep, 1);
        busy_ = false;
      });
      return;
    }
    busy_ = true;
    list_->setCurrentCell(clicked, 1);
    busy_ = false;
  }
  busy_ = true;
  ShowCurrentAppointment();
  busy_ = false;
}

// Moves the current row of the list, so the caller must select the source row first. Returns
// false, with nothing changed, for a time that has no row, a time in the same row, or when no row
// is current.
bool AppointmentBook::MoveAppointment(const format::TimeOfDay& time) {
  const auto r = RowOfTime(time);
  const int current = list_->currentRow();
  if (!r || *r == current || current < 0) return false;
  const bool wasBusy = busy_;
  busy_ = true;
  book_.MoveRow(current, *r);
  ShowRow(current);
  ShowRow(*r);
  list_->setCurrentCell(*r, 1);
  ShowCurrentAppointment();
  busy_ = wasBusy;
  return true;
}

// Checks the boxes and stores them in book_; the table is not touched until the day is saved. Each
// refusal beeps or shows a message, puts the focus on a box and returns false, which stops the row
// change, grid drop, day change or close that wanted the edits carried.
bool AppointmentBook::CarryBoxes() {
  const int row = boxesRow_ >= 0 ? boxesRow_ : std::max(0, list_->currentRow());
  busy_ = true;
  list_->setCurrentCell(row, 1);
  busy_ = false;
  const auto& entries = book_.Row(row);
  // The boxes edit an existing appointment and do not create one; a new one starts with a type
  // dropped on the grid.
  if (entries.empty() || entries.front().notes.find(':') == std::string::npos) {
    shell::Prompt().Message("No appointment at current row");
    text_->setFocus();
    return false;
  }
  // The stored form is type, colon, blank, text, so a colon within the type would blur where the
  // text begins. The key filter stops one being typed, but pasted text still reaches this test.
  if (type_->text().contains(':')) {
    shell::Prompt().Beep();
    type_->setFocus();
    return false;
  }
  // A line break is stored as CR LF, two bytes of the field.
  const QString composed = type_->text() + ": " + shell::WithCrLfLineBreaks(text_->toPlainText());
  QString refused;
  const auto bytes = dbf::ui::ToTableBytes(composed, &refused);
  if (!bytes) {
    shell::Prompt().Message(dbf::ui::RefusedCharacterMessage(refused, "Notes"));
    text_->setFocus();
    return false;
  }
  // The size is tested after conversion, so a line break already counts as two. If each letter
  // takes one byte, type "Call" with 247 letters and one break gives 6 + 247 + 2 = 255 bytes and
  // is refused.
  if (bytes->size() > static_cast<size_t>(kNotesWidth)) {
    shell::Prompt().Message(QStringLiteral("Appointment text too long: at most %1 characters "
                                           "with the type (a line break counts as two)")
                                .arg(kNotesWidth));
    text_->setFocus();
    return false;
  }
  book_.SetNotes(row, *bytes);
  ShowRow(row);
  // Type and text are now in book_, so they stop counting as pending even when the time below is
  // refused; after that only the time can still differ from its filled value.
  filledType_ = type_->text();
  filledText_ = text_->toPlainText();
  const auto time = format::ParseTime(time_->text().toStdString());
  if (!time || !RowOfTime(*time)) {
    // The row keeps the type and text; the time stays to be mended.
    shell::Prompt().Message("Invalid time");
    time_->setFocus();
    return false;
  }
  filledTime_ = time_->text();
  MoveAppointment(*time);
  return true;
}

void AppointmentBook::OnSaveClicked() { CarryBoxes(); }

bool AppointmentBook::CarryPendingEdits() { return !HasPendingEdits() || CarryBoxes(); }

// The order matters: the boxes go into book_ before it is written, and when they are refused the
// table is left as it was.
bool AppointmentBook::LeaveDay() { return CarryPendingEdits() && SaveDayAppointments(shownDay_); }

void AppointmentBook::ReloadReplacedTable() {
  // A restore replaced the table under the book: what was not written is
  // gone with the old table, and the user is told so.
  if (HasPendingEdits() || book_.HasChanges())
    shell::Prompt().Message(
        "The appointment table was restored from its backup copy. The unsaved changes of " +
        QString::fromStdString(format::FormatDate(shownDay_, "Long Date")) +
        " were discarded.");
  table_.Close();
  // Cleared before the load, so that a failed read cannot leave rows of the old table in book_, to
  // be saved into the restored one later.
  ClearAppointmentColumn();
  LoadDayAppointments(shownDay_);
}

// ---- changing day, printing, closing ------------------------------------

void AppointmentBook::ChooseDay() {
  // The choice arrives in the shared pickedDate, so the old value is kept here and put back when
  // the day cannot be left.
  const auto oldDay = Organizer().pickedDate;
  const bool chosen = g_pickerRunner ? g_pickerRunner(this) : CalendarPicker::Run(this);
  if (!chosen || !Organizer().pickedDate) return;
  if (!LeaveDay()) {
    Organizer().pickedDate = oldDay;
    return;
  }
  shownDay_ = *Organizer().pickedDate;
  SetCaptionForDay();
  ClearAppointmentColumn();
  LoadDayAppointments(shownDay_);
}

void AppointmentBook::PrintRange() {
  const bool confirmed = g_printRunner ? g_printRunner() : PrintApptDialog::Run(this);
  const auto& values = Organizer();
  if (!confirmed || !values.printFromDate || !values.printToDate) return;
  // The report is read from the table, not from book_, so the shown day has to be written first or
  // its latest edits would be missing.
  if (!LeaveDay()) return;
  std::string report;
  try {
    dbf::ui::WaitPointer wait;
    report = table_.RangeReport(DayNumberOf(*values.printFromDate),
                                DayNumberOf(*values.printToDate));
  } catch (const dbf::DbfError& e) {
    table_.Close();
    ShowTableError(e);
    return;
  }
  LoadDayAppointments(shownDay_);
  if (g_reportViewer)
    g_reportViewer(report);
  else
    shell::ResultsForm::Show(dbf::ui::FromTableBytes(report), this);
}

void AppointmentBook::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    // A press that is still waiting for the timer must not start a drag while the window closes.
    gridTimer_.stop();
    if (!LeaveDay()) {
      // The message has been shown; the book stays with everything typed.
      event->ignore();
      return;
    }
    closed_ = true;
    shell::SetExitHook(kExitHook, {});
  }
  event->accept();
}

// ---- drag and drop ------------------------------------------------------

void AppointmentBook::StartDrag(QWidget* source, DragKind kind, const QByteArray& payload) {
  dragKind_ = kind;
  dragging_ = true;
  if (kind == kTypeDrag) {
    draggedIcon_ = payload.toInt();
    SetBackground(FrameOf(draggedIcon_), kCyan);
  }
  auto* drag = new QDrag(source);
  auto* mime = new QMimeData;
  // The payload is a decimal number as text: an index into kTypes for a type drag, a grid row for
  // a row drag. The MIME type tells the two apart at the drop.
  mime->setData(kind == kTypeDrag ? kTypeMime : kRowMime, payload);
  drag->setMimeData(mime);
  const int size = shell::TwipsToPixelsX(480, this);
  drag->setPixmap(kind == kTypeDrag ? ApptPicture(kTypes[draggedIcon_], size)
                                    : ApptPicture("Calendar", size / 2));
  // exec runs its own event loop and returns when the drag is over, so HandleDrag has already done
  // its work when EndDrag resets the looks.
  if (g_dragRunner)
    g_dragRunner(drag);
  else
    drag->exec(Qt::MoveAction);
  drag->deleteLater();
  EndDrag();
}

void AppointmentBook::EndDrag() {
  for (QWidget* frame : kindFrames_) SetBackground(frame, kGrey);
  RemoveRowHighlight();
  trash_->SetPicture("TrashClosed");
  if (dragKind_ == kRowDrag) list_->viewport()->update();
  dragging_ = false;
}

void AppointmentBook::RemoveRowHighlight() { highlight_->ShowAt(QRect()); }

int AppointmentBook::HighlightRowAt(int y) {
  const int r = list_->rowAt(y);
  if (r < 0) {
    RemoveRowHighlight();
    return -1;
  }
  highlight_->ShowAt(QRect(0, list_->rowViewportPosition(r), list_->viewport()->width(),
                           list_->rowHeight(r)));
  return r;
}

void AppointmentBook::GridTimerFired() {
  if (pressedRow_ < 0) return;
  // Edits that could not be carried keep their row: no other row is dragged.
  if (pressedRow_ != boxesRow_ && HasPendingEdits()) {
    pressedRow_ = -1;
    return;
  }
  busy_ = true;
  list_->setCurrentCell(pressedRow_, 1);
  busy_ = false;
  sourceRow_ = pressedRow_;
  pressedRow_ = -1;
  StartDrag(list_, kRowDrag, QByteArray::number(sourceRow_));
}

// Returning true swallows an event. A press on the grid is passed on, so the list still selects
// the row while the timer runs; a press on a type icon is swallowed and starts its drag at once.
bool AppointmentBook::eventFilter(QObject* watched, QEvent* event) {
  QWidget* w = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (me->button() != Qt::LeftButton) break;
      if (w == list_->viewport()) {
        const QPoint p = me->position().toPoint();
        const int row = list_->rowAt(p.y());
        if (list_->columnAt(p.x()) > 0 && row >= 0 && !book_.Empty(row)) {
          pressedRow_ = row;
          gridTimer_.start();
        }
        break;
      }
      for (int i = 0; i < 4; ++i) {
        if (w && w->objectName() == QString("KindPict%1").arg(i)) {
          StartDrag(FrameOf(i), kTypeDrag, QByteArray::number(i));
          return true;
        }
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      if (w == list_->viewport()) gridTimer_.stop();
      break;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      if (enter && (w == type_ || w == time_ || w == text_)) {
        // Enter saves; Ctrl+Enter breaks the line of the text.
        if (w == text_ && (key->modifiers() & Qt::ControlModifier))
          text_->textCursor().insertText(QStringLiteral("\n"));
        else
          OnSaveClicked();
        return true;
      }
      if (w == type_ && key->text() == ":") {
        shell::Prompt().Beep();
        return true;
      }
      break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
      if (w && HandleDrag(w, event)) return true;
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

// overMask names the drag kinds a target accepts while they hover, dropMask those it takes on
// release. The grid admits both kinds (3), the type box an icon (1), the trash a row (2). The icon
// frames accept a hovering icon but refuse the drop, so letting go there changes nothing.
bool AppointmentBook::HandleDrag(QWidget* target, QEvent* event) {
  int overMask = 0, dropMask = 0;
  enum { kOther, kGrid, kType, kTrash, kIcon } role = kOther;
  if (target == list_->viewport()) {
    role = kGrid, overMask = 3, dropMask = 3;
  } else if (target == type_) {
    role = kType, overMask = 1, dropMask = 1;
  } else if (target == trash_) {
    role = kTrash, overMask = 2, dropMask = 2;
  } else if (target->objectName().startsWith("Kind")) {
    role = kIcon, overMask = 1, dropMask = 0;
  }
  if (role == kOther) return false;

  // Must come before the cast below: a drag leave event is not a QDropEvent and carries no data.
  if (event->type() == QEvent::DragLeave) {
    if (role == kGrid) RemoveRowHighlight();
    if (role == kTrash) trash_->SetPicture("TrashClosed");
    return true;
  }
  auto* de = static_cast<QDropEvent*>(event);
  const QMimeData* mime = de->mimeData();
  int kind = 0;
  if (mime->hasFormat(kTypeMime)) kind = kTypeDrag;
  if (mime->hasFormat(kRowMime)) kind = kRowDrag;
  if (kind == 0) return role != kType;  // not ours: the type box may take text
  const int payload = mime->data(kind == kTypeDrag ? kTypeMime : kRowMime).toInt();
  const int y = de->position().toPoint().y();

  if (event->type() != QEvent::Drop) {
    if (!(overMask & kind)) {
      de->ignore();
      return true;
    }
    de->acceptProposedAction();
    if (role == kGrid) targetRow_ = HighlightRowAt(y);
    if (role == kTrash) trash_->SetPicture("TrashOpened");
    return true;
  }

  // The drop.
  RemoveRowHighlight();
  trash_->SetPicture("TrashClosed");
  if (!(dropMask & kind)) {
    de->ignore();
    return true;
  }
  de->acceptProposedAction();
  if (role == kGrid) DropOnGrid(static_cast<DragKind>(kind), payload, y);
  if (role == kType && payload >= 0 && payload < 4) type_->setText(kTypes[payload]);
  if (role == kTrash) DropOnTrash(payload);
  return true;
}

void AppointmentBook::DropOnGrid(DragKind kind, int payload, int y) {
  const int row = list_->rowAt(y);
  targetRow_ = row;
  if (row < 0) return;
  // Edits in the boxes go into their own row before the drop changes rows.
  if (!CarryPendingEdits()) return;
  busy_ = true;
  if (kind == kTypeDrag) {
    if (payload < 0 || payload > 3) payload = 0;
    list_->setCurrentCell(row, 1);
    book_.StartAppointment(row, kTypes[payload]);
    ShowRow(row);
    ShowCurrentAppointment();
  } else if (payload >= 0 && payload < kDayRows) {
    // MoveAppointment takes a time and moves the current row, so the target is given by the time
    // on its label and the dragged row is made current first.
    const auto time = format::ParseTime(list_->item(row, 0)->text().toStdString());
    list_->setCurrentCell(payload, 1);
    if (time) MoveAppointment(*time);
    ShowCurrentAppointment();
  }
  busy_ = false;
  text_->setFocus();
}

// Removes the row from book_; the table changes when the day is next saved. Box edits are not
// carried first: GridTimerFired starts no row drag while another row has pending edits, so pending
// ones belong to the row being deleted.
void AppointmentBook::DropOnTrash(int sourceRow) {
  if (sourceRow < 0 || sourceRow >= kDayRows) return;
  busy_ = true;
  book_.ClearRow(sourceRow);
  ShowRow(sourceRow);
  list_->setCurrentCell(sourceRow, 1);
  ShowCurrentAppointment();
  list_->setFocus();
  busy_ = false;
}

// ---- opening ------------------------------------------------------------

AppointmentBook* AppointmentBook::Open() {
  if (g_book) {
    shell::ShowInFront(g_book);
    return g_book;
  }
  // Owned by the frame: never behind it, centred on it.
  AppointmentBook& book = shell::SingleOwnedWindow(
      g_book,
      [] {
        auto* made = new AppointmentBook();
        // Closing then destroys the window, which empties g_book, and the next Open builds a new
        // book that starts at today.
        made->setAttribute(Qt::WA_DeleteOnClose);
        return made;
      },
      shell::TitleButtons::kAsMade);
  book.show();
  return &book;
}

AppointmentBook* AppointmentBook::Current() { return g_book; }

// Passing an empty function restores the built-in behaviour. A function that was set stays in
// force for later windows, because it is held outside the object; the three setters below work
// alike.
void AppointmentBook::SetPickerRunner(std::function<bool(QWidget*)> runner) {
  g_pickerRunner = std::move(runner);
}
void AppointmentBook::SetPrintDialogRunner(std::function<bool()> runner) {
  g_printRunner = std::move(runner);
}
void AppointmentBook::SetReportViewer(std::function<void(const std::string&)> viewer) {
  g_reportViewer = std::move(viewer);
}
void AppointmentBook::SetDragRunner(std::function<void(QDrag*)> runner) {
  g_dragRunner = std::move(runner);
}

// The command may be given repeatedly, since Open brings an existing book to the front instead of
// building a second one.
void RegisterApptBookOpener() {
  shell::RegisterOpener(shell::EditorCommand::AppointmentBook, [] { AppointmentBook::Open(); });
}

}  // namespace qbx::organizer
