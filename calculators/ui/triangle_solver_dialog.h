#pragma once
// TriangleSolverDialog ("Triangle Solutions"): what is known of the three sides
// and the three opposite angles (0 = not given); the library solves the
// triangle.
#include "calculators/core/library_calculators.h"
#include "calculators/ui/library_report_dialog.h"

namespace qbx::calculators {

class TriangleSolverDialog : public LibraryReportDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 27;
  explicit TriangleSolverDialog(QWidget* parent = nullptr);
  TriangleArgs Arguments() const;
  LibraryOutcome MakeReport() const override;

 private:
  QLineEdit *sideA_, *sideB_, *sideC_, *angleA_, *angleB_, *angleC_;
};

}  // namespace qbx::calculators
