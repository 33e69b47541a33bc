/*
 * Collects the data of a gear, keeps its two pitches tied together and turns the library's answer
 * into a report or a warning. Leaving an edited pitch box updates the other box and marks the
 * edited one as known. AcceptDialog then checks the plain number fields, and MakeReport passes the
 * values from Arguments to the library. Arguments does not trust the text of the dependent pitch
 * but derives it again from the known one.
 */
#include "calculators/ui/gear_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/core/library_reports.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/prompter.h"

namespace qbx::calculators {

GearDialog::GearDialog(QWidget* parent) : LibraryReportDialog(parent) {
  SetUpWindow(QStringLiteral("GearForm"), QStringLiteral("Gear Calculations"), kHelpContext);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;

  auto* type = new QGroupBox(QStringLiteral("Gear Type"), this);
  type->setObjectName(QStringLiteral("GearTypeFrame"));
  auto* typeLayout = new QVBoxLayout(type);
  stub_ = new QCheckBox(QStringLiteral("Stub Gear"), type);
  stub_->setObjectName(QStringLiteral("Stub"));
  typeLayout->addWidget(stub_);
  top->addWidget(type);

  auto* known = new QGroupBox(QStringLiteral("Known Pitch"), this);
  known->setObjectName(QStringLiteral("KnownPitchFrame"));
  auto* knownLayout = new QVBoxLayout(known);
  circular_ = new QRadioButton(QStringLiteral("Circular"), known);
  circular_->setObjectName(QStringLiteral("Circular"));
  diametral_ = new QRadioButton(QStringLiteral("Diameteral"), known);
  diametral_->setObjectName(QStringLiteral("Diameteral"));
  circular_->setChecked(true);
  knownLayout->addWidget(circular_);
  knownLayout->addWidget(diametral_);
  top->addWidget(known);
  layout->addLayout(top);

  auto* grid = new QGridLayout;
  cpitch_ = FramedBox(this, QStringLiteral("Circular Pitch"), QStringLiteral("Cpitch"),
                      QStringLiteral("0.5"));
  // This 0.0 does not match the 0.5 beside it, yet it does not reach the library while Circular is
  // checked: Arguments works out the diametral pitch itself.
  dpitch_ = FramedBox(this, QStringLiteral("Diameteral Pitch"), QStringLiteral("Dpitch"),
                      QStringLiteral("0.0"));
  grid->addWidget(cpitch_->parentWidget(), 0, 0);
  grid->addWidget(dpitch_->parentWidget(), 0, 1);
  pressang_ = FramedBox(this, QStringLiteral("Pressure Angle"), QStringLiteral("pressang"),
                        QStringLiteral("14.5"));
  grid->addWidget(pressang_->parentWidget(), 1, 0);
  nteeth_ = FramedBox(this, QStringLiteral("Number of Teeth"), QStringLiteral("Nteeth"),
                      QStringLiteral("16"));
  grid->addWidget(nteeth_->parentWidget(), 1, 1);
  layout->addLayout(grid);

  // Each pitch, once typed and accepted, sets the other and becomes the
  // known pitch: the report works from the typed value, the other pitch is
  // derived from it at full precision, not read back from its rounded text.
  BindField(cpitch_, [this] {
    // A circular pitch of 0.5 puts about 6.2832 (3.141592654 / 0.5) in the other box. When
    // CouplesFrom turns the value down, the other box keeps its text, but the known pitch has
    // still switched.
    const double v = Number(cpitch_);
    circular_->setChecked(true);
    if (CouplesFrom(v)) SetBytes(dpitch_, OtherGearPitchText(v));
  });
  BindField(dpitch_, [this] {
    const double v = Number(dpitch_);
    diametral_->setChecked(true);
    if (CouplesFrom(v)) SetBytes(cpitch_, OtherGearPitchText(v));
  });
  SetLeaveUneditedAlone(true);

  layout->addLayout(OkCancelHelpRow(QStringLiteral("C&ancel")));
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The base class checks first; then the pressure angle and the teeth are tried in that order. The
// first bad field stops the loop, so the user sees one message at a time, with that field focused
// and its text selected for retyping.
bool GearDialog::AcceptDialog() {
  if (!LibraryReportDialog::AcceptDialog()) return false;
  const struct {
    QLineEdit* box;
    const char* name;
  } plain[] = {{pressang_, "Pressure Angle"}, {nteeth_, "Number of Teeth"}};
  for (const auto& field : plain) {
    if (!HoldsMoreThanANumber(Bytes(field.box))) continue;
    shell::Prompt().Message(QStringLiteral("%1: \"%2\" is not a number.")
                                .arg(QString::fromLatin1(field.name), field.box->text()),
                            shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
    field.box->setFocus();
    field.box->selectAll();
    return false;
  }
  return true;
}

GearArgs GearDialog::Arguments() const {
  GearArgs a;
  a.stub = stub_->isChecked() ? 1 : 0;
  double circular = Number(cpitch_), diametral = Number(dpitch_);
  // The checked option decides which box counts. With Circular checked and 0.5 typed, diametral
  // becomes about 6.2832 whatever the other box shows.
  if (circular_->isChecked()) {
    diametral = OtherGearPitch(circular);
  } else {
    circular = OtherGearPitch(diametral);
  }
  // Narrowed to float only here, after the dependent pitch has been worked out in double;
  // narrowing earlier would add a rounding error to it.
  a.circularPitch = static_cast<float>(circular);
  a.diametralPitch = static_cast<float>(diametral);
  a.pressureAngle = static_cast<float>(Number(pressang_));
  a.teeth = static_cast<float>(Number(nteeth_));
  return a;
}

LibraryOutcome GearDialog::MakeReport() const {
  const GearArgs a = Arguments();
  auto r = shell::lib::Gears(a.stub, a.circularPitch, a.diametralPitch, a.pressureAngle, a.teeth);
  // A non-null warning means the status was a failure; the report text is then dropped and the
  // outcome carries the warning alone.
  if (const char* warning = GearWarning(r.status)) return {{}, warning};
  return {std::move(r.text), std::nullopt};
}

}  // namespace qbx::calculators
