/*
 * Implements four small geometry calculators: taper, chamfer depth, dovetail and countersink. Each
 * constructor lays out fields and results through the base class and binds every input to a
 * handler that runs when the box is left. The handler reads the boxes, passes the numbers to a
 * core function and writes the returned texts into the dialog. No numeric result is stored, so
 * each Report is put together from the texts on display. Zero lengths and angles that the formulas
 * cannot take are replaced in the box before the recalculation reads it.
 */
#include "calculators/ui/angle_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "calculators/core/taper_and_angles.h"
#include "shell/core/numeric_helpers.h"
#include "shell/core/program_state.h"

namespace qbx::calculators {

namespace {
// Read afresh at each call, so a change of units takes effect at the next recalculation or report.
bool Metric() { return shell::Program().MetricUnits; }
// Narrows to single precision, for the near-zero tests and for the core functions of the chamfer
// and countersink dialogs.
float Single(const QLineEdit* box) { return static_cast<float>(CalculatorDialog::Number(box)); }
}  // namespace

// --- TaperDialog ----------------------------------------------------------------

TaperDialog::TaperDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("Taperform"));
  setWindowTitle(QStringLiteral("Shaft and Pin Taper Calculator"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  dia1_ = AddField(QStringLiteral("Dia #1:"), QStringLiteral("dia1"), QStringLiteral("1.5000"));
  dia2_ = AddField(QStringLiteral("Dia #2:"), QStringLiteral("dia2"), QStringLiteral("2.5000"));
  olen_ = AddField(QStringLiteral("Length:"), QStringLiteral("Olen"), QStringLiteral("4.0000"));
  incangle_ = AddField(QStringLiteral("Included Angle:"), QStringLiteral("Incangle"), QStringLiteral("0.0"));
  hangle_ = AddResult(QStringLiteral("Angle -A-: "), QStringLiteral("hangle"), QStringLiteral("0.00000 "));
  label4_ = AddResult(QStringLiteral("Taper Per Foot: "), QStringLiteral("Label4"),
                      QStringLiteral("0.00000"), &label5_);
  // This is the caption of the taper result, kept as a member because Recalc changes its wording
  // along with the value.
  label5_->setObjectName(QStringLiteral("Label5"));
  AddOk(QStringLiteral("O&k"), QStringLiteral("BOK"));
  AddCancel(QStringLiteral("C&ancel"), QStringLiteral("Command2"));
  AddHelp(QStringLiteral("&Help"), QStringLiteral("Command1"));
  // The numbers tell RecalcTaper which field was edited: 1 and 2 are the diameters, 3 the length
  // (passed by LengthLeft) and 4 the included angle.
  BindField(dia1_, [this] { Recalc(1); });
  BindField(dia2_, [this] { Recalc(2); });
  BindField(olen_, [this] { LengthLeft(); });
  BindField(incangle_, [this] { Recalc(4); });
}

void TaperDialog::LengthLeft() {
  // A length of about zero is refused with a message and replaced by 1.0, and the focus goes back
  // to the box. The replacement must come before Recalc, which reads the length from the box:
  // typing 0 recalculates with 1.0.
  if (shell::IsNearZero(Single(olen_))) {
    Refuse(kTaperLengthMessage, /*exclamation=*/true);
    olen_->setText(QStringLiteral("1.0"));
    olen_->setFocus();
  }
  Recalc(3);
}

void TaperDialog::Recalc(int changedField) {
  // All four inputs are read before any is written, so the result does not mix old and new values.
  // Every box is then rewritten, the edited one included, since changing one quantity can change
  // the others.
  const TaperTexts t = RecalcTaper(changedField, Number(dia1_), Number(dia2_), Number(olen_),
                                   Number(incangle_), Metric());
  SetBytes(dia1_, t.dia1);
  SetBytes(dia2_, t.dia2);
  SetBytes(olen_, t.length);
  SetBytes(incangle_, t.includedAngle);
  SetBytes(hangle_, t.halfAngle);
  SetBytes(label5_, t.taperPerFootLabel);
  SetBytes(label4_, t.taperPerFoot);
}

std::string TaperDialog::Report() const {
  // Passes on the texts as shown, without recalculating; the half angle is not among them.
  return TaperReport({Bytes(dia1_), Bytes(dia2_), Bytes(olen_), Bytes(incangle_),
                      Bytes(label4_->text())},
                     Metric());
}

// --- ChamferDepthDialog ----------------------------------------------------------

ChamferDepthDialog::ChamferDepthDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("chamferdepth"));
  setWindowTitle(QStringLiteral("Chamfer Depth Calculator"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  dia2_ = AddField(QStringLiteral("Chamfer Diameter:"), QStringLiteral("dia2"), QStringLiteral("0.625"));
  incangle_ = AddField(QStringLiteral("Included Angle:"), QStringLiteral("Incangle"), QStringLiteral("60.0"));
  QLabel* label5 = nullptr;
  // Shows the start text until one of the fields is left, as the constructor does not calculate.
  label4_ = AddResult(QStringLiteral("-Z- Depth: "), QStringLiteral("Label4"),
                      QStringLiteral("0.00000"), &label5);
  label5->setObjectName(QStringLiteral("Label5"));
  AddOk(QStringLiteral("O&k"), QStringLiteral("BOK"));
  AddCancel(QStringLiteral("C&ancel"), QStringLiteral("Command2"));
  AddHelp(QStringLiteral("&Help"), QStringLiteral("Command1"));
  BindField(dia2_, [this] { Recalc(); });
  BindField(incangle_, [this] {
    // An angle of about zero is put back to 60.0 before Recalc reads the box, so the depth shown
    // belongs to the replacement angle.
    if (shell::IsNearZero(Single(incangle_))) {
      Refuse(kChamferAngleMessage, /*exclamation=*/true);
      incangle_->setText(QStringLiteral("60.0"));
      incangle_->setFocus();
    }
    Recalc();
  });
}

void ChamferDepthDialog::Recalc() {
  // Writes the result only; unlike in the taper dialog, the inputs stay as typed.
  SetBytes(label4_, ChamferDepthText(Single(dia2_), Single(incangle_)));
}

std::string ChamferDepthDialog::Report() const {
  return ChamferDepthReport(Bytes(dia2_), Bytes(incangle_), Bytes(label4_->text()));
}

// --- DovetailDialog --------------------------------------------------------------

DovetailDialog::DovetailDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("Dovetailform"));
  setWindowTitle(QStringLiteral("Dovetail Measurements"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  auto* figure = new QWidget(this);
  auto* figureLayout = new QHBoxLayout(figure);
  // Both radio buttons have the same parent, which makes them exclude each other; the code can
  // therefore ask the male button alone.
  male_ = new QRadioButton(QStringLiteral("Male"), figure);
  male_->setObjectName(QStringLiteral("Option1"));
  female_ = new QRadioButton(QStringLiteral("Female"), figure);
  female_->setObjectName(QStringLiteral("Option2"));
  male_->setChecked(true);
  figureLayout->addWidget(male_);
  figureLayout->addWidget(female_);
  AddRow(figure);
  dia1_ = AddField(QStringLiteral("Width \"A\":"), QStringLiteral("dia1"), QStringLiteral("1.5000"),
                   &label11_);
  label11_->setObjectName(QStringLiteral("Label11"));
  dia2_ = AddField(QStringLiteral("Heigth \"H\":"), QStringLiteral("dia2"), QStringLiteral("1.0000"));
  // Member and object names do not match the meaning here: this box holds the dovetail angle, the
  // next one the pin diameter. RecalcDovetail and DovetailReport rely on this order.
  olen_ = AddField(QStringLiteral("Angle:"), QStringLiteral("Olen"), QStringLiteral("60.0000"));
  incangle_ = AddField(QStringLiteral("Pin Diameter:"), QStringLiteral("Incangle"), QStringLiteral("0.6250"));
  hangle_ = AddResult(QStringLiteral("Dimension -X-: "), QStringLiteral("hangle"),
                      QStringLiteral("0.00000 "), &label1_);
  QLabel* label5 = nullptr;
  label4_ = AddResult(QStringLiteral("Dimension -C-: "), QStringLiteral("Label4"),
                      QStringLiteral("0.00000"), &label5);
  label1_->setObjectName(QStringLiteral("Label1"));
  label5->setObjectName(QStringLiteral("Label5"));
  AddOk(QStringLiteral("O&k"), QStringLiteral("BOK"));
  AddCancel(QStringLiteral("C&ancel"), QStringLiteral("Command2"));
  AddHelp(QStringLiteral("&Help"), QStringLiteral("Command1"));
  for (QLineEdit* box : {dia1_, dia2_, olen_, incangle_}) BindField(box, [this] { Recalc(); });
  // clicked comes from the user's clicks and not from setChecked, so the preselection above does
  // not trigger a calculation.
  connect(male_, &QRadioButton::clicked, this, &DovetailDialog::ApplyFigure);
  connect(female_, &QRadioButton::clicked, this, &DovetailDialog::ApplyFigure);
}

// Switches the captions to the chosen figure, width A with dimension X for male and width B with
// dimension Y for female, then recalculates, because the same inputs give other results for the
// other figure.
void DovetailDialog::ApplyFigure() {
  const bool male = male_->isChecked();
  label11_->setText(male ? QStringLiteral("Width \"A\":") : QStringLiteral("Width \"B\":"));
  label1_->setText(male ? QStringLiteral("Dimension -X-:") : QStringLiteral("Dimension -Y-:"));
  Recalc();
}

void DovetailDialog::Recalc() {
  // Reads everything first, then rewrites all four inputs in the form the core returns, followed
  // by the two results.
  const DovetailTexts t = RecalcDovetail(male_->isChecked(), Number(dia1_), Number(dia2_),
                                         Number(olen_), Number(incangle_));
  SetBytes(dia1_, t.width);
  SetBytes(dia2_, t.height);
  SetBytes(olen_, t.angle);
  SetBytes(incangle_, t.pin);
  SetBytes(hangle_, t.dimension);
  SetBytes(label4_, t.run);
}

std::string DovetailDialog::Report() const {
  // The texts go by position: width, height, angle, pin, then the two results in screen order.
  return DovetailReport({Bytes(dia1_), Bytes(dia2_), Bytes(olen_), Bytes(incangle_),
                         Bytes(hangle_->text()), Bytes(label4_->text())},
                        male_->isChecked());
}

// --- CountersinkDialog -----------------------------------------------------------

CountersinkDialog::CountersinkDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("countersink_geometry"));
  setWindowTitle(QStringLiteral("Countersink Geometry"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  ang_ = AddField(QStringLiteral("Countersink Angle:"), QStringLiteral("Ang"), QStringLiteral("60.0000"));
  balldia_ = AddField(QStringLiteral("Ball Diameter:"), QStringLiteral("Balldia"), QStringLiteral("1.0000"));
  meight_ = AddField(QStringLiteral("Measured Height:"), QStringLiteral("Meight"), QStringLiteral("0.2500"));
  // The start result fits the start inputs. A ball of radius 0.5 in a 60 degree cone has its
  // centre 0.5 / sin 30 = 1.0 above the apex and its top at 1.5; less the height of 0.25 this
  // leaves a depth of 1.25, and 2 x 1.25 x tan 30 = 1.443376. Change the four texts together.
  chamferdia_ = AddResult(QStringLiteral("Countersink Diameter"), QStringLiteral("chamferdia"),
                          QStringLiteral("1.443376"));
  AddOk(QStringLiteral("O&k"), QStringLiteral("BOK"));
  AddCancel(QStringLiteral("C&ancel"), QStringLiteral("Command2"));
  AddHelp(QStringLiteral("&Help"), QStringLiteral("Command1"));
  BindField(ang_, [this] {
    // Same pattern as for the chamfer angle, but the message appears without the exclamation icon.
    if (shell::IsNearZero(Single(ang_))) {
      Refuse(kCountersinkAngleMessage);
      ang_->setText(QStringLiteral("60.0"));
      ang_->setFocus();
    }
    Recalc();
  });
  BindField(balldia_, [this] { Recalc(); });
  BindField(meight_, [this] { Recalc(); });
}

void CountersinkDialog::Recalc() {
  // The three inputs are left as typed; only the diameter is written.
  SetBytes(chamferdia_, CountersinkDiameterText(Single(ang_), Single(balldia_), Single(meight_)));
}

std::string CountersinkDialog::Report() const {
  return CountersinkReport(Bytes(ang_), Bytes(balldia_), Bytes(meight_), Bytes(chamferdia_->text()));
}

}  // namespace qbx::calculators
