/*
 * Browses and edits a table of cutting data and computes feeds and spindle speeds from the current
 * record. One data control feeds the grid and the record's boxes; the tool boxes, the two override
 * sliders and the selected tab supply the other inputs. Calculate gathers these and fills the
 * result labels, which are the only place the results are kept. Changing an input or moving to
 * another record sets the labels back to "Calc". The OK, Cancel and close box paths first close
 * the data control, and a refusal keeps the window open.
 */
#include "calculators/ui/speed_feed_database_dialog.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedLayout>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/core/program_state.h"
#include "platform/dbf/ui/data_control.h"
#include "platform/dbf/ui/record_set_model.h"
#include "platform/paths/program_folder.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/prompter.h"
#include "shell/ui/results_form.h"
#include "shell/ui/dialog_owner.h"

namespace qbx::calculators {

namespace {

// The bound boxes in the order they stand on the form: index, field, label.
struct BoundBox {
  // The index is the slot in txtFields_ and the number in the box's object name. It is not the
  // display position: NOTES has index 1 but stands fourth.
  int index;
  // The field name binds the box to its column and is also what DataError looks for in a message.
  const char* field;
  const char* label;
};
// The order of the entries sets the rows on the form, while Inputs and Calculate address the boxes
// by index. Entries can be reordered freely, but renumbering one means changing those methods too.
constexpr BoundBox kBoundBoxes[] = {
    {0, "NAME", "Material Name:"}, {2, "OPER", "Operation:"}, {3, "TOOLMAT", "Tool Material:"},
    {1, "NOTES", "Notes:"},        {4, "SPEED", "Speed SFM:"}, {5, "FEED", "Feed:"},
};

QLabel* ResultLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = label->font();
  font.setPointSize(12);
  font.setBold(true);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("color: purple;"));
  label->setMinimumWidth(110);
  return label;
}

