#pragma once
// PolarConversionDialog ("Polar <-> XY Conversions"): angle and distance to X
// and Y and back, as a box is left.
#include "calculators/ui/calculator_dialog.h"

namespace qbx::calculators {

class PolarConversionDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 66;
  explicit PolarConversionDialog(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  void Convert(bool fromPolar);
  QLineEdit *edX_, *edY_, *edA_, *edD_;
};

}  // namespace qbx::calculators
