/*
 * Declares four calculator dialogs that share one pattern: private pointers to the input boxes and
 * result labels, a Recalc that refreshes them, and a public Report built from the displayed texts.
 */
#pragma once
// TaperDialog (modeless), ChamferDepthDialog, DovetailDialog and
// CountersinkDialog.
#include "calculators/ui/calculator_dialog.h"

// A forward declaration is enough, as only pointers to the buttons are held here.
class QRadioButton;

namespace qbx::calculators {

class TaperDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10106;
  explicit TaperDialog(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  // changedField runs from 1 to 4: first diameter, second diameter, length, included angle.
  void Recalc(int changedField);
  void LengthLeft();
  QLineEdit *dia1_, *dia2_, *olen_, *incangle_;
  // label5_ is the caption belonging to label4_, not a result.
  QLabel *hangle_, *label4_, *label5_;
};

class ChamferDepthDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10105;
  explicit ChamferDepthDialog(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  void Recalc();
  QLineEdit *dia2_, *incangle_;
  QLabel* label4_;
};

class DovetailDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10100;
  explicit DovetailDialog(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  void ApplyFigure();
  void Recalc();
  QRadioButton *male_, *female_;
  QLineEdit *dia1_, *dia2_, *olen_, *incangle_;
  // label11_ and label1_ are captions that ApplyFigure rewords; the other two show results.
  QLabel *label11_, *label1_, *hangle_, *label4_;
};

class CountersinkDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 10107;
  explicit CountersinkDialog(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  void Recalc();
  QLineEdit *ang_, *balldia_, *meight_;
  QLabel* chamferdia_;
};

}  // namespace qbx::calculators
