#pragma once
// ExpressionCalculatorDialog ("Calculator"): one expression evaluated by the
// library on Calc, the value shown, Copy puts it on the clipboard.
#include "calculators/ui/calculator_dialog.h"

class QPlainTextEdit;

namespace qbx::calculators {

class ExpressionCalculatorDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 12;
  explicit ExpressionCalculatorDialog(QWidget* parent = nullptr);
  void Calc();
  void Copy();

 private:
  QLineEdit *text1_, *text2_;
  QPlainTextEdit* text3_;
};

}  // namespace qbx::calculators