QLabel* Caption(QWidget* parent, const QString& text, const char* name = nullptr) {
  auto* label = new QLabel(text, parent);
  if (name != nullptr) label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

SpeedFeedDatabaseDialog::SpeedFeedDatabaseDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("frmsfdb"));
  setWindowTitle(QStringLiteral("Speed Feed DataBase"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);

  data_ = new dbf::ui::DataControl(this);
  data_->setObjectName(QStringLiteral("datPrimaryRS"));
  data_->SetCaption(QStringLiteral("Record: 0"));

  auto* root = new QVBoxLayout(this);
  root->addWidget(Caption(this, QStringLiteral("Material Name:")));
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("DBGrid2"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setMinimumSize(760, 170);
  model_ = new dbf::ui::RecordSetModel(data_, this);
  model_->AttachView(grid_);
  root->addWidget(grid_);

  auto* middle = new QHBoxLayout;
  root->addLayout(middle);

  // The record's boxes.
  auto* boxes = new QGridLayout;
  middle->addLayout(boxes);
  int row = 0;
  for (const auto& b : kBoundBoxes) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("txtFields%1").arg(b.index));
    const QString field = QString::fromLatin1(b.field);
    // The four text fields take at most 80 characters; speed and feed get no such limit.
    if (field != QLatin1String("SPEED") && field != QLatin1String("FEED")) {
      box->setMaxLength(80);
      box->setMinimumWidth(240);
    }
    txtFields_[b.index] = box;
    boxes->addWidget(Caption(this, QString::fromLatin1(b.label)), row, 0);
    boxes->addWidget(box, row, 1);
    ++row;
    data_->Bind(box, field);
  }
  // textEdited fires for the user's typing and not for setText, so loading a record does not come
  // through here. Reposition clears the results in that case.
  for (int i : {4, 5})
    connect(txtFields_[i], &QLineEdit::textEdited, this, [this] { ResetResultLabels(); });

  // Overrides and Calculate.
  auto* overrides = new QVBoxLayout;
  middle->addLayout(overrides);
  // Both sliders run from -50 to 50 percent around 0.
  auto makeSlider = [this](const char* name) {
    auto* s = new QSlider(Qt::Horizontal, this);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(-50, 50);
    s->setSingleStep(1);
    s->setPageStep(5);
    s->setValue(0);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(10);
    // SliderChanged uses both sliders, both captions and the result labels, most of which do not
    // exist yet while the first slider is built. Connecting after the range and value are set
    // keeps it from running too early.
    connect(s, &QSlider::valueChanged, this, [this] { SliderChanged(); });
    return s;
  };
  slider1_ = makeSlider("Slider1");
  label8_ = Caption(this, QStringLiteral("Speed Override 0%"), "Label8");
  slider2_ = makeSlider("Slider2");
  label9_ = Caption(this, QStringLiteral("Feed Override 0%"), "Label9");
  for (QWidget* w : {static_cast<QWidget*>(slider1_), static_cast<QWidget*>(label8_),
                     static_cast<QWidget*>(slider2_), static_cast<QWidget*>(label9_)})
    overrides->addWidget(w);
  auto* calculate = shell::NamedButton(this, QStringLiteral("&Calculate*"), QStringLiteral("Command2"));
  calculate->setMinimumHeight(44);
  calculate->setStyleSheet(QStringLiteral("background-color: #90ee90; font-weight: bold;"));
  overrides->addWidget(calculate);
  overrides->addStretch();

  // The tabs and their frames.
  auto* tabArea = new QVBoxLayout;
  middle->addLayout(tabArea);
  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("TabStrip1"));
  // The tab order is a contract: the index selects the entry in frames_ and is cast to SfdbTab, so
  // tabs, frames and enum have to stay in step.
  for (const char* t : {"Milling", "Turning", "Drilling", "Tapping"})
    tabs_->addTab(QString::fromLatin1(t));
  tabArea->addWidget(tabs_);
  stack_ = new QStackedLayout;
  auto* stack = stack_;
  tabArea->addLayout(stack);
  auto frame = [this, stack](int index, const char* caption) {
    auto* f = new QGroupBox(QString::fromLatin1(caption), this);
    f->setObjectName(QStringLiteral("Frame1_%1").arg(index));
    frames_[index] = f;
    stack->addWidget(f);
    return new QGridLayout(f);
  };
  auto input = [this](QGridLayout* g, int r, const char* caption, const char* name,
                      const char* start) {
    auto* box = new QLineEdit(QString::fromLatin1(start), this);
    box->setObjectName(QString::fromLatin1(name));
    g->addWidget(Caption(this, QString::fromLatin1(caption)), r, 0);
    g->addWidget(box, r, 1);
    return box;
  };
  // The value label is handed back through the pointer and the caption is returned, so that
  // OpenTable can reword feed captions for the units. The RPM captions read the same in both
  // systems and their return values are dropped.
  auto result = [this](QGridLayout* g, int r, const char* caption, QLabel** value,
                       const char* name, const char* captionName = nullptr) {
    auto* c = Caption(this, QString::fromLatin1(caption), captionName);
    *value = ResultLabel(this, name);
    g->addWidget(c, r, 0);
    g->addWidget(*value, r, 1);
    return c;
  };
  QGridLayout* mill = frame(0, "Mill");
  mtooldia_ = input(mill, 0, "Tool Diameter :", "Mtooldia", "0.5");
  mteeth_ = input(mill, 1, "Number of Teeth :", "Mteeth", "4");
  label7_ = result(mill, 2, "* Feed IPM =", &mipm_, "MIPM", "Label7");
  result(mill, 3, "* Speed RPM =", &mspeed_, "MSPEED");
  QGridLayout* turn = frame(1, "Turn");
  ldia_ = input(turn, 0, "Turned Diameter :", "Ldia", "1.5");
  label14_ = result(turn, 1, "* Feed IPM =", &lipm_, "LIPM", "Label14");
  label1_ = result(turn, 2, "* Feed IPR =", &lipr_, "LIPR", "Label1");
  result(turn, 3, "* Speed RPM =", &lspeed_, "LSPEED");
  QGridLayout* drill = frame(2, "Drill");
  ddia_ = input(drill, 0, "Drill Diameter :", "Ddia", "0.5");
  label16_ = result(drill, 1, "* Feed IPM =", &dipm_, "DIPM", "Label16");
  result(drill, 2, "* Speed RPM =", &dspeed_, "DSPEED");
  QGridLayout* tap = frame(3, "Tap");
  tpdia_ = input(tap, 0, "Tap Diameter :", "TPdia", "0.375");
  // The starting pair agrees: 16 threads per unit is a pitch of 1/16 = 0.0625.
  tptpi_ = input(tap, 1, "Threads Per Unit :", "TPTPI", "16");
  tppitch_ = input(tap, 2, "-or- Thread Pitch :", "TPPitch", "0.0625");
  label4_ = result(tap, 3, "* Feed IPM =", &tpipm_, "TPIPM", "Label4");
  result(tap, 4, "* Speed RPM =", &tpspeed_, "TPSPEED");
  // These zeros are placeholders; the first showing replaces them with "Calc" through OpenTable.
  for (QLabel* l : {mipm_, lipm_, lipr_, dipm_, tpipm_}) l->setText(QStringLiteral("00.00"));
  for (QLabel* l : {mspeed_, lspeed_, dspeed_, tpspeed_}) l->setText(QStringLiteral("00000"));
  stack->setCurrentIndex(0);
  // QTabBar already emits currentChanged when its first tab is added. Connecting only now means
  // TabChanged never runs before the frames and labels are there.
  connect(tabs_, &QTabBar::currentChanged, this, &SpeedFeedDatabaseDialog::TabChanged);

  // Tool fields: expressions; leaving one resets the results (accepted or
  // not); the threads/pitch pair keeps each other.
  for (QLineEdit* box : {mtooldia_, mteeth_, ldia_, ddia_, tpdia_})
    BindField(box, [this] { ResetResultLabels(); });
  // The partner box is rewritten only if a reciprocal comes back: 8 threads give a pitch of 0.125.
  // Without one it keeps its old text, but the results are cleared all the same.
  BindField(tptpi_, [this] {
    if (auto p = ReciprocalText(Bytes(tptpi_))) SetBytes(tppitch_, *p);
    ResetResultLabels();
  });
  BindField(tppitch_, [this] {
    if (auto t = ReciprocalText(Bytes(tppitch_))) SetBytes(tptpi_, *t);
    ResetResultLabels();
  });
  // Installed after the binder's filter, so it runs first: it sees every
  // leave, the refused ones too.
  for (QLineEdit* box : {mtooldia_, mteeth_, ldia_, ddia_, tpdia_, tptpi_, tppitch_})
    box->installEventFilter(this);

  // The button bar.
  auto* bar = new QHBoxLayout;
  root->addLayout(bar);
  bar->addWidget(data_, 1);
  cmdAdd_ = shell::NamedButton(this, QStringLiteral("&Add"), QStringLiteral("cmdAdd"));
  cmdDelete_ = shell::NamedButton(this, QStringLiteral("&Delete"), QStringLiteral("cmdDelete"));
  cmdUpdate_ = shell::NamedButton(this, QStringLiteral("&Update"), QStringLiteral("cmdUpdate"));
  auto* help = shell::NamedButton(this, QStringLiteral("&Help"), QStringLiteral("Command1"));
  auto* cancel = shell::NamedButton(this, QStringLiteral("C&ancel"), QStringLiteral("cmdClose"));
  auto* ok = shell::NamedButton(this, QStringLiteral("&Ok"), QStringLiteral("SSCommand2"));
  for (auto* b : {cmdAdd_, cmdDelete_, cmdUpdate_, help, cancel}) bar->addWidget(b);
  bar->addSpacing(24);
  bar->addWidget(ok);

  connect(calculate, &QPushButton::clicked, this, &SpeedFeedDatabaseDialog::Calculate);
  connect(cmdAdd_, &QPushButton::clicked, this, &SpeedFeedDatabaseDialog::AddRecord);
  connect(cmdDelete_, &QPushButton::clicked, this, &SpeedFeedDatabaseDialog::DeleteRecord);
  connect(cmdUpdate_, &QPushButton::clicked, this, &SpeedFeedDatabaseDialog::UpdateRecord);
  connect(help, &QPushButton::clicked, this, &SpeedFeedDatabaseDialog::HelpRequested);
  connect(cancel, &QPushButton::clicked, this, &SpeedFeedDatabaseDialog::CancelWindow);
  connect(ok, &QPushButton::clicked, this, &SpeedFeedDatabaseDialog::OkReport);

  connect(data_, &dbf::ui::DataControl::error, this, &SpeedFeedDatabaseDialog::DataError);
  connect(data_, &dbf::ui::DataControl::reposition, this, &SpeedFeedDatabaseDialog::Reposition);
  connect(data_, &dbf::ui::DataControl::validate, this, [this](int& action, bool& save) {
    // A new record left with every box empty is dropped, not written.
    if (data_->EditMode() == 2 || dropNew_) {
      bool empty = true;
      for (QLineEdit* box : txtFields_) empty = empty && box->text().trimmed().isEmpty();
      // dropNew_ discards the record even when its boxes hold text; DeleteRecord sets it for the
      // length of one move.
      if (empty || dropNew_) save = false;
    }
    (void)action;
  });
  UpdateButtons();
  // The window is held at the size its layout asks for, so the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

