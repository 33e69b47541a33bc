/*
 * Declares two calculator dialogs that share help context 81 and hand their results back as text
 * through Report(). The center drill dialog also publishes its calculation step and keeps an
 * integer, 0 until something sets it, that callers can read but not write.
 */
#pragma once
// DrillDepthDialog and CenterDrillDepthDialog: the depth to program a twist
// drill and a combined center drill.
#include "calculators/ui/calculator_dialog.h"

class QComboBox;

namespace qbx::calculators {

class DrillDepthDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 81;
  explicit DrillDepthDialog(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  void RecalcDrillDepth();
  QLineEdit *drillDia_, *tipAngle_, *depth_, *cdepth_;
};

class CenterDrillDepthDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 81;
  explicit CenterDrillDepthDialog(QWidget* parent = nullptr);
  std::string Report() const;
  void Calculate();
  int FirstListedDrill() const { return firstListedDrill_; }

 private:
  void HoleLeft();
  QLineEdit* drillDia_;
  QComboBox* drills_;
  QLabel* result_;
  int firstListedDrill_ = 0;
};

}  // namespace qbx::calculators
