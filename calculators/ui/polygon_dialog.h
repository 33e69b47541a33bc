#pragma once
// PolygonDialog ("Polygons"): a hexagon, octagon or square milled on bar stock
// from the stock diameter or the distance across flats, or a polygon of any
// number of sides from the number of sides and the side length.
#include "calculators/core/library_calculators.h"
#include "calculators/ui/library_report_dialog.h"

class QGroupBox;
class QRadioButton;

namespace qbx::calculators {

class PolygonDialog : public LibraryReportDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 23;
  explicit PolygonDialog(QWidget* parent = nullptr);
  PolygonArgs Arguments() const;
  LibraryOutcome MakeReport() const override;

  void ShowRegularShapeFields();
  void EnableKnownField();
  void ShowNSidedFields();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QRadioButton *hex_, *octagon_, *square_, *nSided_, *stock_, *flats_;
  QGroupBox *stockFrame_, *flatsFrame_;
  QLineEdit *stockDia_, *flatsBox_;
};

}  // namespace qbx::calculators