SpeedFeedDatabaseDialog::~SpeedFeedDatabaseDialog() = default;

void SpeedFeedDatabaseDialog::showEvent(QShowEvent* event) {
  CalculatorDialog::showEvent(event);
  // Restoring the window from the task bar also sends a show event. Opening the table again then
  // would disturb the current record, so only shows made by the program go on.
  if (event->spontaneous()) return;
  OpenTable();
}

void SpeedFeedDatabaseDialog::OpenTable() {
  data_->SetDatabaseName(paths::ProgramFolder());
  data_->SetRecordSource({kSfdbFileName, dbf::RecordFilter::All(), {"NAME", "OPER"}});
  // The result of the refresh decides whether Add, Delete and Update are enabled.
  tableOpen_ = data_->Refresh();
  // TabChanged compares against this value, so it has to match the tab in view before the user
  // switches.
  shownTab_ = tabs_->currentIndex();
  // The units are read at each opening, so a change in the program's settings shows up in the
  // captions the next time.
  const bool metric = shell::Program().MetricUnits;
  const QString feed = metric ? QStringLiteral("* Feed MPM =") : QStringLiteral("* Feed IPM =");
  for (QLabel* l : {label7_, label14_, label16_, label4_}) l->setText(feed);
  label1_->setText(metric ? QStringLiteral("* Feed MPR =") : QStringLiteral("* Feed IPR ="));
  SetColumnWidths(300);
  UpdateButtons();
  ResetResultLabels();
}

