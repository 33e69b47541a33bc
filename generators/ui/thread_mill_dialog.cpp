/*
 * Collects the measurements of a thread milling path, checks them and hands the writer a fixed
 * copy. The base dialog supplies the captioned fields, the buttons and the OK sequence, into which
 * CheckAtOk and TakeRun are hooked. Both of them go through Values, so the check and the writer
 * read the boxes in the same way. The two check boxes together decide the hand of the thread, and
 * its label is renewed whenever either one changes.
 */
#include "generators/ui/thread_mill_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <utility>

#include "platform/format/picture_format.h"
#include "generators/ui/motion_picture.h"
#include "platform/toolpath/toolpath_record.h"
#include "shell/ui/field_binder.h"
#include "shell/ui/prompter.h"

namespace qbx::generators {

ThreadMillDialog::ThreadMillDialog(QWidget* parent)
    : GeneratorDialog(QStringLiteral("Thread Milling"), kHelpContext, parent) {
  setObjectName(QStringLiteral("tmillform"));
  tdia_ = Field(QStringLiteral("Tool Diameter"), QStringLiteral("Tdia"), QStringLiteral("0.5"));
  mad_ = Field(QStringLiteral("Major Diameter"), QStringLiteral("Mad"), QStringLiteral("1.0"));
  tangle_ = Field(QStringLiteral("Taper Angle"), QStringLiteral("tangle"), QStringLiteral("0.0"));
  pitch_ = Field(QStringLiteral("Thread Pitch"), QStringLiteral("Pitch"), QStringLiteral("0.0625"));
  zfirst_ = Field(QStringLiteral("-Z- of First Thread"), QStringLiteral("Zfirst"), QStringLiteral("0.0"));
  zclear_ = Field(QStringLiteral("-Z- Clearance Plane"), QStringLiteral("Zclear"), QStringLiteral("0.1"));
  astep_ = Field(QStringLiteral("Angular Step "), QStringLiteral("Astep"), QStringLiteral("1.0"));
  feed_ = Field(QStringLiteral("\tFeed Rate"), QStringLiteral("Feed"), QStringLiteral("5.0"));
  nthrds_ = Field(QStringLiteral("Number of Threads"), QStringLiteral("nthrds"), QStringLiteral("5.0"));
  // The same first values in millimetres.
  for (const auto& [box, mm] : {std::pair{tdia_, "12.0"}, {mad_, "24.0"}, {pitch_, "1.5"},
                                {zclear_, "2.0"}, {feed_, "125.0"}}) {
    // Only the boxes whose first value depends on the units are listed; the angles, the thread
    // count and a Z of 0.0 hold for both.
    MetricFirstValue(box, mm);
  }
  cbinternal_ = new QCheckBox(QStringLiteral("Internal Thread"), this);
  cbinternal_->setObjectName(QStringLiteral("Cbinternal"));
  cbinternal_->setChecked(true);
  cbcw_ = new QCheckBox(QStringLiteral("Mill Clockwise"), this);
  cbcw_->setObjectName(QStringLiteral("Cbcw"));
  cbcw_->setChecked(true);
  hand_ = new QLabel(this);
  hand_->setObjectName(QStringLiteral("HandLabel"));

  auto* grid = new QGridLayout(this);
  QLineEdit* left[] = {tdia_, mad_, tangle_, pitch_, zfirst_};
  QLineEdit* middle[] = {zclear_, astep_, feed_, nthrds_};
  // Each edit box sits inside its own captioned frame, so it is the frame, the box's parent, that
  // goes into the grid. The loop limits 5 and 4 are the lengths of the two arrays and have to
  // change with them.
  for (int i = 0; i < 5; ++i) grid->addWidget(left[i]->parentWidget(), i, 0);
  for (int i = 0; i < 4; ++i) grid->addWidget(middle[i]->parentWidget(), i, 1);
  grid->addWidget(cbinternal_, 4, 1);
  grid->addWidget(cbcw_, 5, 1);
  grid->addWidget(hand_, 6, 1);
  auto* picture = new MotionPicture(MotionPicture::Kind::kThreadMill, this);
  // The picture spans rows 0 to 6 beside the fields, which leaves row 7 to the buttons.
  grid->addWidget(picture, 0, 2, 7, 1);
  grid->addWidget(Buttons(), 7, 0, 1, 3);

  // clicked answers only the user, while toggled below also answers a setChecked made by code. So
  // the hand label follows both, and the diameter's caption only a click.
  connect(cbinternal_, &QCheckBox::clicked, this, &ThreadMillDialog::OnInternalThreadClicked);
  for (QCheckBox* box : {cbinternal_, cbcw_}) {
    connect(box, &QCheckBox::toggled, this, &ThreadMillDialog::ShowHand);
  }
  // The boxes were checked before the signals were connected, so the first text has to be set
  // here.
  ShowHand();
  connect(&Fields(), &shell::FieldBinder::FieldAccepted, this, [this](QLineEdit* box, float) {
    if (box != nthrds_) return;
    // The number of turns is a whole number: the field shows what is used.
    const double whole = std::floor(Value(nthrds_));
    // An entry of 5.7 becomes 5 and is shown as 5.0. Writing it back means that Values later reads
    // the whole number too.
    nthrds_->setText(QString::fromStdString(format::FormatNumber(whole, "###0.0#####")));
  });
}

// The diameter means the major one for an internal thread and the minor one for an external
// thread, so its caption changes while the number stays. The cast relies on Field having put the
// box directly into a group box.
void ThreadMillDialog::OnInternalThreadClicked() {
  auto* frame = qobject_cast<QGroupBox*>(mad_->parentWidget());
  frame->setTitle(cbinternal_->isChecked() ? QStringLiteral("Major Diameter")
                                           : QStringLiteral("Minor Diameter"));
}

void ThreadMillDialog::ShowHand() {
  hand_->setText(CutsRightHand(cbinternal_->isChecked(), cbcw_->isChecked())
                     ? QStringLiteral("Right-hand thread")
                     : QStringLiteral("Left-hand thread"));
}

ThreadMill ThreadMillDialog::Values() const {
  ThreadMill p;
  p.toolDiameter = Single(tdia_);
  p.diameter = Single(mad_);
  p.taper = Single(tangle_);
  p.pitch = Value(pitch_);
  p.firstZ = Single(zfirst_);
  p.clearance = Single(zclear_);
  p.step = Single(astep_);
  p.feed = Single(feed_);
  p.threads = Single(nthrds_);
  p.internal = cbinternal_->isChecked();
  p.clockwise = cbcw_->isChecked();
  return p;
}

// Returns true to let OK go on. On a refusal it shows the message first and moves the focus
// afterwards, because the message box takes the focus while it is open.
bool ThreadMillDialog::CheckAtOk() {
  const auto refusal = CheckThreadMill(Values());
  if (!refusal) return true;
  shell::Prompt().Message(QString::fromStdString(refusal->message), shell::MessageButtons::Ok,
                          shell::MessageIcon::Exclamation);
  // Stays null when the refusal names no field; the message is then shown and the focus is left
  // alone.
  QLineEdit* box = nullptr;
  switch (refusal->field) {
    case ThreadMillField::kToolDiameter: box = tdia_; break;
    case ThreadMillField::kStep: box = astep_; break;
    case ThreadMillField::kThreads: box = nthrds_; break;
    case ThreadMillField::kClearance: box = zclear_; break;
    case ThreadMillField::kDiameter: box = mad_; break;
    case ThreadMillField::kPitch: box = pitch_; break;
    case ThreadMillField::kFeed: box = feed_; break;
    case ThreadMillField::kNone: break;
  }
  if (box != nullptr) {
    box->setFocus(Qt::OtherFocusReason);
    // With the whole text selected, the next key typed replaces the refused value.
    box->selectAll();
  }
  return false;
}

shell::GeneratorRun ThreadMillDialog::TakeRun() {
  const ThreadMill p = Values();
  shell::GeneratorRun run;
  // The values are captured by copy, so the run writes what the fields held when it was taken,
  // whatever happens to the dialog before the write.
  run.write = [p] { return WriteThreadMill(toolpath::kToolpathFileName, p); };
  return run;
}

}  // namespace qbx::generators
