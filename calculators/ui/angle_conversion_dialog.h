#pragma once
// AngleConversionDialog ("Angle Conversions"): a decimal angle and the same
// angle in degrees, minutes and seconds, converted both ways as a box is left,
// with radians, sine and cosine.
#include "calculators/ui/calculator_dialog.h"

namespace qbx::calculators {

class AngleConversionDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 48;
  explicit AngleConversionDialog(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  void AngleLeft();
  void DmsLeft(QLineEdit* box);
  void ShowFunctions();
  QLineEdit *angle_, *degrees_, *minutes_, *seconds_;
  QLabel *radians_, *sine_, *cosine_;
};

}  // namespace qbx::calculators
