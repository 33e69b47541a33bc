/*
 * Asks for the depth, clearance, peck, feed and cycle of a drilling run. Ask shows the shared
 * dialog modally, and each show first brings the defaults into line with the program's units.
 * AcceptDialog parses and checks the entries and fills params_, which Answer hands out only when
 * the dialog ended as accepted.
 */
#include "generators/ui/drilling_parameters_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "generators/ui/generator_dialog.h"
#include "shell/core/numeric_helpers.h"
#include "shell/core/program_state.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/field_binder.h"
#include "shell/ui/prompter.h"
#include "shell/ui/dialog_owner.h"

namespace qbx::generators {

namespace {

// Returns the box, not the frame around it; the constructor reaches the frame through
// parentWidget() when it fills the grid.
QLineEdit* FramedField(QWidget* parent, shell::FieldBinder& binder, const QString& caption,
                       const QString& name, const QString& start) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(name + QStringLiteral("Frame"));
  auto* layout = new QVBoxLayout(frame);
  auto* box = new QLineEdit(start, frame);
  box->setObjectName(name);
  layout->addWidget(box);
  binder.Attach(box);
  return box;
}

// Narrowing to float happens before the checks, so entries that differ only beyond single
// precision, such as 0.1 and 0.1000000001, compare as equal.
float Single(const QLineEdit* box) {
  return static_cast<float>(shell::LeadingNumber(shell::FieldBinder::FieldBytes(box->text())));
}

}  // namespace

DrillingParametersDialog::DrillingParametersDialog(QWidget* parent) : shell::DialogBase(parent) {
  setObjectName(QStringLiteral("Drillinfo"));
  setWindowTitle(QStringLiteral("Drilling Parameters"));
  // No minimise, maximise or close box: it ends through OK or Cancel.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  SetHelpContext(kHelpContext);

  auto& binder = Fields();
  zdepth_ = FramedField(this, binder, QStringLiteral("-Z- Depth to Drill"), QStringLiteral("Zdepth"),
                        QStringLiteral("-0.5"));
  zclear_ = FramedField(this, binder, QStringLiteral("-R- Clearance Plane"),
                        QStringLiteral("Zclear"), QStringLiteral("0.1"));
  zpeck_ = FramedField(this, binder, QStringLiteral("Deep Drill Peck Depth"),
                       QStringLiteral("Zpeck"), QStringLiteral("0.25"));
  feed_ = FramedField(this, binder, QStringLiteral("Feedrate"), QStringLiteral("Feed"),
                      QStringLiteral("5.0"));

  auto* cycles = new QGroupBox(QStringLiteral("Type of Cycle"), this);
  cycles->setObjectName(QStringLiteral("CycleFrame"));
  auto* cycleLayout = new QVBoxLayout(cycles);
  bstd_ = new QRadioButton(QStringLiteral("G81 - Standard Drilling"), cycles);
  bstd_->setObjectName(QStringLiteral("Bstd"));
  bstd_->setChecked(true);
  bpeck_ = new QRadioButton(QStringLiteral("G83 - Deep Drilling"), cycles);
  bpeck_->setObjectName(QStringLiteral("Bpeck"));
  cycleLayout->addWidget(bstd_);
  cycleLayout->addWidget(bpeck_);
  // clicked fires for the button the user presses, not for setChecked, so both buttons are
  // connected and the peck box is disabled by hand below to match the initial G81. Code that
  // changes the cycle itself must call UpdatePeck too.
  connect(bstd_, &QRadioButton::clicked, this, &DrillingParametersDialog::UpdatePeck);
  connect(bpeck_, &QRadioButton::clicked, this, &DrillingParametersDialog::UpdatePeck);
  zpeck_->setEnabled(false);

  const shell::OkCancelHelp okRow =
      shell::MakeOkCancelHelp(this, {QStringLiteral("&Ok"), QStringLiteral("Bok"),
                                     QStringLiteral("Bcancel"), QStringLiteral("SSCommand1")});
  QPushButton* ok = okRow.ok;
  QPushButton* cancel = okRow.cancel;
  QPushButton* help = okRow.help;
  connect(ok, &QPushButton::clicked, this, &DrillingParametersDialog::OkPressed);
  connect(cancel, &QPushButton::clicked, this, &DrillingParametersDialog::Cancel);
  connect(help, &QPushButton::clicked, this, &DrillingParametersDialog::HelpRequested);

  auto* grid = new QGridLayout(this);
  grid->addWidget(zdepth_->parentWidget(), 0, 0);
  grid->addWidget(zclear_->parentWidget(), 1, 0);
  grid->addWidget(zpeck_->parentWidget(), 2, 0);
  grid->addWidget(cycles, 0, 1, 2, 1);
  grid->addWidget(feed_->parentWidget(), 2, 1);
  QHBoxLayout* buttons = okRow.row;
  grid->addLayout(buttons, 3, 0, 1, 2);
}

