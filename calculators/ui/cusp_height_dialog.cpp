/*
 * Works out either the cusp height or the stepover of a cutter from its radius and the other
 * value. Two radio buttons say which value is known, and ApplyMode opens the matching box.
 * Calculate reads the boxes, solves and writes the texts back; OK goes through it as well, so
 * Report can simply copy the boxes.
 */
#include "calculators/ui/cusp_height_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "calculators/core/cusp_height.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/prompter.h"

namespace qbx::calculators {

CuspHeightDialog::CuspHeightDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("cuspcalc"));
  setWindowTitle(QStringLiteral("Cusp Height / Cutter Stepover  Calculator"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  // The dialog lays itself out instead of using the base's form rows, so the default button and
  // the button connections are set up by hand below.
  auto* layout = new QVBoxLayout(this);
  edR_ = FramedBox(this, QStringLiteral("Radius \"R\""), QStringLiteral("EdR"),
                   QStringLiteral("0.25"));
  edS_ = FramedBox(this, QStringLiteral("Stepover \"S\""), QStringLiteral("EdS"),
                   QStringLiteral("0.05"));
  edH_ = FramedBox(this, QStringLiteral("Cusp Height \"H\""), QStringLiteral("EdH"),
                   QStringLiteral("0.0"));
  // FramedBox returns the inner box; its parent, the captioned frame, is what the layout must
  // hold.
  for (auto* box : {edR_, edS_, edH_}) layout->addWidget(box->parentWidget());
  auto* known = new QGroupBox(QStringLiteral("Known Data"), this);
  auto* knownLayout = new QHBoxLayout(known);
  bstep_ = new QRadioButton(QStringLiteral("Step-Over"), known);
  bstep_->setObjectName(QStringLiteral("bstep"));
  bcusp_ = new QRadioButton(QStringLiteral("Cusp Height"), known);
  bcusp_->setObjectName(QStringLiteral("bcusp"));
  bstep_->setChecked(true);
  knownLayout->addWidget(bstep_);
  knownLayout->addWidget(bcusp_);
  layout->addWidget(known);
  auto* buttons = new QHBoxLayout;
  auto* calc = shell::NamedButton(this, QStringLiteral("&Calculate"), QStringLiteral("SSCommand3"));
  auto* ok = shell::NamedButton(this, QStringLiteral("&Ok"), QStringLiteral("SSCommand1"));
  auto* cancel = shell::NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("SSCommand4"));
  auto* help = shell::NamedButton(this, QStringLiteral("&Help"), QStringLiteral("SSCommand2"));
  ok->setDefault(true);
  for (auto* b : {calc, ok, cancel, help}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(calc, &QPushButton::clicked, this, &CuspHeightDialog::Calculate);
  connect(ok, &QPushButton::clicked, this, &CuspHeightDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &CuspHeightDialog::Cancel);
  connect(help, &QPushButton::clicked, this, &CuspHeightDialog::HelpRequested);
  // Radio buttons under one parent exclude each other, so choosing either one toggles bstep_ and
  // one connection is enough. It is made after setChecked, hence the direct ApplyMode call at the
  // end.
  connect(bstep_, &QRadioButton::toggled, this, &CuspHeightDialog::ApplyMode);
  for (auto* box : {edR_, edS_, edH_}) BindField(box, nullptr, /*emptyAsZero=*/true);
  ApplyMode();
}

// The radius stays open in both modes; only S and H trade places.
void CuspHeightDialog::ApplyMode() {
  const bool stepKnown = bstep_->isChecked();
  edS_->setEnabled(stepKnown);
  edH_->setEnabled(!stepKnown);
}

bool CuspHeightDialog::Calculate() {
  if (!LeaveFocusedField()) return false;
  // All three numbers are passed, and the first argument tells which of S and H is the given one.
  const CuspResult r = CalculateCusp(bstep_->isChecked() ? CuspKnown::StepOver
                                                         : CuspKnown::CuspHeight,
                                     Number(edR_), Number(edS_), Number(edH_));
  if (!r.ok) {
    shell::Prompt().Message(QString::fromLatin1(r.message.c_str()), shell::MessageButtons::Ok,
                            shell::MessageIcon::None);
    return false;
  }
  // All three boxes are rewritten. If the other radio button is then chosen, the value just
  // computed becomes the input, read from its text.
  SetBytes(edR_, r.radius);
  SetBytes(edH_, r.height);
  SetBytes(edS_, r.stepover);
  return true;
}

std::string CuspHeightDialog::Report() const {
  return CuspReport({Bytes(edR_), Bytes(edS_), Bytes(edH_)});
}

}  // namespace qbx::calculators
