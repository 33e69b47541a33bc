/*
 * Builds two drilling dialogs that differ in when they compute. The drill depth one refreshes its
 * result whenever an input box is accepted. The center drill one works in two steps: leaving the
 * hole box lists the drills that suit the hole, then Calculate uses the selected one. Both reports
 * copy the texts on display.
 */
#include "calculators/ui/drill_dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "calculators/core/drill_depth.h"
#include "shell/core/program_state.h"

namespace qbx::calculators {

namespace {
// Asked afresh at each use, so the bounds, lists and messages follow the current unit setting.
bool Metric() { return shell::Program().MetricUnits; }
}  // namespace

DrillDepthDialog::DrillDepthDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("DrillDepthForm"));
  setWindowTitle(QStringLiteral("Drill Depth Calculator"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  drillDia_ = AddField(QStringLiteral("Drill Diameter"), QStringLiteral("DrillDia"), QStringLiteral("0.5"));
  tipAngle_ = AddField(QStringLiteral("Angle of Drill Tip"), QStringLiteral("TipAngle"), QStringLiteral("118.0"));
  depth_ = AddField(QStringLiteral("Desired Drill Depth"), QStringLiteral("Depth"), QStringLiteral("1.0"));
  cdepth_ = AddField(QStringLiteral("Calculated Depth"), QStringLiteral("Cdepth"), QStringLiteral("0.0"));
  // Read-only, not disabled, so the result can still be selected and copied. It is not bound, so
  // leaving it evaluates nothing.
  cdepth_->setReadOnly(true);
  AddOk(QStringLiteral("&Ok"), QStringLiteral("Command3D1"));
  AddCancel(QStringLiteral("C&ancel"), QStringLiteral("Command3D2"));
  AddHelp(QStringLiteral("&Help"), QStringLiteral("SSCommand1"));
  for (QLineEdit* box : {drillDia_, tipAngle_, depth_}) BindField(box, [this] { RecalcDrillDepth(); });
}

void DrillDepthDialog::RecalcDrillDepth() {
  SetBytes(cdepth_, DrillDepthText(Number(drillDia_), Number(tipAngle_),
                                   static_cast<float>(Number(depth_))));
}

std::string DrillDepthDialog::Report() const {
  return DrillDepthReport({Bytes(drillDia_), Bytes(tipAngle_), Bytes(depth_), Bytes(cdepth_)});
}

CenterDrillDepthDialog::CenterDrillDepthDialog(QWidget* parent) : CalculatorDialog(parent) {
  setObjectName(QStringLiteral("CDrillDepthForm"));
  setWindowTitle(QStringLiteral("Center Drill Depth Calculator"));
  SetHelpContext(kHelpContext);
  SetDiscardOnClose(true);
  drillDia_ = AddField(QStringLiteral("Hole Diameter"), QStringLiteral("DrillDia"), QStringLiteral("0.5"));
  auto* label1 = new QLabel(QStringLiteral("Select Center Drill Number to Use"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  AddRow(label1);
  drills_ = new QComboBox(this);
  drills_->setObjectName(QStringLiteral("CBcdrill"));
  AddRow(drills_);
  result_ = new QLabel(QStringLiteral("Enter Data, then Press [Calculate]"), this);
  result_->setObjectName(QStringLiteral("Label2"));
  QFont bold = result_->font();
  bold.setBold(true);
  result_->setFont(bold);
  AddRow(result_);
  QPushButton* calc = AddButton(QStringLiteral("Calc&ulate"), QStringLiteral("Command1"));
  AddOk(QStringLiteral("&Ok"), QStringLiteral("Command3D1"));
  AddCancel(QStringLiteral("C&ancel"), QStringLiteral("Command3D2"));
  AddHelp(QStringLiteral("&Help"), QStringLiteral("SSCommand1"));
  connect(calc, &QPushButton::clicked, this, &CenterDrillDepthDialog::Calculate);
  BindField(drillDia_, [this] { HoleLeft(); });
}

void CenterDrillDepthDialog::HoleLeft() {
  const float hole = static_cast<float>(Number(drillDia_));
  // Written as a negation so that a value that is not a number is refused along with zero and
  // negatives. A hole exactly at the bound passes.
  if (!(hole > 0) || hole > CenterDrillHoleBound(Metric())) {
    Refuse(HoleSizeMessage(Metric()));
    return;
  }
  // Cleared before the search, so a hole without a fitting size leaves an empty list, which
  // Calculate then refuses.
  drills_->clear();
  const auto range = FindCenterDrillRange(hole, Metric());
  if (!range) return;  // no size cuts this hole: nothing to choose from
  for (const std::string& entry : CenterDrillEntries(*range, Metric())) {
    drills_->addItem(QString::fromLatin1(entry.c_str()));
  }
  // Remembers the drill behind list position 0. With a lowest drill of 2, position 1 stands for
  // drill 3, so the entries must run upward from the lowest without gaps.
  firstListedDrill_ = range->lowest;
  drills_->setCurrentIndex(0);
}

void CenterDrillDepthDialog::Calculate() {
  // Has to come before the list is read: leaving the hole box runs HoleLeft, which can rebuild the
  // list and select its first entry.
  if (!LeaveFocusedField()) return;
  const float hole = static_cast<float>(Number(drillDia_));
  const int position = drills_->currentIndex();
  // An empty list gives position -1, which must not be added to the first drill number; it becomes
  // an empty result and ends in the same message as a hole without a depth.
  const auto depth = position < 0 ? std::nullopt
                                  : CenterDrillDepthText(position + firstListedDrill_, hole, Metric());
  if (!depth) {
    Refuse(HoleSizeMessage(Metric()));
    return;
  }
  SetBytes(result_, *depth);
}

std::string CenterDrillDepthDialog::Report() const {
  return CenterDrillReport({Bytes(drillDia_), Bytes(drills_->currentText()), Bytes(result_->text())});
}

}  // namespace qbx::calculators
