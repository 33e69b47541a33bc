/*
 * Lays out the ellipse dialog's boxes and options and turns them into one EllipsePath value. The
 * base dialog drives it at OK: CheckAtOk tests a fresh reading of the boxes, then TakeRun reads
 * them again and gives the shell a write step holding its own copy. Check and run both read
 * through Values, so they see the same conversions. The boxes start with inch values, and those
 * that hold a size, depth or feed also get a metric first value.
 */
#include "generators/ui/ellipse_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "generators/ui/motion_picture.h"
#include "platform/toolpath/toolpath_record.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/field_binder.h"
#include "shell/ui/prompter.h"

namespace qbx::generators {

namespace {

// A frame of two options, the first one checked.
QGroupBox* Choice(QWidget* parent, const QString& caption, const QString& name, QRadioButton* a,
                  QRadioButton* b) {
  QGroupBox* frame = shell::OptionFrame(parent, caption, name, {a, b});
  // Checked only after the frame has taken both options in: radio buttons of one parent exclude
  // each other, so the choice has to be made among the final siblings.
  a->setChecked(true);
  return frame;
}

// An option without parent: it joins the dialog when its frame takes it in.
QRadioButton* Radio(const QString& caption, const QString& name) {
  return shell::NamedOption(nullptr, caption, name);
}

}  // namespace

// Adds one captioned row and returns its edit box. Attaching the box to the field binder is what
// brings it into the evaluation at OK; Single would still read a box that was not attached, but
// unevaluated.
QLineEdit* EllipseDialog::Labelled(QGridLayout* grid, int row, const QString& label,
                                 const QString& name, const QString& start) {
  QLineEdit* box = shell::AddCaptionedBox(this, grid, row, 0, label, name, start).box;
  Fields().Attach(box);
  return box;
}

EllipseDialog::EllipseDialog(QWidget* parent)
    : GeneratorDialog(QStringLiteral("Ellipse Generator"), kHelpContext, parent) {
  setObjectName(QStringLiteral("EllipseForm"));
  auto* fields = new QGridLayout;
  // Counts up with each call below, so the order of the calls is the order of the rows on screen.
  int row = 0;
  centerX_ = Labelled(fields, row++, QStringLiteral("Center -X- :"), QStringLiteral("CenterX"), QStringLiteral("0.0"));
  centerY_ = Labelled(fields, row++, QStringLiteral("Center -Y- :"), QStringLiteral("CenterY"), QStringLiteral("0.0"));
  major_ = Labelled(fields, row++, QStringLiteral("Major Axis :"), QStringLiteral("MajorAxis"), QStringLiteral("3.0"));
  minor_ = Labelled(fields, row++, QStringLiteral("Minor Axis :"), QStringLiteral("MinorAxis"), QStringLiteral("1.5"));
  tilt_ = Labelled(fields, row++, QStringLiteral("Tilt Angle :"), QStringLiteral("TiltAng"), QStringLiteral("0.0"));
  start_ = Labelled(fields, row++, QStringLiteral("Start Angle :"), QStringLiteral("StartAng"), QStringLiteral("0.0"));
  end_ = Labelled(fields, row++, QStringLiteral("End Angle :"), QStringLiteral("EndAng"), QStringLiteral("360.0"));
  inc_ = Labelled(fields, row++, QStringLiteral("Angular Increment:"), QStringLiteral("Anginc"), QStringLiteral("5.0"));
  depth_ = Labelled(fields, row++, QStringLiteral("-Z- Depth :"), QStringLiteral("Zdepth"), QStringLiteral("-0.5"));
  zclear_ = Labelled(fields, row++, QStringLiteral("-Z- Clearance Plane"), QStringLiteral("Zclear"), QStringLiteral("0.1"));
  feed_ = Labelled(fields, row++, QStringLiteral("Feed :"), QStringLiteral("Feed"), QStringLiteral("7.5"));

  auto* toolLabel = new QLabel(QStringLiteral("Tool Diameter"), this);
  toolLabel->setAlignment(Qt::AlignCenter);
  td_ = new QLineEdit(QStringLiteral("0.5"), this);
  td_->setObjectName(QStringLiteral("TD"));
  // This box stands in no group frame, so FieldCaption can name it only through a label that has
  // it as buddy. Without the buddy, the message about an emptied box would say TD instead of Tool
  // Diameter.
  toolLabel->setBuddy(td_);
  Fields().Attach(td_);
  // The same first values in millimetres.
  for (const auto& [box, mm] : {std::pair{major_, "75.0"}, {minor_, "40.0"}, {depth_, "-10.0"},
                                {zclear_, "2.0"}, {feed_, "190.0"}, {td_, "12.0"}}) {
    // Takes the box's present text as the inch value, so it must run after the box was filled: the
    // major axis pairs 3.0 with 75.0. The centre starts at 0 in either unit and angles have no
    // length unit, so they are not listed.
    MetricFirstValue(box, mm);
  }

  outside_ = Radio(QStringLiteral("Outside"), QStringLiteral("Boutside"));
  inside_ = Radio(QStringLiteral("Inside"), QStringLiteral("Binside"));
  cw_ = Radio(QStringLiteral("CW"), QStringLiteral("Bcw"));
  ccw_ = Radio(QStringLiteral("CCW"), QStringLiteral("Bccw"));
  auto* position = Choice(this, QStringLiteral("Tool Position"), QStringLiteral("PositionFrame"), outside_, inside_);
  auto* direction = Choice(this, QStringLiteral("Direction"), QStringLiteral("DirectionFrame"), cw_, ccw_);

  auto* side = new QVBoxLayout;
  side->addWidget(toolLabel);
  side->addWidget(td_);
  side->addWidget(position);
  side->addWidget(direction);
  side->addStretch(1);

  const shell::OkCancelHelp okRow =
      shell::MakeOkCancelHelp(this, {QStringLiteral("O&k"), QStringLiteral("BOK"),
                                     QStringLiteral("Command2"), QStringLiteral("Command1")});
  QHBoxLayout* buttons = okRow.row;
  QPushButton* ok = okRow.ok;
  QPushButton* cancel = okRow.cancel;
  QPushButton* help = okRow.help;
  connect(ok, &QPushButton::clicked, this, &GeneratorDialog::OkPressed);
  connect(cancel, &QPushButton::clicked, this, &GeneratorDialog::Cancel);
  connect(help, &QPushButton::clicked, this, &GeneratorDialog::HelpRequested);

  auto* grid = new QGridLayout(this);
  auto* picture = new MotionPicture(MotionPicture::Kind::kEllipse, this);
  picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  grid->addWidget(picture, 0, 0);
  grid->addLayout(fields, 0, 1);
  grid->addLayout(side, 0, 2);
  grid->addLayout(buttons, 1, 0, 1, 3);
}

// Reads the texts as they stand, without checking them; a box with no leading number counts as 0.
// One option per frame is enough to read, since the other is its opposite: inside false means
// outside, ccw false means clockwise.
EllipsePath EllipseDialog::Values() const {
  EllipsePath p;
  p.centerX = Single(centerX_);
  p.centerY = Single(centerY_);
  p.majorAxis = Single(major_);
  p.minorAxis = Single(minor_);
  p.tilt = Single(tilt_);
  p.startAngle = Single(start_);
  p.endAngle = Single(end_);
  p.increment = Single(inc_);
  p.toolDiameter = Single(td_);
  p.depth = Single(depth_);
  p.feed = Single(feed_);
  p.clearance = Single(zclear_);
  p.inside = inside_->isChecked();
  p.ccw = ccw_->isChecked();
  return p;
}

// Returning false makes OkPressed stop before the run, which keeps the dialog open.
bool EllipseDialog::CheckAtOk() {
  const auto refusal = CheckEllipsePath(Values());
  if (!refusal) return true;
  shell::Prompt().Message(QString::fromStdString(refusal->message), shell::MessageButtons::Ok,
                          shell::MessageIcon::Exclamation);
  QLineEdit* box = nullptr;
  // Maps the refused field to its box. kNone leaves box null, so the message is shown and the
  // focus stays where it was.
  switch (refusal->field) {
    case EllipseField::kMajorAxis: box = major_; break;
    case EllipseField::kMinorAxis: box = minor_; break;
    case EllipseField::kIncrement: box = inc_; break;
    case EllipseField::kToolDiameter: box = td_; break;
    case EllipseField::kClearance: box = zclear_; break;
    case EllipseField::kEndAngle: box = end_; break;
    case EllipseField::kFeed: box = feed_; break;
    case EllipseField::kNone: break;
  }
  if (box != nullptr) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
  }
  return false;
}

shell::GeneratorRun EllipseDialog::TakeRun() {
  const EllipsePath p = Values();
  shell::GeneratorRun run;
  // The lambda owns a copy of p and does not touch the dialog. It fills write, which takes no
  // drilling parameters, unlike the writeHoles step of the hole patterns.
  run.write = [p] { return WriteEllipsePath(toolpath::kToolpathFileName, p); };
  return run;
}

}  // namespace qbx::generators
