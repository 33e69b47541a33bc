#pragma once
// The dialogs whose values the editor's commands report: the three-point
// circle, the circular chord, true position and turning finish.
#include "calculators/ui/calculator_dialog.h"

class QComboBox;

namespace qbx::calculators {

// Arc3points ("3 Point Arc/Circle"): the circle through three points, found
// on Ok through the library.
class Arc3points : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 78;
  explicit Arc3points(QWidget* parent = nullptr);
  std::string Report() const;

 protected:
  bool AcceptDialog() override;

 private:
  QLineEdit *p1x_, *p1y_, *p2x_, *p2y_, *p3x_, *p3y_;
  QLabel* results_;
};

// chordcalc ("Circular Chord Calculator"): a circular segment from two known
// values, solved on Calculate.
class chordcalc : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 26;
  explicit chordcalc(QWidget* parent = nullptr);
  std::string Report() const;
  void Calculate();

 private:
  void EnablePair();
  QComboBox* pairs_;
  QLineEdit *edA_, *edR_, *edL_, *edC_, *edH_;
};

// Truposform ("True Position Calculator").
class Truposform : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 83;
  explicit Truposform(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  QLineEdit *xdiff_, *ydiff_, *tolerance_;
};

// Turnfinish ("Turning Surface Finish").
class Turnfinish : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 84;
  explicit Turnfinish(QWidget* parent = nullptr);
  std::string Report() const;

 private:
  QLineEdit *ipr_, *tlr_, *mi_, *rms_;
};

}  // namespace qbx::calculators
