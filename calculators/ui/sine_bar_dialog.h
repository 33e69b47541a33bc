#pragma once
// SineBarDialog ("Sine Bar"): the block height under a sine bar of length C set
// to the angle A, recomputed when the angle or the length is accepted.
#include "calculators/ui/calculator_dialog.h"

namespace qbx::calculators {

class SineBarDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 57;
  explicit SineBarDialog(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  void CalcUpdate();
  QLineEdit *dimC_, *dimA_, *dimH_;
};

}  // namespace qbx::calculators