DrillingParametersDialog& DrillingParametersDialog::Instance() {
  // The QPointer turns null if the dialog is destroyed, so the static never dangles.
  static QPointer<DrillingParametersDialog> dialog;
  return shell::SingleWindow(dialog, [] { return new DrillingParametersDialog; });
}

std::optional<toolpath::DrillCycleParams> DrillingParametersDialog::Ask() {
  DrillingParametersDialog& dialog = Instance();
  shell::OwnByMainWindow(&dialog);
  // Blocks in a nested event loop until the dialog ends. The answer is then read from the same
  // object, so closing must not delete it.
  dialog.exec();
  return dialog.Answer();
}

std::optional<toolpath::DrillCycleParams> DrillingParametersDialog::Answer() const {
  // A cancelled run does not clear params_, which may still hold the numbers of an earlier OK; the
  // result is what tells them apart.
  if (result() != QDialog::Accepted) return std::nullopt;
  return params_;
}

void DrillingParametersDialog::OkPressed() {
  if (EvaluateFieldsAtOk(*this)) Ok();
}

// Disabling keeps the text, so the peck depth is still there when G83 is chosen again.
void DrillingParametersDialog::UpdatePeck() { zpeck_->setEnabled(!bstd_->isChecked()); }

void DrillingParametersDialog::FollowUnits() {
  const bool metric = shell::Program().MetricUnits;
  // Entries survive a new show as long as the units are unchanged. The constructor fills in inch
  // values, so metricFields_ has to start as false to describe them.
  if (metric == metricFields_) return;
  metricFields_ = metric;
  struct Default {
    QLineEdit* field;
    const char* inch;
    const char* mm;
  };
  for (const Default& d : {Default{zdepth_, "-0.5", "-10.0"}, Default{zclear_, "0.1", "2.0"},
                           Default{zpeck_, "0.25", "6.0"}, Default{feed_, "5.0", "125.0"}}) {
    // Replaces the entries with defaults and does not convert them: a depth of -0.75 typed in
    // inches becomes -10.0 after a switch to metric, not -19.05.
    d.field->setText(QString::fromLatin1(metric ? d.mm : d.inch));
  }
}

void DrillingParametersDialog::showEvent(QShowEvent* event) {
  FollowUnits();
  adjustSize();
  shell::DialogBase::showEvent(event);
}

// params_ is written only after the last check, so a refusal leaves the previous set whole.
bool DrillingParametersDialog::AcceptDialog() {
  const float depth = Single(zdepth_);
  const float clearance = Single(zclear_);
  const float peck = Single(zpeck_);
  const float feed = Single(feed_);
  const bool deep = !bstd_->isChecked();
  // Always returns false, so a check can refuse and leave in one statement. Selecting the text
  // lets the next keystroke replace the refused value.
  auto refuse = [](QLineEdit* box, const char* message) {
    shell::Prompt().Message(QString::fromLatin1(message), shell::MessageButtons::Ok,
                            shell::MessageIcon::Exclamation);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
  };
  // Written as a negated "less than" so that equal planes are refused, and so is a NaN, which
  // depth >= clearance would let through. The inch defaults pass, as -0.5 is below 0.1.
  if (!(depth < clearance)) {
    return refuse(zdepth_, "-Z- Depth to Drill must be below the -R- Clearance Plane");
  }
  if (deep && !(peck > 0)) return refuse(zpeck_, "Deep Drill Peck Depth must be greater than 0");
  if (!(feed > 0)) return refuse(feed_, "Feedrate must be greater than 0");
  params_.Depth = depth;
  params_.Clearance = clearance;
  // Stored for G81 as well, where it was not checked and may be zero or negative; look at Cycle
  // before using it.
  params_.Peck = peck;
  params_.Feed = feed;
  params_.Cycle = deep ? 83 : 81;
  return true;
}

}  // namespace qbx::generators
