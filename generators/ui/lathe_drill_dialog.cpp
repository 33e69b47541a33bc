/*
 * Collects the values for a peck drilling run, checks them at OK and packages the write as a run
 * for the shell. The constructor fills the fields with first values, and Values() turns them into
 * a LathePeck. CheckAtOk() and TakeRun() both read through Values(), so the check and the run work
 * from the same reading of the fields. Nothing is cached between the two calls, so the widgets
 * themselves are the only state.
 */
#include "generators/ui/lathe_drill_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

#include "platform/toolpath/toolpath_record.h"
#include "shell/ui/prompter.h"

namespace qbx::generators {

LathePeckDrillingDialog::LathePeckDrillingDialog(QWidget* parent)
    : GeneratorDialog(QStringLiteral("Lathe Peck Drilling"), kHelpContext, parent) {
  setObjectName(QStringLiteral("DrillLathe"));
  drilld_ = Field(QStringLiteral("Drill Diameter"), QStringLiteral("Drilld"), QStringLiteral("1.0"));
  tpa_ = Field(QStringLiteral("Drill Tip Angle"), QStringLiteral("TPA"), QStringLiteral("118.0"));
  peck_ = Field(QStringLiteral("Depth of First Peck"), QStringLiteral("peck"), QStringLiteral("0.75"));
  peckR_ = Field(QStringLiteral("Peck Reduction Factor (%)"), QStringLiteral("PeckR"),
                 QStringLiteral("50.0"));
  mdepth_ = Field(QStringLiteral("Minimum Depth of Peck"), QStringLiteral("Mdepth"), QStringLiteral("0.1"));
  dfeed_ = Field(QStringLiteral("Feedrate"), QStringLiteral("dfeed"), QStringLiteral("0.005"));
  sz_ = Field(QStringLiteral("Starting -Z- Position"), QStringLiteral("sz"), QStringLiteral("0.0"));
  ez_ = Field(QStringLiteral("Ending -Z- Position"), QStringLiteral("EZ"), QStringLiteral("-2.0"));
  zc_ = Field(QStringLiteral("-Z- Clearance Position"), QStringLiteral("ZC"), QStringLiteral("0.1"));
  // The same first values in millimetres (the feed per revolution).
  for (const auto& [box, mm] : {std::pair{drilld_, "25.0"}, {peck_, "18.0"}, {mdepth_, "2.5"},
                                {dfeed_, "0.12"}, {ez_, "-50.0"}, {zc_, "2.0"}}) {
    // Tip angle, reduction factor and start Z are not in this list: degrees, a percentage and zero
    // read the same in either unit.
    MetricFirstValue(box, mm);
  }

  auto* cycle = new QGroupBox(QStringLiteral("Peck Cycle Type"), this);
  cycle->setObjectName(QStringLiteral("CycleFrame"));
  auto* cycleLayout = new QVBoxLayout(cycle);
  bfull_ = new QRadioButton(QStringLiteral("Full Retract"), cycle);
  bfull_->setObjectName(QStringLiteral("Bfull"));
  bchip_ = new QRadioButton(QStringLiteral("Chip Break Only"), cycle);
  bchip_->setObjectName(QStringLiteral("Bchip"));
  bfull_->setChecked(true);
  cycleLayout->addWidget(bfull_);
  cycleLayout->addWidget(bchip_);

  auto* grid = new QGridLayout(this);
  QLineEdit* left[] = {drilld_, tpa_, peck_, peckR_, mdepth_};
  QLineEdit* right[] = {dfeed_, sz_, ez_, zc_};
  // The layout takes each box's parent widget, not the box itself, because Field() puts the line
  // edit inside a widget of its own.
  for (int i = 0; i < 5; ++i) grid->addWidget(left[i]->parentWidget(), i, 0);
  for (int i = 0; i < 4; ++i) grid->addWidget(right[i]->parentWidget(), i, 1);
  // The right column has one field fewer than the left, which leaves row 4 free for the cycle
  // frame.
  grid->addWidget(cycle, 4, 1);
  grid->addWidget(Buttons(), 5, 0, 1, 2);
}

LathePeck LathePeckDrillingDialog::Values() const {
  LathePeck p;
  p.diameter = Single(drilld_);
  p.tipAngle = Single(tpa_);
  p.firstPeck = Single(peck_);
  p.reduction = Single(peckR_);
  p.minimumPeck = Single(mdepth_);
  p.feed = Single(dfeed_);
  p.startZ = Single(sz_);
  p.endZ = Single(ez_);
  p.clearance = Single(zc_);
  // The two radio buttons share a parent and so exclude each other; reading one is enough, and
  // false means chip break only.
  p.fullRetract = bfull_->isChecked();
  return p;
}

// Shows the message of the refusal from CheckLathePeck, then puts the focus on the field at fault
// with its text selected, so that typing replaces it. Returning false reports the refusal to the
// caller.
bool LathePeckDrillingDialog::CheckAtOk() {
  const auto refusal = CheckLathePeck(Values());
  if (!refusal) return true;
  shell::Prompt().Message(QString::fromStdString(refusal->message), shell::MessageButtons::Ok,
                          shell::MessageIcon::Exclamation);
  QLineEdit* box = nullptr;
  switch (refusal->field) {
    case LathePeckField::kTipAngle: box = tpa_; break;
    case LathePeckField::kMinimumPeck: box = mdepth_; break;
    case LathePeckField::kClearance: box = zc_; break;
    case LathePeckField::kDiameter: box = drilld_; break;
    case LathePeckField::kFirstPeck: box = peck_; break;
    case LathePeckField::kFeed: box = dfeed_; break;
    case LathePeckField::kEndZ: box = ez_; break;
    // No single field is to blame: box stays null and the focus is left where it is.
    case LathePeckField::kNone: break;
  }
  if (box != nullptr) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
  }
  return false;
}

shell::GeneratorRun LathePeckDrillingDialog::TakeRun() {
  const LathePeck p = Values();
  shell::GeneratorRun run;
  // The values are captured by copy, so the write uses what stood in the fields at this moment,
  // even if the modeless dialog is edited or closed before it runs.
  run.write = [p] { return WriteLathePeckDrill(toolpath::kToolpathFileName, p); };
  return run;
}

}  // namespace qbx::generators
