#pragma once
// "Lathe Peck Drilling": the values of a peck drilling run on the lathe's
// spindle axis. A single modeless instance; its OK writes the moves and opens
// the post window.
#include "generators/core/lathe_peck.h"
#include "generators/ui/generator_dialog.h"

class QLineEdit;
class QRadioButton;

namespace qbx::generators {

class LathePeckDrillingDialog : public GeneratorDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 19;
  explicit LathePeckDrillingDialog(QWidget* parent = nullptr);
  LathePeck Values() const;

 protected:
  bool CheckAtOk() override;
  shell::GeneratorRun TakeRun() override;

 private:
  QLineEdit *drilld_, *tpa_, *peck_, *peckR_, *mdepth_, *dfeed_, *sz_, *ez_, *zc_;
  QRadioButton *bfull_, *bchip_;
};

}  // namespace qbx::generators
