#pragma once
// SpeedFeedCalculator ("Speed & Feed Calculator"): speeds and feeds kept
// consistent as boxes are left, for milling or turning, inch or metric; OK
// reports.
#include "calculators/core/speed_feed.h"
#include "calculators/ui/calculator_dialog.h"

class QRadioButton;

namespace qbx::calculators {

class SpeedFeedCalculator : public CalculatorDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 22;
  explicit SpeedFeedCalculator(QWidget* parent = nullptr);
  std::string Report() const;
  // Captions and visibility by mode and units (each showing).
  void ApplyCutMode();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  SpeedFeedTexts Texts() const;
  void Show(const SpeedFeedTexts& texts);
  void Recalc(ChangedField changed);
  bool Milling() const;

  QLineEdit *toolDia_, *nteeth_, *chipLoad_, *rpm_, *fpm_, *ipm_, *ipr_, *cutlen_;
  QLineEdit *text1_, *text2_, *text3_;
  QLabel *label1_, *label2_, *label3_;
  QGroupBox *toolDiaFrame_, *nteethFrame_, *chipLoadFrame_, *fpmFrame_, *ipmFrame_, *iprFrame_;
  QGroupBox *text1Frame_, *text2Frame_, *text3Frame_;
  QRadioButton *milling_, *turning_;
};

}  // namespace qbx::calculators
