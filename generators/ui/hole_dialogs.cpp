/*
 * Builds the grid, bolt circle, linear and rectangle dialogs and turns their fields into the
 * pattern values that the drill writers take. At OK, CheckAtOk tests the hole counts, then the
 * pattern, then the number of records; TakeRun stores the pattern in taken_ and returns a run that
 * writes from a copy. The bolt circle and linear dialogs also keep some fields computed from
 * others, and these disabled fields still feed the pattern. The rectangle dialog leaves its
 * minimum hole count to a check inside the run.
 */
#include "generators/ui/hole_dialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "shell/core/numeric_helpers.h"
#include "platform/format/general_number.h"
#include "platform/format/picture_format.h"
#include "generators/core/counts.h"
#include "generators/core/drill_writer.h"
#include "generators/ui/pattern_picture.h"
#include "platform/toolpath/toolpath_record.h"
#include "shell/ui/field_binder.h"
#include "shell/ui/prompter.h"

namespace qbx::generators {

namespace {

// Field puts the box inside its captioned frame, so the frame is the box's parent. The layouts
// place the frame, which keeps caption and box together.
QWidget* FrameOf(QLineEdit* box) { return box->parentWidget(); }

// Fills writeHoles and not write, because a hole pattern can be written only with drilling
// parameters, which arrive as the argument when the step is called.
shell::GeneratorRun DrillRun(
    std::function<toolpath::ToolpathOutcome(const toolpath::DrillCycleParams&)> writeHoles) {
  shell::GeneratorRun run;
  run.writeHoles = std::move(writeHoles);
  return run;
}

QString Text(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// ---- Grid of holes ----------------------------------------------------------

GridDrillingDialog::GridDrillingDialog(QWidget* parent)
    : GeneratorDialog(QStringLiteral("Drill Grid Pattern"), kHelpContext, parent) {
  setObjectName(QStringLiteral("DrillGrid"));
  xstart_ = Field(QStringLiteral("Start Point in -X-"), QStringLiteral("xstart"), QStringLiteral("0.0"));
  ystart_ = Field(QStringLiteral("Start Point in -Y-"), QStringLiteral("Ystart"), QStringLiteral("0.0"));
  columns_ = Field(QStringLiteral("Number of Columns"), QStringLiteral("NholesX"), QStringLiteral("8.0"));
  rows_ = Field(QStringLiteral("Number of Rows"), QStringLiteral("NholesY"), QStringLiteral("8.0"));
  colSpacing_ = Field(QStringLiteral("Distance Between Columns"), QStringLiteral("Distbetcol"),
                      QStringLiteral("0.5"));
  rowSpacing_ = Field(QStringLiteral("Distance Between Rows"), QStringLiteral("Distbetrow"),
                      QStringLiteral("1.0"));
  angle_ = Field(QStringLiteral("Grid Pattern Angle"), QStringLiteral("Pang"), QStringLiteral("0.0"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(FrameOf(xstart_), 0, 0);
  grid->addWidget(FrameOf(ystart_), 1, 0);
  grid->addWidget(FrameOf(columns_), 2, 0);
  grid->addWidget(FrameOf(rows_), 3, 0);
  grid->addWidget(FrameOf(colSpacing_), 0, 1);
  grid->addWidget(FrameOf(rowSpacing_), 1, 1);
  grid->addWidget(FrameOf(angle_), 2, 1);
  grid->addWidget(Buttons(), 4, 0, 1, 2);
}

// Stops at the first refusal, so one press of OK shows one message. Start point and angle are not
// copied into p, so neither the pattern check nor the record count can depend on them.
bool GridDrillingDialog::CheckAtOk() {
  if (!CheckWholeCount(columns_) || !CheckWholeCount(rows_)) return false;
  GridPattern p;
  p.columns = Single(columns_);
  p.rows = Single(rows_);
  p.columnSpacing = Single(colSpacing_);
  p.rowSpacing = Single(rowSpacing_);
  return Accepted(CheckGridPattern(p)) && CheckBudget(CountGrid(p));
}

shell::GeneratorRun GridDrillingDialog::TakeRun() {
  // The values are placed by position and must follow the member order of GridPattern.
  taken_ = {Single(xstart_), Single(ystart_), Single(columns_), Single(rows_),
            Single(colSpacing_), Single(rowSpacing_), Single(angle_)};
  const GridPattern p = taken_;
  // Captures the copy p and not this, so the run still writes the values of this OK if the fields
  // are edited or the dialog is unloaded before the step is called.
  return DrillRun([p](const toolpath::DrillCycleParams& drilling) {
    return WriteGridPattern(toolpath::kToolpathFileName, p, drilling);
  });
}

// ---- Bolt circle and arc of holes ------------------------------------------

BoltCircleDrillingDialog::BoltCircleDrillingDialog(QWidget* parent)
    : GeneratorDialog(QStringLiteral("Drill Bolt Circle"), kHelpContext, parent) {
  setObjectName(QStringLiteral("DrillBC"));
  bbc_ = Option(QStringLiteral("Bolt Circle"), QStringLiteral("Bbc"), true);
  barc_ = Option(QStringLiteral("Arc of Holes"), QStringLiteral("Barc"), false);
  bccw_ = Option(QStringLiteral("Counter Clockwise"), QStringLiteral("Bccw"), true);
  bcw_ = Option(QStringLiteral("Clockwise"), QStringLiteral("Bcw"), false);
  auto* typeFrame = OptionFrame(QStringLiteral("Pattern Type"), QStringLiteral("TypeFrame"), {bbc_, barc_});
  auto* dirFrame = OptionFrame(QStringLiteral("Direction"), QStringLiteral("DirectionFrame"), {bccw_, bcw_});
  nholes_ = Field(QStringLiteral("Number of Holes"), QStringLiteral("Nholes"), QStringLiteral("8.0"));
  diameter_ = Field(QStringLiteral("Bolt Circle Diameter"), QStringLiteral("BC_Dia"), QStringLiteral("2.0"));
  firstAngle_ = Field(QStringLiteral("Angle of First Hole"), QStringLiteral("sang"), QStringLiteral("0.0"));
  xcent_ = Field(QStringLiteral("Center in -X-"), QStringLiteral("xcent"), QStringLiteral("0.0"));
  ycent_ = Field(QStringLiteral("Center in -Y-"), QStringLiteral("Ycent"), QStringLiteral("0.0"));
  angbet_ = Field(QStringLiteral("Angle Between Holes"), QStringLiteral("Angbet"), QStringLiteral("45.0"));
  // Bolt Circle is the option checked at the start, so this angle is computed and not typed. Its
  // first text already fits the first hole count: 360 / 8 = 45.
  angbet_->setEnabled(false);
  auto* grid = new QGridLayout(this);
  grid->addWidget(typeFrame, 0, 0);
  grid->addWidget(FrameOf(nholes_), 1, 0);
  grid->addWidget(FrameOf(diameter_), 2, 0);
  grid->addWidget(FrameOf(firstAngle_), 3, 0);
  grid->addWidget(dirFrame, 0, 1);
  grid->addWidget(FrameOf(angbet_), 1, 1);
  grid->addWidget(FrameOf(xcent_), 2, 1);
  grid->addWidget(FrameOf(ycent_), 3, 1);
  grid->addWidget(new PatternPicture(PatternPicture::Kind::kBoltCircle, this), 0, 2, 4, 1);
  grid->addWidget(Buttons(), 4, 0, 1, 3);
  // clicked comes from the user's click and not from setChecked, so checking the default option in
  // OptionFrame calls neither handler.
  connect(bbc_, &QRadioButton::clicked, this, &BoltCircleDrillingDialog::OnBoltCircleClicked);
  connect(barc_, &QRadioButton::clicked, this, &BoltCircleDrillingDialog::OnArcClicked);
  connect(&Fields(), &shell::FieldBinder::FieldAccepted, this, [this](QLineEdit* box, float) {
    if (box == nholes_) OnHoleCountLeft();
  });
  // A refused count refreshes the angle as well, so in bolt circle mode it follows whatever number
  // the text begins with.
  connect(&Fields(), &shell::FieldBinder::FieldRefused, this, [this](QLineEdit* box) {
    if (box == nholes_) OnHoleCountLeft();
  });
}

// Spreads the holes evenly over the full circle: 6 holes give 60 degrees. A count of 0, which is
// also what an empty text reads as, leaves the old angle in place and avoids the division by zero.
void BoltCircleDrillingDialog::FillAngleBetween() {
  const double holes = Value(nholes_);
  if (holes != 0) angbet_->setText(Text(format::FormatGeneral(360.0 / holes, 15)));
}

void BoltCircleDrillingDialog::OnBoltCircleClicked() {
  // Returning to Bolt Circle replaces an angle typed for an arc, unless the count is 0.
  FillAngleBetween();
  angbet_->setEnabled(false);
}

// The angle keeps its last value as the starting point for the arc, and from here on it belongs to
// the user.
void BoltCircleDrillingDialog::OnArcClicked() { angbet_->setEnabled(true); }

void BoltCircleDrillingDialog::OnHoleCountLeft() {
  // For an arc the angle is the user's own entry, so a new hole count must not overwrite it.
  if (bbc_->isChecked()) FillAngleBetween();
}

void BoltCircleDrillingDialog::DeriveAtOk() {
  // Brings the step in line with the hole count before CheckAtOk and TakeRun read it: 12 holes
  // give 30 degrees. The arc keeps its typed angle.
  if (bbc_->isChecked()) FillAngleBetween();
}

bool BoltCircleDrillingDialog::CheckAtOk() {
  if (!CheckWholeCount(nholes_)) return false;
  BoltCirclePattern p;
  p.holes = Single(nholes_);
  p.diameter = Single(diameter_);
  // Read from the same field in both modes, computed for a bolt circle and typed for an arc; the
  // second argument of the check below tells the two apart.
  p.stepDegrees = Single(angbet_);
  return Accepted(CheckBoltCirclePattern(p, barc_->isChecked())) &&
         CheckBudget(CountBoltCircle(p));
}

shell::GeneratorRun BoltCircleDrillingDialog::TakeRun() {
  // Placed by position, so the order must follow BoltCirclePattern. The last value is the
  // direction: 1 for clockwise, -1 for counter clockwise.
  taken_ = {Single(nholes_), Single(diameter_), Single(firstAngle_), Single(xcent_),
            Single(ycent_), Single(angbet_), static_cast<int16_t>(bcw_->isChecked() ? 1 : -1)};
  const BoltCirclePattern p = taken_;
  return DrillRun([p](const toolpath::DrillCycleParams& drilling) {
    return WriteBoltCircle(toolpath::kToolpathFileName, p, drilling);
  });
}

// ---- Linear pattern ---------------------------------------------------------

LinearDrillingDialog::LinearDrillingDialog(QWidget* parent)
    : GeneratorDialog(QStringLiteral("Drill Linear Pattern"), kHelpContext, parent) {
  setObjectName(QStringLiteral("Drilllin"));
  bendp_ = Option(QStringLiteral("End Point"), QStringLiteral("BEndp"), true);
  // The doubled ampersand is shown as a single one; one alone would mark the next character as the
  // accelerator.
  bdistang_ = Option(QStringLiteral("Angle && Distance"), QStringLiteral("Bdistang"), false);
  auto* modeFrame = OptionFrame(QStringLiteral("Pattern Specified by:"), QStringLiteral("ModeFrame"),
                                {bendp_, bdistang_});
  nholes_ = Field(QStringLiteral("Number of Holes"), QStringLiteral("Nholes"), QStringLiteral("8.0"));
  xstart_ = Field(QStringLiteral("Start Point in -X-"), QStringLiteral("xstart"), QStringLiteral("0.0"));
  ystart_ = Field(QStringLiteral("Start Point in -Y-"), QStringLiteral("Ystart"), QStringLiteral("0.0"));
  angle_ = Field(QStringLiteral("Pattern Angle"), QStringLiteral("Pang"), QStringLiteral("0.0"));
  spacing_ = Field(QStringLiteral("Distance Between Holes"), QStringLiteral("Distbet"), QStringLiteral("0.5"));
  xend_ = Field(QStringLiteral("End Point in -X-"), QStringLiteral("xend"), QStringLiteral("3.5"));
  yend_ = Field(QStringLiteral("End Point in -Y-"), QStringLiteral("Yend"), QStringLiteral("0.0"));
  // End Point mode is checked at the start, so angle and spacing are the computed pair. Their
  // first texts agree with the others: from X 0.0 to 3.5 with 8 holes leaves 7 gaps of 0.5 at
  // angle 0.
  angle_->setEnabled(false);
  spacing_->setEnabled(false);
  auto* grid = new QGridLayout(this);
  grid->addWidget(modeFrame, 0, 0);
  grid->addWidget(FrameOf(nholes_), 1, 0);
  grid->addWidget(FrameOf(xstart_), 2, 0);
  grid->addWidget(FrameOf(ystart_), 3, 0);
  grid->addWidget(FrameOf(angle_), 0, 1);
  grid->addWidget(FrameOf(spacing_), 1, 1);
  grid->addWidget(FrameOf(xend_), 2, 1);
  grid->addWidget(FrameOf(yend_), 3, 1);
  grid->addWidget(new PatternPicture(PatternPicture::Kind::kLinear, this), 0, 2, 4, 1);
  grid->addWidget(Buttons(), 4, 0, 1, 3);
  connect(bendp_, &QRadioButton::clicked, this, &LinearDrillingDialog::UpdateLinearMode);
  connect(bdistang_, &QRadioButton::clicked, this, &LinearDrillingDialog::UpdateLinearMode);
  // A button's loss of focus is an event sent to the button and not a signal, so the dialog has to
  // filter it to notice it.
  bendp_->installEventFilter(this);
  bdistang_->installEventFilter(this);
  // After the evaluation of any of the seven fields, accepted or refused.
  connect(&Fields(), &shell::FieldBinder::FieldAccepted, this,
          [this](QLineEdit*, float) { UpdateLinearMode(); });
  connect(&Fields(), &shell::FieldBinder::FieldRefused, this,
          [this](QLineEdit*) { UpdateLinearMode(); });
}

bool LinearDrillingDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == bendp_ || watched == bdistang_)) {
    UpdateLinearMode();
  }
  // The event is passed on to the base class whether or not it triggered an update, so the button
  // still handles its own focus change.
  return GeneratorDialog::eventFilter(watched, event);
}

// Recomputes the pair of fields that the chosen mode does not let the user type: angle and spacing
// from the end point, or the end point from angle and spacing. The inputs are read before the
// first setText, so the result does not depend on the order of the writes.
void LinearDrillingDialog::UpdateLinearMode() {
  const float xend = Single(xend_), yend = Single(yend_);
  const float xstart = Single(xstart_), ystart = Single(ystart_);
  const float spacing = Single(spacing_), angle = Single(angle_);
  // A text that gives no usable count is treated as 0 holes; the message about it is left to
  // CheckAtOk.
  const int n = Count16(Value(nholes_)).value_or(0);
  const float dx = xend - xstart;
  const float dy = yend - ystart;
  // The squares are formed in double, so large coordinates do not overflow float before the root
  // is taken.
  const float length = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
  const bool endPoint = bendp_->isChecked();
  if (endPoint) {
    angle_->setText(Text(format::FormatGeneral(
        static_cast<double>(shell::DirectionAngle(dx, dy)) * kRadiansToDegrees, 15)));
    // n holes have n - 1 gaps: a length of 3.5 with 8 holes gives 0.5. With one hole or none there
    // is no gap to divide by, so the whole length is shown.
    const double step = n <= 1 ? length : static_cast<double>(length) / (n - 1);
    spacing_->setText(Text(format::FormatNumber(static_cast<float>(step), "###0.0######")));
  } else {
    const float a = static_cast<float>(angle * kDegreesToRadians);
    // Distance from the first hole to the last: 8 holes spaced 0.5 give 3.5, so at angle 0 the end
    // lies 3.5 beyond the start in X and level with it in Y. A single hole gives 0, and the end
    // equals the start.
    const double along = static_cast<double>(n - 1) * spacing;
    xend_->setText(Text(format::FormatNumber(
        static_cast<float>(xstart + std::cos(static_cast<double>(a)) * along), "###0.0######")));
    yend_->setText(Text(format::FormatNumber(
        static_cast<float>(ystart + std::sin(static_cast<double>(a)) * along), "###0.0######")));
  }
  // One pair is always open and the other closed, so a computed value cannot be typed over.
  angle_->setEnabled(!endPoint);
  spacing_->setEnabled(!endPoint);
  xend_->setEnabled(endPoint);
  yend_->setEnabled(endPoint);
}

bool LinearDrillingDialog::CheckAtOk() {
  if (!CheckWholeCount(nholes_)) return false;
  LinearPattern p;
  p.holes = Single(nholes_);
  // In End Point mode this is the computed spacing, so the check sees the result of
  // UpdateLinearMode and not the end point itself.
  p.spacing = Single(spacing_);
  return Accepted(CheckLinearPattern(p, bendp_->isChecked())) && CheckBudget(CountLinear(p));
}

shell::GeneratorRun LinearDrillingDialog::TakeRun() {
  // The end point is not part of the pattern. In End Point mode it reaches the writer only through
  // the computed angle and spacing, which must therefore be up to date by now.
  taken_ = {Single(nholes_), Single(xstart_), Single(ystart_), Single(angle_), Single(spacing_)};
  const LinearPattern p = taken_;
  return DrillRun([p](const toolpath::DrillCycleParams& drilling) {
    return WriteLinearPattern(toolpath::kToolpathFileName, p, drilling);
  });
}

// ---- Rectangle of holes -----------------------------------------------------

RectangleDrillingDialog::RectangleDrillingDialog(QWidget* parent)
    : GeneratorDialog(QStringLiteral("Drill Rectangle Pattern"), kHelpContext, parent) {
  setObjectName(QStringLiteral("DrillRect"));
  // A fixed border.
  setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
  xstart_ = Field(QStringLiteral("Start Point in -X-"), QStringLiteral("xstart"), QStringLiteral("0.0"));
  ystart_ = Field(QStringLiteral("Start Point in -Y-"), QStringLiteral("Ystart"), QStringLiteral("0.0"));
  holesX_ = Field(QStringLiteral("Number of Holes in -X-"), QStringLiteral("NholesX"), QStringLiteral("8.0"));
  holesY_ = Field(QStringLiteral("Number of Holes in -Y-"), QStringLiteral("NholesY"), QStringLiteral("8.0"));
  xend_ = Field(QStringLiteral("Opposite Corner in -X-"), QStringLiteral("xend"), QStringLiteral("5.0"));
  yend_ = Field(QStringLiteral("Opposite Corner in -Y-"), QStringLiteral("Yend"), QStringLiteral("4.0"));
  angle_ = Field(QStringLiteral("Pattern Angle"), QStringLiteral("Pang"), QStringLiteral("0.0"));
  auto* grid = new QGridLayout(this);
  // Holds the dialog at its size hint, so it cannot be resized on platforms where the Windows
  // border flag has no effect.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  grid->addWidget(FrameOf(xstart_), 0, 0);
  grid->addWidget(FrameOf(ystart_), 1, 0);
  grid->addWidget(FrameOf(holesX_), 2, 0);
  grid->addWidget(FrameOf(holesY_), 3, 0);
  grid->addWidget(FrameOf(xend_), 0, 1);
  grid->addWidget(FrameOf(yend_), 1, 1);
  grid->addWidget(FrameOf(angle_), 2, 1);
  grid->addWidget(Buttons(), 4, 0, 1, 2);
}

bool RectangleDrillingDialog::CheckAtOk() {
  // A count below 2 is left to the count check of the run, with its message.
  for (QLineEdit* box : {holesX_, holesY_}) {
    // A count of 7.5 is refused here as not whole, while 1.5 is below 2 and passes on to the check
    // of the run.
    if (Single(box) >= 2 && !CheckWholeCount(box)) return false;
  }
  const RectanglePattern p = Entered();
  // Answering true lets OK go on to the run, whose check shows the message. The pattern check and
  // the record count are therefore reached only with at least 2 holes in each direction.
  if (p.holesX < 2 || p.holesY < 2) return true;
  return Accepted(CheckRectanglePattern(p)) && CheckBudget(CountRectangle(p));
}

// The one reading used by both CheckAtOk and TakeRun. The order is that of RectanglePattern, with
// both corners before the counts, and differs from the order in which the fields are built.
RectanglePattern RectangleDrillingDialog::Entered() const {
  return {Single(xstart_), Single(ystart_), Single(xend_), Single(yend_),
          Single(holesX_), Single(holesY_), Single(angle_)};
}

shell::GeneratorRun RectangleDrillingDialog::TakeRun() {
  taken_ = Entered();
  const RectanglePattern p = taken_;
  shell::GeneratorRun run = DrillRun([p](const toolpath::DrillCycleParams& drilling) {
    return WriteRectanglePattern(toolpath::kToolpathFileName, p, drilling);
  });
  // Works on its own copy of the pattern, like the write step. Both directions must reach 2: 2 by
  // 2 passes, 1 by 8 gets the message and answers false.
  run.check = [p] {
    if (p.holesX >= 2 && p.holesY >= 2) return true;
    shell::Prompt().Message(QStringLiteral("You Must have at Least 2 Holes In each Direction"),
                            shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    return false;
  };
  return run;
}

}  // namespace qbx::generators
