#pragma once
// The dialogs whose values the editor's commands report: the three-point
// circle, the circular chord, true position and turning finish.
#include "calculators/ui/calculator_dialog.h"

class QComboBox;

namespace qbx::calculators {

// ThreePointCircleDialog ("3 Point Arc/Circle"): the circle through three
// points, found on Ok through the library.
class ThreePointCircleDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 78;
  explicit ThreePointCircleDialog(QWidget* parent = nullptr);
  std::string Report() const;

 protected:
  bool AcceptDialog() override;

 private:
  QLineEdit *p1x_, *p1y_, *p2x_, *p2y_, *p3x_, *p3y_;
  QLabel* results_;
};

// CircularChordDialog ("Circular Chord Calculator"): a circular segment from
// two known values, solved on Calculate.
class CircularChordDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 26;
  explicit CircularChordDialog(QWidget* parent = nullptr);
  std::string Report() const;
  // Solves for the selected pair and fills every box; false after a refusal.
  bool Calculate();

 protected:
  // OK calculates first, so the report is the one the boxes give.
  bool AcceptDialog() override { return Calculate(); }

 private:
  void EnablePair();
  QComboBox* pairs_;
  QLineEdit *edA_, *edR_, *edL_, *edC_, *edH_;
};

// TruePositionDialog ("True Position Calculator").
class TruePositionDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 83;
  explicit TruePositionDialog(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  QLineEdit *xdiff_, *ydiff_, *tolerance_;
};

// TurningFinishDialog ("Turning Surface Finish").
class TurningFinishDialog : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 84;
  explicit TurningFinishDialog(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  QLineEdit *ipr_, *tlr_, *mi_, *rms_;
};

}  // namespace qbx::calculators