// With fewer than six columns there is no full table to size, so nothing is done. The first five
// widths add up to 540 pixels; the last column gets the width passed in.
void SpeedFeedDatabaseDialog::SetColumnWidths(int notesWidth) {
  if (model_->columnCount() < 6) return;
  grid_->setColumnWidth(0, 170);
  grid_->setColumnWidth(1, 120);
  grid_->setColumnWidth(2, 100);
  grid_->setColumnWidth(3, 70);
  grid_->setColumnWidth(4, 80);
  grid_->setColumnWidth(5, notesWidth);
}

void SpeedFeedDatabaseDialog::UpdateButtons() {
  for (QPushButton* b : {cmdAdd_, cmdDelete_, cmdUpdate_}) b->setEnabled(tableOpen_);
}

// "Calc" tells the user that a result no longer matches the inputs. Since Results reads the
// labels, a report made without a new calculation receives this word in place of numbers.
void SpeedFeedDatabaseDialog::ResetResultLabels() {
  for (QLabel* l : {mipm_, mspeed_, lipm_, lipr_, lspeed_, dipm_, dspeed_, tpipm_, tpspeed_})
    l->setText(QStringLiteral("Calc"));
}

// Writes all nine labels, whichever tab is in view. Calculate starts from the labels' present
// texts, so a result it does not touch is written back unchanged.
void SpeedFeedDatabaseDialog::ShowResults(const SfdbResults& r) {
  SetBytes(mipm_, r.mipm);
  SetBytes(mspeed_, r.mspeed);
  SetBytes(lipm_, r.lipm);
  SetBytes(lipr_, r.lipr);
  SetBytes(lspeed_, r.lspeed);
  SetBytes(dipm_, r.dipm);
  SetBytes(dspeed_, r.dspeed);
  SetBytes(tpipm_, r.tpipm);
  SetBytes(tpspeed_, r.tpspeed);
}

