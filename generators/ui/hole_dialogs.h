#pragma once
// The hole-pattern dialogs: grid, bolt circle / arc, linear pattern and
// rectangle. Each is a single modeless instance whose OK runs the generator
// run with the drilling parameters dialog and writes NCCODE.DAT.
#include "generators/core/hole_patterns.h"
#include "generators/ui/generator_dialog.h"

class QLineEdit;
class QRadioButton;

namespace qbx::generators {

// "Drill Grid Pattern".
class GridDrillingDialog : public GeneratorDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 18;
  explicit GridDrillingDialog(QWidget* parent = nullptr);
  GridPattern Taken() const { return taken_; }

 protected:
  bool CheckAtOk() override;
  shell::GeneratorRun TakeRun() override;

 private:
  QLineEdit *xstart_, *ystart_, *columns_, *rows_, *colSpacing_, *rowSpacing_, *angle_;
  GridPattern taken_;
};

// "Drill Bolt Circle".
class BoltCircleDrillingDialog : public GeneratorDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 14;
  explicit BoltCircleDrillingDialog(QWidget* parent = nullptr);
  BoltCirclePattern Taken() const { return taken_; }

  void OnBoltCircleClicked();
  void OnArcClicked();
  void OnHoleCountLeft();

 protected:
  void DeriveAtOk() override;
  bool CheckAtOk() override;
  shell::GeneratorRun TakeRun() override;

 private:
  void FillAngleBetween();
  QLineEdit *nholes_, *diameter_, *firstAngle_, *xcent_, *ycent_, *angbet_;
  QRadioButton *bbc_, *barc_, *bccw_, *bcw_;
  BoltCirclePattern taken_;
};

// "Drill Linear Pattern".
class LinearDrillingDialog : public GeneratorDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 15;
  explicit LinearDrillingDialog(QWidget* parent = nullptr);
  LinearPattern Taken() const { return taken_; }

  // Derives the fields of the mode not being edited and sets which of the
  // line fields are enabled.
  void UpdateLinearMode();

 protected:
  void DeriveAtOk() override { UpdateLinearMode(); }
  bool CheckAtOk() override;
  shell::GeneratorRun TakeRun() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit *nholes_, *xstart_, *ystart_, *angle_, *spacing_, *xend_, *yend_;
  QRadioButton *bendp_, *bdistang_;
  LinearPattern taken_;
};

// "Drill Rectangle Pattern".
class RectangleDrillingDialog : public GeneratorDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 54;
  explicit RectangleDrillingDialog(QWidget* parent = nullptr);
  RectanglePattern Taken() const { return taken_; }

 protected:
  bool CheckAtOk() override;
  shell::GeneratorRun TakeRun() override;

 private:
  // The pattern as the fields stand.
  RectanglePattern Entered() const;

  QLineEdit *xstart_, *ystart_, *xend_, *yend_, *holesX_, *holesY_, *angle_;
  RectanglePattern taken_;
};

}  // namespace qbx::generators
