#pragma once
// Taperform (modeless), chamferdepth, Dovetailform and countersink_geometry.
#include "calculators/ui/calculator_dialog.h"

class QRadioButton;

namespace qbx::calculators {

class Taperform : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10106;
  explicit Taperform(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  void Recalc(int changedField);
  void LengthLeft();
  QLineEdit *dia1_, *dia2_, *olen_, *incangle_;
  QLabel *hangle_, *label4_, *label5_;
};

class chamferdepth : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10105;
  explicit chamferdepth(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  void Recalc();
  QLineEdit *dia2_, *incangle_;
  QLabel* label4_;
};

class Dovetailform : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10100;
  explicit Dovetailform(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  void ApplyFigure();
  void Recalc();
  QRadioButton *male_, *female_;
  QLineEdit *dia1_, *dia2_, *olen_, *incangle_;
  QLabel *label11_, *label1_, *hangle_, *label4_;
};

class countersink_geometry : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10107;
  explicit countersink_geometry(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  void Recalc();
  QLineEdit *ang_, *balldia_, *meight_;
  QLabel* chamferdia_;
};

}  // namespace qbx::calculators
