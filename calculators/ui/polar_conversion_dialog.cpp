/*
 * Converts between polar and rectangular coordinates inside one set of four boxes. The constructor
 * binds each box to Convert with the direction its pair implies, so leaving a box recalculates the
 * other pair without a button press. Convert takes its input from the boxes and writes its output
 * back to them; the dialog holds no other copy of the values, and Report works from the same
 * texts.
 */
#include "calculators/ui/polar_conversion_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculators/core/polar_conversion.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::calculators {

PolarConversionDialog::PolarConversionDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("Polarcalc"));
  setWindowTitle(QStringLiteral("Polar <-> XY Conversions"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  auto* layout = new QVBoxLayout(this);
  edX_ = FramedBox(this, QStringLiteral("-X-"), QStringLiteral("EdX"), QStringLiteral("0.0"));
  edY_ = FramedBox(this, QStringLiteral("-Y-"), QStringLiteral("Edy"), QStringLiteral("0.0"));
  edA_ = FramedBox(this, QStringLiteral("Angle"), QStringLiteral("EdA"), QStringLiteral("0.0"));
  edD_ = FramedBox(this, QStringLiteral("Distance"), QStringLiteral("EdD"),
                   QStringLiteral("0.0"));
  for (auto* box : {edX_, edY_, edA_, edD_}) layout->addWidget(box->parentWidget());
  auto* buttons = new QHBoxLayout;
  auto* ok = shell::NamedButton(this, QStringLiteral("&OK"), QStringLiteral("SSCommand1"));
  auto* cancel = shell::NamedButton(this, QStringLiteral("&Cancel"), QStringLiteral("SSCommand3"));
  auto* help = shell::NamedButton(this, QStringLiteral("&Help"), QStringLiteral("SSCommand2"));
  ok->setDefault(true);
  for (auto* b : {ok, cancel, help}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &PolarConversionDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &PolarConversionDialog::Cancel);
  connect(help, &QPushButton::clicked, this, &PolarConversionDialog::HelpRequested);
  // The box that was edited picks the direction: angle or distance counts as the polar side, X or
  // Y as the rectangular one.
  BindField(edA_, [this] { Convert(true); });
  BindField(edD_, [this] { Convert(true); });
  BindField(edX_, [this] { Convert(false); });
  BindField(edY_, [this] { Convert(false); });
}

// Reads all four numbers, converts and rewrites all four boxes, so the typed pair also takes on
// the standard format. From XY, 3 and 4 give a distance of 5.
void PolarConversionDialog::Convert(bool fromPolar) {
  // The values are filled in by position: angle, distance, X, Y. Report uses the same order for
  // its texts.
  PolarValues v{static_cast<float>(Number(edA_)), static_cast<float>(Number(edD_)),
                static_cast<float>(Number(edX_)), static_cast<float>(Number(edY_))};
  v = ConvertPolarXY(fromPolar ? PolarDirection::PolarToXY : PolarDirection::XYToPolar, v);
  const PolarTexts t = PolarFieldTexts(v);
  SetBytes(edA_, t.angle);
  SetBytes(edD_, t.distance);
  SetBytes(edX_, t.x);
  SetBytes(edY_, t.y);
}

std::string PolarConversionDialog::Report() const {
  return PolarReport({Bytes(edA_), Bytes(edD_), Bytes(edX_), Bytes(edY_)});
}

}  // namespace qbx::calculators