// Going through the tab bar lets TabChanged swap the frame and clear the results, just as a click
// does.
void SpeedFeedDatabaseDialog::SelectTab(SfdbTab tab) {
  tabs_->setCurrentIndex(static_cast<int>(tab));
}

void SpeedFeedDatabaseDialog::TabChanged(int index) {
  // The same tab again would clear valid results for nothing. The range test covers the -1 that
  // QTabBar gives for no current tab and keeps the index within the four frames.
  if (index == shownTab_ || index < 0 || index > 3) return;
  stack_->setCurrentWidget(frames_[index]);
  shownTab_ = index;
  ResetResultLabels();
}

// Either slider refreshes both captions, so one handler serves the two. A value of -10 reads
// "Speed Override -10%".
void SpeedFeedDatabaseDialog::SliderChanged() {
  label8_->setText(QStringLiteral("Speed Override %1%").arg(slider1_->value()));
  label9_->setText(QStringLiteral("Feed Override %1%").arg(slider2_->value()));
  ResetResultLabels();
}

bool SpeedFeedDatabaseDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Switching to another window or opening a popup such as the context menu takes the focus
    // without the user having left the box, so these cases are passed over. So are focus changes
    // while the window is hidden.
    if (box != nullptr && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::PopupFocusReason && isVisible()) {
      // The typed text's number; an accepted expression is read again after.
      if (box == tptpi_) {
        if (auto p = ReciprocalText(Bytes(tptpi_))) SetBytes(tppitch_, *p);
      } else if (box == tppitch_) {
        if (auto t = ReciprocalText(Bytes(tppitch_))) SetBytes(tptpi_, *t);
      }
      if (box == tptpi_ || box == tppitch_ || box == mtooldia_ || box == mteeth_ ||
          box == ldia_ || box == ddia_ || box == tpdia_)
        ResetResultLabels();
    }
  }
  // The event is not consumed, so the usual handling of leaving a field still follows.
  return CalculatorDialog::eventFilter(watched, event);
}

SfdbInputs SpeedFeedDatabaseDialog::Inputs() const {
  SfdbInputs in;
  // The indices follow kBoundBoxes: 0 name, 1 notes, 2 operation, 3 tool material, 4 speed, 5
  // feed.
  in.name = Bytes(txtFields_[0]);
  in.notes = Bytes(txtFields_[1]);
  in.oper = Bytes(txtFields_[2]);
  in.toolmat = Bytes(txtFields_[3]);
  in.speed = Bytes(txtFields_[4]);
  in.feed = Bytes(txtFields_[5]);
  in.speedOverride = slider1_->value();
  in.feedOverride = slider2_->value();
  // currentIndex() is -1 when no tab is current; the clamp turns that into 0, so the cast stays
  // within the four tabs.
  in.tab = static_cast<SfdbTab>(std::clamp(tabs_->currentIndex(), 0, 3));
  in.mtooldia = Bytes(mtooldia_);
  in.mteeth = Bytes(mteeth_);
  in.ldia = Bytes(ldia_);
  in.ddia = Bytes(ddia_);
  in.tpdia = Bytes(tpdia_);
  in.tptpi = Bytes(tptpi_);
  in.tppitch = Bytes(tppitch_);
  return in;
}

