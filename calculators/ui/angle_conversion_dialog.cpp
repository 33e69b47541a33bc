/*
 * Converts an angle between decimal form and degrees, minutes and seconds whenever one of the four
 * boxes is left, then shows its radians, sine and cosine. The texts in the boxes are the only
 * state: each handler reads them, has the core functions compute, and writes the new texts back.
 * Both directions end in ShowFunctions, which reads the decimal box, so that box has to be up to
 * date first. The constructor builds its own layout instead of using the base class's form rows.
 */
#include "calculators/ui/angle_conversion_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculators/core/angle_conversions.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::calculators {

namespace {
// The boxes and results join the dialog when the grid is placed on it, after
// the buttons.
QLineEdit* Box(QGridLayout* grid, int row, const QString& label, const QString& name) {
  return shell::AddCaptionedBox(nullptr, grid, row, 0, label, name, QStringLiteral("0.0"),
                                Qt::AlignLeft | Qt::AlignVCenter)
      .box;
}
QLabel* Output(QGridLayout* grid, int row, const QString& label, const QString& name) {
  grid->addWidget(new QLabel(label), row, 0);
  auto* out = new QLabel(QStringLiteral("0.0"));
  out->setObjectName(name);
  grid->addWidget(out, row, 1);
  return out;
}
}  // namespace

AngleConversionDialog::AngleConversionDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("AngleForm"));
  setWindowTitle(QStringLiteral("Angle Conversions"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  auto* grid = new QGridLayout;
  angle_ = Box(grid, 0, QStringLiteral("Decimal Angle"), QStringLiteral("Angle"));
  degrees_ = Box(grid, 1, QStringLiteral("Degrees"), QStringLiteral("Degrees"));
  minutes_ = Box(grid, 2, QStringLiteral("Minutes"), QStringLiteral("Minutes"));
  seconds_ = Box(grid, 3, QStringLiteral("Seconds"), QStringLiteral("Seconds"));
  radians_ = Output(grid, 4, QStringLiteral("Angle in Radians :"), QStringLiteral("Radians"));
  sine_ = Output(grid, 5, QStringLiteral("Sine of Angle :"), QStringLiteral("Sine"));
  cosine_ = Output(grid, 6, QStringLiteral("Cosine of Angle :"), QStringLiteral("Cosine"));
  const shell::OkCancelHelp buttons =
      shell::MakeOkCancelHelp(this,
                              {QStringLiteral("&Ok"), QStringLiteral("SSCommand1"), QStringLiteral("SSCommand2"),
                               QStringLiteral("SSCommand3"), QStringLiteral("&Cancel")},
                              shell::ButtonRowLayout::kFullWidth);
  // Ok stays the default button wherever the focus goes.
  buttons.ok->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons.row);
  connect(buttons.ok, &QPushButton::clicked, this, &AngleConversionDialog::Ok);
  connect(buttons.cancel, &QPushButton::clicked, this, &AngleConversionDialog::Cancel);
  connect(buttons.help, &QPushButton::clicked, this, &AngleConversionDialog::HelpRequested);
  BindField(angle_, [this] { AngleLeft(); });
  // The box is captured by value, so each handler knows which of the three was left and tidies
  // that one alone.
  for (QLineEdit* box : {degrees_, minutes_, seconds_}) {
    BindField(box, [this, box] { DmsLeft(box); });
  }
  // Tabbing through the degrees, minutes and seconds written from a typed
  // decimal angle leaves that angle as typed.
  SetLeaveUneditedAlone(true);
}

void AngleConversionDialog::AngleLeft() {
  const float a = static_cast<float>(Number(angle_));
  // A wrapped angle is written to the box first. The next step reads the box again, so degrees,
  // minutes and seconds come from the wrapped value and not from the one typed.
  if (auto wrapped = WrapSmallNegativeAngle(a)) SetBytes(angle_, *wrapped);
  const DmsTexts dms = DecimalToDms(Number(angle_));
  SetBytes(degrees_, dms.degrees);
  SetBytes(minutes_, dms.minutes);
  SetBytes(seconds_, dms.seconds);
  ShowFunctions();
}

void AngleConversionDialog::DmsLeft(QLineEdit* box) {
  // The box just left is reduced to its whole-number text before all three are read, so the
  // decimal angle matches what the boxes show. The other two are taken as they stand.
  SetBytes(box, WholeNumberText(Number(box)));
  SetBytes(angle_, DmsToDecimal(Number(degrees_), Number(minutes_), Number(seconds_)));
  ShowFunctions();
}

// Works from the text of the decimal box, not from a value handed over, so callers must write that
// box before the call.
void AngleConversionDialog::ShowFunctions() {
  const AngleFunctions f = ShowAngleFunctions(Number(angle_));
  SetBytes(radians_, f.radians);
  SetBytes(sine_, f.sine);
  SetBytes(cosine_, f.cosine);
}

std::string AngleConversionDialog::Report() const {
  auto t = [](const QString& s) { return Bytes(s); };
  // The report takes the cosine before the sine, the reverse of the order on screen; swapping
  // these two would compile and print them under the wrong names.
  return AngleReport({t(angle_->text()), t(degrees_->text()), t(minutes_->text()),
                      t(seconds_->text()), t(radians_->text()), t(cosine_->text()),
                      t(sine_->text())});
}

}  // namespace qbx::calculators
