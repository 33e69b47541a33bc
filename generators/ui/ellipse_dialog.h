#pragma once
// "Ellipse Generator": the tool path around an ellipse or an arc of one. A
// modal dialog; its OK writes the path and opens the post window.
#include <QRadioButton>

#include "generators/core/ellipse_path.h"
#include "generators/ui/generator_dialog.h"

class QGridLayout;
class QLineEdit;

namespace qbx::generators {

class EllipseDialog : public GeneratorDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 53;
  explicit EllipseDialog(QWidget* parent = nullptr);
  EllipsePath Values() const;

 protected:
  bool CheckAtOk() override;
  shell::GeneratorRun TakeRun() override;

 private:
  QLineEdit* Labelled(QGridLayout* grid, int row, const QString& label, const QString& name,
                      const QString& start);
  QLineEdit *centerX_, *centerY_, *major_, *minor_, *tilt_, *start_, *end_, *inc_, *td_, *depth_,
      *feed_, *zclear_;
  QRadioButton *outside_, *inside_, *cw_, *ccw_;
};

}  // namespace qbx::generators
