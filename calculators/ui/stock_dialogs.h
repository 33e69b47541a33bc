/*
 * Declares three calculator dialogs with one pattern: the constructor creates and binds the input
 * boxes, and Report turns boxes and output into text.
 */
#pragma once
// GageBlockDialog, BeltLengthDialog and BarStockDialog.
#include "calculators/ui/calculator_dialog.h"

class QListWidget;

namespace qbx::calculators {

class GageBlockDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10103;
  explicit GageBlockDialog(QWidget* parent = nullptr);
  std::string Report() const;
  void Calc();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Refills the list without leaving the focused box first; Calc adds that step.
  void Stack();
  QLineEdit* dia1_;
  // A Qt child of the dialog, which deletes it.
  QListWidget* list_;
};

class BeltLengthDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10101;
  explicit BeltLengthDialog(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  QLineEdit *dia1_, *dia2_, *cdist_;
  QLabel* length_;
};

class BarStockDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10108;
  explicit BarStockDialog(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  QLineEdit *bar_, *hold_, *part_, *face_, *cut_;
  QLabel* count_;
};

}  // namespace qbx::calculators
