#pragma once
// GearDialog ("Gear Calculations"): a spur gear from its circular or diametral
// pitch (tied by 3.141592654), pressure angle, number of teeth and tooth form.
#include "calculators/core/library_calculators.h"
#include "calculators/ui/library_report_dialog.h"

class QCheckBox;
class QRadioButton;

namespace qbx::calculators {

class GearDialog : public LibraryReportDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 20;
  explicit GearDialog(QWidget* parent = nullptr);
  // The call's arguments: the dependent pitch recomputed from the known one.
  GearArgs Arguments() const;
  LibraryOutcome MakeReport() const override;

 protected:
  // The teeth and the pressure angle are plain numbers: a text that holds
  // more than its number is refused, naming the field.
  bool AcceptDialog() override;

 private:
  QCheckBox* stub_;
  QRadioButton *circular_, *diametral_;
  QLineEdit *cpitch_, *dpitch_, *pressang_, *nteeth_;
};

}  // namespace qbx::calculators
