#pragma once
// The drilling parameters dialog "Drilling Parameters": depth, R plane, peck
// depth, feed and the cycle. Its OK reads the parameters whole; Cancel leaves
// those of the last OK.
// It refuses a G83 peck depth of 0 or less and a depth not below the R plane
// (both would be rejected by the control), keeping itself open on the field.
#include <optional>

#include "platform/toolpath/drill_cycle.h"
#include "shell/ui/dialog_base.h"

class QLineEdit;
class QRadioButton;

namespace qbx::generators {

class DrillingParametersDialog : public shell::DialogBase {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 67;
  explicit DrillingParametersDialog(QWidget* parent = nullptr);

  // The one dialog of the program, loaded at its first use and never unloaded.
  static DrillingParametersDialog& Instance();
  // Shows the one dialog modally; the parameters of its OK, nothing after
  // Cancel.
  static std::optional<toolpath::DrillCycleParams> Ask();

  // The parameters the last OK read (all 0 before the first).
  const toolpath::DrillCycleParams& Params() const { return params_; }
  // Params() when the dialog last closed with OK, else nothing.
  std::optional<toolpath::DrillCycleParams> Answer() const;

 public slots:
  // The Ok button: Ok() once no field was left empty (an emptied field is
  // named by its message).
  void OkPressed();

 protected:
  bool AcceptDialog() override;
  void showEvent(QShowEvent* event) override;

 private:
  void UpdatePeck();
  // Puts the defaults of the program's units in the fields when the units
  // changed since the fields were filled (the other unit's numbers would
  // drill 25 times too deep or too shallow).
  void FollowUnits();
  bool metricFields_ = false;  // the units the fields' defaults are in
  toolpath::DrillCycleParams params_;
  QLineEdit* zdepth_;
  QLineEdit* zclear_;
  QLineEdit* zpeck_;
  QLineEdit* feed_;
  QRadioButton* bstd_;
  QRadioButton* bpeck_;
};

}  // namespace qbx::generators
