#pragma once
// UnitConversionDialog ("Conversion Calculators"): one value converted between
// two units, either way, for eight pairs chosen from a list.
#include "calculators/ui/calculator_dialog.h"

class QComboBox;
class QGroupBox;

namespace qbx::calculators {

class UnitConversionDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 52;
  explicit UnitConversionDialog(QWidget* parent = nullptr);

 private:
  void ApplyType();
  void ConvertFrom(bool left);
  QComboBox* ctype_;
  QLineEdit *text1_, *text2_;
  QGroupBox *leftFrame_, *rightFrame_;
};

}  // namespace qbx::calculators
