/*
 * Builds the lathe threading dialog and turns its fields into the text of a threading cycle. The
 * constructor creates the boxes, wires them up and fills the two lists last, because filling them
 * already runs the handlers. Picking a cycle type decides which other fields are enabled and which
 * chamfer codes are preset. OK evaluates the fields, takes one snapshot of them through Values,
 * checks that snapshot and composes the results window's text from it. The two list indexes are
 * kept in members beside the combo boxes, since typed text has to count as no entry at all.
 */
#include "generators/ui/thread_cycle_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

#include "shell/core/numeric_helpers.h"
#include "shell/core/program_state.h"
#include "platform/format/picture_format.h"
#include "generators/ui/generator_dialog.h"
#include "generators/ui/motion_picture.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/field_binder.h"
#include "shell/ui/prompter.h"
#include "shell/ui/results_form.h"

namespace qbx::generators {

namespace {

// Reads the number at the front of the box's text, narrowed to float. Nothing is evaluated here,
// so an expression has to be replaced by its result before this is called; OkPressed does that
// first.
float Single(const QLineEdit* box) {
  return static_cast<float>(shell::LeadingNumber(shell::FieldBinder::FieldBytes(box->text())));
}

// For the texts that go into the cycle as typed; characters outside Latin-1 do not survive the
// conversion.
std::string Latin1(const QLineEdit* box) { return box->text().toLatin1().toStdString(); }

}  // namespace

// A Text box that is also attached to the field binder, so its entry is evaluated and reported
// through FieldAccepted. The chamfer codes and the comment use Text directly, because they are
// words and not numbers.
QLineEdit* ThreadCycleDialog::Numeric(QGridLayout* grid, int row, int column, const QString& label,
                            const QString& name, const QString& start, QLabel** labelOut) {
  QLineEdit* box = Text(grid, row, column, label, name, start);
  Fields().Attach(box);
  // The caption is found again by its grid cell, so this relies on the label standing at exactly
  // row, column, with the edit box elsewhere.
  if (labelOut != nullptr) *labelOut = qobject_cast<QLabel*>(grid->itemAtPosition(row, column)->widget());
  return box;
}

QLineEdit* ThreadCycleDialog::Text(QGridLayout* grid, int row, int column, const QString& label,
                         const QString& name, const QString& start) {
  return shell::AddCaptionedBox(this, grid, row, column, label, name, start).box;
}

ThreadCycleDialog::ThreadCycleDialog(QWidget* parent) : shell::DialogBase(parent) {
  setObjectName(QStringLiteral("G76form"));
  setWindowTitle(QStringLiteral("Thread Cycle Generator"));
  SetHelpContext(kHelpContext);
  // Naming the hints one by one leaves a title and a close box, without minimize or maximize
  // buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto* fields = new QGridLayout;
  int row = 0;
  edmad_ = Numeric(fields, row++, 0, QStringLiteral("Major Diameter at Face:"), QStringLiteral("edmad"), QStringLiteral("1.0"), &label11_);
  label11_->setObjectName(QStringLiteral("Label11"));
  edpitch_ = Numeric(fields, row++, 0, QStringLiteral("Thread Pitch (1/TPI):"), QStringLiteral("edpitch"), QStringLiteral("0.06250"), &pitchLabel_);
  edtangle_ = Numeric(fields, row++, 0, QStringLiteral("Taper Angle:"), QStringLiteral("edtangle"), QStringLiteral("0.0"));
  edtdepth_ = Numeric(fields, row++, 0, QStringLiteral("Thread Depth:"), QStringLiteral("edtdepth"), QStringLiteral("0.03830"));
  edstartz_ = Numeric(fields, row++, 0, QStringLiteral("Start -Z-:"), QStringLiteral("edstartz"), QStringLiteral("0.0"));
  edendz_ = Numeric(fields, row++, 0, QStringLiteral("End -Z-:"), QStringLiteral("edendz"), QStringLiteral("-1.2500"));
  edleadin_ = Numeric(fields, row++, 0, QStringLiteral("Lead IN Distance:"), QStringLiteral("edleadin"), QStringLiteral("0.1"));
  edleadout_ = Numeric(fields, row++, 0, QStringLiteral("Lead OUT Distance:"), QStringLiteral("edleadout"), QStringLiteral("0.0"));
  edxclear_ = Numeric(fields, row++, 0, QStringLiteral("-X- Clearance:"), QStringLiteral("edxclear"), QStringLiteral("0.1"));
  // The second block starts again at the top, in grid columns 2 and 3. The left block fills rows 0
  // to 8 and this one rows 0 to 6, which leaves row 9 free for the comment across the full width.
  row = 0;
  edinang_ = Numeric(fields, row++, 2, QStringLiteral("Infeed Angle:"), QStringLiteral("edinang"), QStringLiteral("29.0"));
  edFPD_ = Numeric(fields, row++, 2, QStringLiteral("First Pass Depth:"), QStringLiteral("edFPD"), QStringLiteral("0.0120"));
  edLPD_ = Numeric(fields, row++, 2, QStringLiteral("Last Pass Depth:"), QStringLiteral("edLPD"), QStringLiteral("0.0010"), &label17_);
  label17_->setObjectName(QStringLiteral("Label17"));
  edMPD_ = Numeric(fields, row++, 2, QStringLiteral("Minimum Pass Depth:"), QStringLiteral("edMPD"), QStringLiteral("0.0010"), &label15_);
  label15_->setObjectName(QStringLiteral("Label15"));
  edspass_ = Numeric(fields, row++, 2, QStringLiteral("Number of Spring Passes"), QStringLiteral("edspass"), QStringLiteral("0"), &label14_);
  // The same first values in millimetres: an M24 x 1.5 thread.
  for (const auto& [box, mm] : {std::pair{edmad_, "24.0"}, {edpitch_, "1.5"}, {edtdepth_, "0.9201"},
                                {edendz_, "-30.0"}, {edleadin_, "2.0"}, {edxclear_, "2.0"},
                                {edFPD_, "0.3"}, {edLPD_, "0.025"}, {edMPD_, "0.025"}}) {
    // Add reads the box's present text as the inch value, so this loop has to run after the boxes
    // have their start texts and before anything changes them. Angles, the spring pass count and
    // the lengths that start at 0.0 need no second value and are left out.
    firstValues_.Add(box, mm);
  }
  label14_->setObjectName(QStringLiteral("Label14"));
  edchON_ = Text(fields, row++, 2, QStringLiteral("Chamfer ON Code:"), QStringLiteral("edchON"), QStringLiteral("M76"));
  edchOFF_ = Text(fields, row++, 2, QStringLiteral("Chamfer OFF Code:"), QStringLiteral("edchOFF"), QStringLiteral("M77"));
  comment_ = Text(fields, 9, 0, QStringLiteral("Comment:"), QStringLiteral("Comment"), QStringLiteral("Quillbex Generated Thread Cycle"));
  fields->removeWidget(comment_);
  // Text placed the box in a single column; it is taken out and put back over columns 1 to 3,
  // beside its caption in column 0.
  fields->addWidget(comment_, 9, 1, 1, 3);

  auto* cycleLabel = new QLabel(QStringLiteral("Cycle Type"), this);
  cycletype_ = new QComboBox(this);
  cycletype_->setObjectName(QStringLiteral("Cycletype"));
  label19_ = new QLabel(QStringLiteral("Single Line Option"), this);
  label19_->setObjectName(QStringLiteral("Label19"));
  slinetype_ = new QComboBox(this);
  slinetype_->setObjectName(QStringLiteral("Slinetype"));
  for (QComboBox* box : {cycletype_, slinetype_}) {
    // Typed text is allowed but never becomes a list entry, so the lists keep their four rows and
    // an index keeps its meaning.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
  }

  auto* typeFrame = new QGroupBox(QStringLiteral("Thread Type"), this);
  typeFrame->setObjectName(QStringLiteral("Frame1"));
  auto* typeLayout = new QVBoxLayout(typeFrame);
  option1_ = new QRadioButton(QStringLiteral("External"), typeFrame);
  option1_->setObjectName(QStringLiteral("Option1"));
  option2_ = new QRadioButton(QStringLiteral("Internal"), typeFrame);
  option2_->setObjectName(QStringLiteral("Option2"));
  option1_->setChecked(true);
  typeLayout->addWidget(option1_);
  typeLayout->addWidget(option2_);

  auto* command3 = shell::NamedButton(this, QStringLiteral("Calculate UN/ISO Thread Depth"),
                                      QStringLiteral("Command3"));
  auto* command4 = shell::NamedButton(this, QStringLiteral("ANSI Pipe Taper"), QStringLiteral("Command4"));

  auto* side = new QVBoxLayout;
  side->addWidget(cycleLabel);
  side->addWidget(cycletype_);
  side->addWidget(label19_);
  side->addWidget(slinetype_);
  side->addWidget(typeFrame);
  side->addWidget(command3);
  side->addWidget(command4);
  side->addWidget(new MotionPicture(MotionPicture::Kind::kThreadCycle, this), 1);

  const shell::OkCancelHelp okRow =
      shell::MakeOkCancelHelp(this, {QStringLiteral("O&k"), QStringLiteral("BOK"),
                                     QStringLiteral("Command2"), QStringLiteral("Command1")});
  QHBoxLayout* buttons = okRow.row;
  QPushButton* ok = okRow.ok;
  QPushButton* cancel = okRow.cancel;
  QPushButton* help = okRow.help;

  auto* grid = new QGridLayout(this);
  grid->addLayout(fields, 0, 0);
  grid->addLayout(side, 0, 1);
  grid->addLayout(buttons, 1, 0, 1, 2);

  connect(ok, &QPushButton::clicked, this, &ThreadCycleDialog::OkPressed);
  connect(cancel, &QPushButton::clicked, this, &ThreadCycleDialog::Cancel);
  connect(help, &QPushButton::clicked, this, &ThreadCycleDialog::HelpRequested);
  connect(command3, &QPushButton::clicked, this, &ThreadCycleDialog::OnThreadDepthClicked);
  connect(command4, &QPushButton::clicked, this, &ThreadCycleDialog::OnPipeTaperClicked);
  connect(option1_, &QRadioButton::clicked, this, &ThreadCycleDialog::OnThreadSideClicked);
  connect(option2_, &QRadioButton::clicked, this, &ThreadCycleDialog::OnThreadSideClicked);
  // A picked entry sets the list index; typed text leaves no entry selected.
  const auto pickCycle = [this](int index) {
    // The index has to be stored before the call, because OnCycleTypeChosen works from the member
    // and not from the combo box.
    cycleIndex_ = index;
    OnCycleTypeChosen();
  };
  const auto pickSingleLine = [this](int index) { singleLineIndex_ = index; };
  // Both signals are needed. Typing sets the member to -1 but leaves the combo box's own index
  // alone, so picking the same entry again raises only activated; a change made by code raises
  // only currentIndexChanged. A normal pick raises both and runs the handler twice, which gives
  // the same result.
  connect(cycletype_, &QComboBox::activated, this, pickCycle);
  connect(cycletype_, &QComboBox::currentIndexChanged, this, pickCycle);
  // textEdited comes only from the user's typing, not from setText, so showing a picked entry does
  // not reset the index to -1.
  connect(cycletype_->lineEdit(), &QLineEdit::textEdited, this, [this] { cycleIndex_ = -1; });
  connect(slinetype_, &QComboBox::activated, this, pickSingleLine);
  connect(slinetype_, &QComboBox::currentIndexChanged, this, pickSingleLine);
  connect(slinetype_->lineEdit(), &QLineEdit::textEdited, this, [this] { singleLineIndex_ = -1; });
  // Runs once an entry has been accepted, on its evaluated value. A taper that is too steep is
  // replaced by 0.0, a straight thread, without a message.
  connect(&Fields(), &shell::FieldBinder::FieldAccepted, this, [this](QLineEdit* box, float value) {
    if (box == edtangle_ && TaperAngleTooSteep(value)) edtangle_->setText(QStringLiteral("0.0"));
  });
  // Has to stay last: filling the lists raises the signals connected above, and their handler uses
  // the labels and boxes created earlier.
  LoadLists();
}

// Fills both lists and selects their first entries. While a filled list is cleared the index
// passes through -1, which OnCycleTypeChosen ignores.
void ThreadCycleDialog::LoadLists() {
  cycletype_->clear();
  cycletype_->addItems({QStringLiteral("Fanuc Double Line"), QStringLiteral("Fanuc Single Line"),
                        QStringLiteral("Haas Single Line"), QStringLiteral("Mach 3 Single Line")});
  slinetype_->clear();
  slinetype_->addItems({QStringLiteral("Single Edge Constant Area"),
                        QStringLiteral("Dual Edge Constant Area"),
                        QStringLiteral("Single Edge Constant Depth"),
                        QStringLiteral("Dual Edge Constant Depth")});
  cycletype_->setCurrentIndex(0);
  // Set by hand as well, because setCurrentIndex raises no signal when entry 0 is already the
  // current one, as it is after filling an empty list.
  cycleIndex_ = 0;
  OnCycleTypeChosen();
  slinetype_->setCurrentIndex(0);
  singleLineIndex_ = 0;
  slinetype_->setEnabled(false);
  label19_->setEnabled(false);
}

void ThreadCycleDialog::showEvent(QShowEvent* event) {
  // Puts in the other unit's first values only when the units have changed since the last call, so
  // otherwise the entries stay from one opening to the next.
  firstValues_.Follow();
  // Metric threads are given by their pitch in millimetres, not 1/TPI.
  pitchLabel_->setText(shell::Program().MetricUnits ? QStringLiteral("Thread Pitch (mm):")
                                                         : QStringLiteral("Thread Pitch (1/TPI):"));
  shell::DialogBase::showEvent(event);
}

// Applies the row of kRows that belongs to the picked cycle type. Disabled boxes keep their text,
// and Values still reads them.
void ThreadCycleDialog::OnCycleTypeChosen() {
  // singleLine enables the single line option, spring the number of spring passes, and passes both
  // the minimum and the last pass depth; on and off are the preset chamfer codes.
  struct Row {
    bool singleLine, spring, passes;
    const char* on;
    const char* off;
  };
  // The rows follow the order of the entries in LoadLists; index 2, Haas, gives M23 and M24 with
  // the single line option enabled. A new entry needs a row here and a higher limit in the check
  // below.
  static constexpr Row kRows[] = {
      {false, true, true, "M76", "M77"},
      {true, false, false, "M76", "M77"},
      {true, false, false, "M23", "M24"},
      {false, false, true, "", ""},
  };
  // With typed text the index is -1, and the fields stay as the last picked entry left them.
  if (cycleIndex_ < 0 || cycleIndex_ > 3) return;
  const Row& r = kRows[cycleIndex_];
  label19_->setEnabled(r.singleLine);
  slinetype_->setEnabled(r.singleLine);
  label14_->setEnabled(r.spring);
  edspass_->setEnabled(r.spring);
  for (QWidget* w : {static_cast<QWidget*>(label15_), static_cast<QWidget*>(edMPD_),
                     static_cast<QWidget*>(label17_), static_cast<QWidget*>(edLPD_)}) {
    w->setEnabled(r.passes);
  }
  // Each pick overwrites the codes, including ones typed by hand; the last row empties both.
  edchON_->setText(QString::fromLatin1(r.on));
  edchOFF_->setText(QString::fromLatin1(r.off));
}

void ThreadCycleDialog::OnThreadSideClicked() {
  // Each option sets the other to the opposite; the diameter's label follows.
  const bool external = option1_->isChecked();
  // setChecked does not raise clicked, so this does not call the handler again.
  option2_->setChecked(!external);
  label11_->setText(external ? QStringLiteral("Major Diameter:") : QStringLiteral("Bore Diameter:"));
}

// Works out the depth from the pitch box as it stands and the chosen side, and writes it with one
// to four decimals.
void ThreadCycleDialog::OnThreadDepthClicked() {
  const float depth = UnifiedThreadDepth(Single(edpitch_), option1_->isChecked());
  edtdepth_->setText(QString::fromStdString(format::FormatNumber(depth, "###0.0###")));
}

// Only the sign depends on the side: external gives the negative angle, internal the positive one.
void ThreadCycleDialog::OnPipeTaperClicked() {
  edtangle_->setText(option1_->isChecked() ? QStringLiteral("-1.7833") : QStringLiteral("1.7833"));
}

ThreadCycle ThreadCycleDialog::Values() const {
  ThreadCycle c;
  c.diameter = Single(edmad_);
  c.pitch = Single(edpitch_);
  c.taper = Single(edtangle_);
  c.depth = Single(edtdepth_);
  c.startZ = Single(edstartz_);
  c.endZ = Single(edendz_);
  c.leadIn = Single(edleadin_);
  c.leadOut = Single(edleadout_);
  c.xClearance = Single(edxclear_);
  c.infeedAngle = Single(edinang_);
  c.firstPass = Single(edFPD_);
  c.lastPass = Single(edLPD_);
  c.minimumPass = Single(edMPD_);
  c.springPasses = Single(edspass_);
  c.chamferOn = Latin1(edchON_);
  c.chamferOff = Latin1(edchOFF_);
  c.comment = Latin1(comment_);
  // Either index may be -1 here, when the text was typed instead of picked.
  c.dialect = cycleIndex_;
  c.singleLineOption = singleLineIndex_;
  c.external = option1_->isChecked();
  c.metric = shell::Program().MetricUnits;
  return c;
}

// Evaluation comes first because Values reads plain numbers. If it fails, or the check refuses the
// values, the dialog stays open with its entries.
void ThreadCycleDialog::OkPressed() {
  if (!EvaluateFieldsAtOk(*this)) return;
  const ThreadCycle c = Values();
  if (const auto refusal = CheckThreadCycle(c)) {
    ShowRefusal(this, *refusal);
    return;
  }
  Ok();  // answers Accepted, hidden
  // Composed from the checked snapshot, not from the fields again, and shown only after this modal
  // dialog is hidden.
  shell::ResultsForm::Show(ComposeThreadCycle(c));
}

// Unlike the Cancel button, the close box also ends the dialog object, and its entries go with it.
// deleteLater waits for the event loop, since a member function of the dialog is still running
// here.
void ThreadCycleDialog::CloseBoxPressed() {
  Cancel();
  deleteLater();
}

}  // namespace qbx::generators
