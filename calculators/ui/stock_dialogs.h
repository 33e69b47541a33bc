#pragma once
// Gageblockform, Beltcalc and Barstock.
#include "calculators/ui/calculator_dialog.h"

class QListWidget;

namespace qbx::calculators {

class Gageblockform : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10103;
  explicit Gageblockform(QWidget* parent = nullptr);
  std::string Report() const;
  void Calc();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Stack();
  QLineEdit* dia1_;
  QListWidget* list_;
};

class Beltcalc : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10101;
  explicit Beltcalc(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  QLineEdit *dia1_, *dia2_, *cdist_;
  QLabel* length_;
};

class Barstock : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10108;
  explicit Barstock(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  QLineEdit *bar_, *hold_, *part_, *face_, *cut_;
  QLabel* count_;
};

}  // namespace qbx::calculators