// Reads the results back from the labels as text. There is no other copy, so whatever a label
// shows is what the report gets.
SfdbResults SpeedFeedDatabaseDialog::Results() const {
  SfdbResults r;
  r.mipm = Bytes(mipm_->text());
  r.mspeed = Bytes(mspeed_->text());
  r.lipm = Bytes(lipm_->text());
  r.lipr = Bytes(lipr_->text());
  r.lspeed = Bytes(lspeed_->text());
  r.dipm = Bytes(dipm_->text());
  r.dspeed = Bytes(dspeed_->text());
  r.tpipm = Bytes(tpipm_->text());
  r.tpspeed = Bytes(tpspeed_->text());
  return r;
}

std::string SpeedFeedDatabaseDialog::Report() const {
  return SfdbReport(Inputs(), Results(), shell::Program().MetricUnits);
}

void SpeedFeedDatabaseDialog::Calculate() {
  // The box being edited is settled first, so that its value takes part in the calculation. If
  // that returns false, nothing is computed.
  if (!LeaveFocusedField()) return;
  SfdbResults r = Results();
  // A returned value means the calculation stopped: its message is shown, the results on screen
  // stay as they were, and the focus goes to the speed or feed box if that one is named.
  if (auto stop = CalculateSfdb(Inputs(), shell::Program().MetricUnits, r)) {
    shell::Prompt().Message(QString::fromLatin1(stop->message.c_str()),
                            shell::MessageButtons::Ok, shell::MessageIcon::None);
    if (stop->box == "SPEED") txtFields_[4]->setFocus();
    if (stop->box == "FEED") txtFields_[5]->setFocus();
    return;
  }
  ShowResults(r);
}

void SpeedFeedDatabaseDialog::DataError(int number, const QString& text, int& response) {
  // The response is set before any return, so the control is told to continue for every error
  // number.
  response = dbf::ui::kContinue;
  shell::Prompt().Message(QStringLiteral("Data error event hit err:") + text,
                          shell::MessageButtons::Ok, shell::MessageIcon::None);
  // Only a refused value belongs to a particular box; other errors end with the message.
  if (number != dbf::ui::kErrorBadValue) return;
  // The refused box takes the focus: the message names its field.
  for (const auto& b : kBoundBoxes) {
    const QString field = QString::fromLatin1(b.field);
    // The name has to stand between quotes or spaces, so NAME is not found inside a longer word
    // such as FILENAME. The first match in table order wins.
    if (text.contains(QLatin1Char('"') + field + QLatin1Char('"')) ||
        text.contains(QLatin1Char(' ') + field + QLatin1Char(' '))) {
      txtFields_[b.index]->setFocus();
      break;
    }
  }
}

void SpeedFeedDatabaseDialog::Reposition() {
  const dbf::RecordSet* rs = data_->Recordset();
  // Positions count from 0, so the first record shows as "Record: 1". No record set gives -1 and
  // therefore "Record: 0".
  const long position = rs != nullptr ? rs->AbsolutePosition() : -1;
  data_->SetCaption(QStringLiteral("Record: %1").arg(position + 1));
  // The results belonged to the speed and feed of the record just left.
  ResetResultLabels();
}

void SpeedFeedDatabaseDialog::AddRecord() {
  if (!tableOpen_) return;
  data_->AddNew();
}

