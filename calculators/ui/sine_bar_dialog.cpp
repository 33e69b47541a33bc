/*
 * Computes the height for a sine bar from its length and angle. Leaving the angle or length box
 * runs CalcUpdate, which writes the height box, and Report passes on the three texts as they
 * stand.
 */
#include "calculators/ui/sine_bar_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "calculators/core/sine_bar.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::calculators {

SineBarDialog::SineBarDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("Sinebar"));
  setWindowTitle(QStringLiteral("Sine Bar"));
  // No close box, not in the task bar.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  SetHelpContext(kHelpContext);
  auto* layout = new QVBoxLayout(this);
  // The starting values agree with each other: 5.0 times the sine of 30 degrees is 2.5, so the
  // height is right before any recalculation.
  dimC_ = FramedBox(this, QStringLiteral("Bar Length \"C\""), QStringLiteral("DimC"),
                    QStringLiteral("5.0"));
  dimA_ = FramedBox(this, QStringLiteral("Angle \"A\""), QStringLiteral("DimA"),
                    QStringLiteral("30.0"));
  dimH_ = FramedBox(this, QStringLiteral("Height \"H\""), QStringLiteral("dimH"),
                    QStringLiteral("2.5"));
  for (auto* box : {dimC_, dimA_, dimH_}) layout->addWidget(box->parentWidget());
  auto* buttons = new QHBoxLayout;
  auto* ok = shell::NamedButton(this, QStringLiteral("O&k"), QStringLiteral("BOK"));
  auto* cancel = shell::NamedButton(this, QStringLiteral("C&ancel"), QStringLiteral("Command2"));
  auto* help = shell::NamedButton(this, QStringLiteral("&Help"), QStringLiteral("Command1"));
  ok->setDefault(true);
  for (auto* b : {ok, cancel, help}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &SineBarDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &SineBarDialog::Cancel);
  connect(help, &QPushButton::clicked, this, &SineBarDialog::HelpRequested);
  // The height box is not bound, so typing there changes neither angle nor length, and the next
  // recalculation overwrites it.
  BindField(dimA_, [this] { CalcUpdate(); });
  BindField(dimC_, [this] { CalcUpdate(); });
}

void SineBarDialog::CalcUpdate() {
  // The angle goes first and the length second, both narrowed to float before the height is worked
  // out.
  SetBytes(dimH_, SineBarHeightText(static_cast<float>(Number(dimA_)),
                                    static_cast<float>(Number(dimC_))));
}

std::string SineBarDialog::Report() const {
  // The order here is length, angle, height, unlike the call in CalcUpdate.
  return SineBarReport({Bytes(dimC_), Bytes(dimA_), Bytes(dimH_)});
}

}  // namespace qbx::calculators
