#pragma once
// CuspHeightDialog: the cusp height of a ball-nose cutter at a stepover, or the
// stepover for a cusp height, computed by its Calculate button.
#include "calculators/ui/calculator_dialog.h"

class QRadioButton;

namespace qbx::calculators {

class CuspHeightDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 77;
  explicit CuspHeightDialog(QWidget* parent = nullptr);
  std::string Report() const;
  // Computes the unknown of the known data; false after a refusal.
  bool Calculate();

 protected:
  // OK calculates first, so the report is the one the boxes give.
  bool AcceptDialog() override { return Calculate(); }

 private:
  void ApplyMode();
  QLineEdit *edR_, *edS_, *edH_;
  QRadioButton *bstep_, *bcusp_;
};

}  // namespace qbx::calculators