void SpeedFeedDatabaseDialog::DeleteRecord() {
  dbf::RecordSet* rs = data_->Recordset();
  if (rs == nullptr) return;
  if (data_->EditMode() == 2) {
    // Deleting a record not yet written drops it; the stored ones stay.
    dropNew_ = true;
    // Moving, even to the same position, is what ends the pending addition: the validate handler
    // sees dropNew_ and turns saving off. A negative position means there is no place to return
    // to, so the first record is used.
    const long position = rs->AbsolutePosition();
    if (position >= 0)
      data_->MoveToPosition(position);
    else
      data_->MoveFirst();
    // The flag must be cleared straight after the move, or the validate handler would go on
    // refusing to save later edits.
    dropNew_ = false;
    return;
  }
  if (!rs->HasCurrent()) return;
  if (!data_->Delete()) return;
  // After a deletion the next record becomes current. If the deleted one was the last, the move
  // runs past the end and is brought back to the last remaining record.
  data_->MoveNext();
  rs = data_->Recordset();
  if (rs != nullptr && rs->Eof()) data_->MoveLast();
}

// Writes pending changes, reads the table again and returns to the record last written. The
// refresh can give that record another position, so it is tracked by bookmark and not by row.
void SpeedFeedDatabaseDialog::UpdateRecord() {
  dbf::RecordSet* rs = data_->Recordset();
  if (rs == nullptr) return;
  // With no edit pending and no current record there is nothing to write or return to.
  if (data_->EditMode() == 0 && !rs->HasCurrent()) return;
  // If writing fails the method stops before the refresh, which would otherwise reload the table
  // over the unsaved entries.
  if (data_->EditMode() != 0 && !data_->UpdateRecord()) return;
  rs = data_->Recordset();
  // The bookmark has to be taken before the refresh replaces the record set's state; -1 stands for
  // none.
  const long bookmark = rs != nullptr ? rs->LastModified() : -1;
  if (!data_->Refresh()) return;
  rs = data_->Recordset();
  if (rs != nullptr && bookmark >= 0) {
    // The index in the bookmark list is the position to move to: a bookmark of 7 found third in
    // the list means position 2. If it is not listed, the record chosen by the refresh stays
    // current.
    const auto marks = rs->Bookmarks();
    const auto it = std::find(marks.begin(), marks.end(), bookmark);
    if (it != marks.end()) data_->MoveToPosition(static_cast<long>(it - marks.begin()));
  }
  SetColumnWidths(295);
}

// A false result means the data control would not close; the three callers then leave the window
// open.
bool SpeedFeedDatabaseDialog::SaveBeforeClose() { return data_->Close(); }

// The steps depend on their order: settle the focused box, close the table, build the report while
// the widgets still exist, then end the dialog. A refusal in either of the first two leaves the
// window as it is.
void SpeedFeedDatabaseDialog::OkReport() {
  if (!LeaveFocusedField()) return;
  if (!SaveBeforeClose()) return;
  report_ = Report();
  // closing_ is set before done() so that a close event that follows does not try to save a second
  // time.
  closing_ = true;
  done(QDialog::Accepted);
}

// Cancel withholds the report but does not undo work on the table: it closes the data control in
// the same way as OK.
void SpeedFeedDatabaseDialog::CancelWindow() {
  if (!SaveBeforeClose()) return;
  closing_ = true;
  done(QDialog::Rejected);
}

void SpeedFeedDatabaseDialog::closeEvent(QCloseEvent* event) {
  // Closing is saved for here only when neither OK nor Cancel has already done it and the window
  // is on screen. Ignoring the event keeps the window open when saving is refused.
  if (!closing_ && isVisible() && !SaveBeforeClose()) {
    event->ignore();
    return;
  }
  closing_ = true;
  CalculatorDialog::closeEvent(event);
}

// The close box closes the window as it is: closeEvent has saved the record,
// and the window ends without OK.
void SpeedFeedDatabaseDialog::CloseBoxPressed() {}

void RunSpeedFeedDatabase() {
  // The text is copied out of the inner block, so the dialog is destroyed before the results
  // window opens.
  std::string report;
  {
    SpeedFeedDatabaseDialog window;
    shell::OwnByMainWindow(&window);
    window.exec();
    if (window.result() == QDialog::Accepted) report = window.OkText();
  }
  // Cancel and the close box leave the text empty, and then no results window appears.
  if (!report.empty()) shell::ResultsForm::Show(report);
}

}  // namespace qbx::calculators
