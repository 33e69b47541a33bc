#pragma once
// "Thread Milling": the helix of a thread mill for an internal or external
// thread. A modal dialog; its OK writes the path and opens the post window.
// A line under the boxes says which hand of thread the path cuts.
#include "generators/core/thread_mill.h"
#include "generators/ui/generator_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qbx::generators {

class ThreadMillDialog : public GeneratorDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 82;
  explicit ThreadMillDialog(QWidget* parent = nullptr);
  ThreadMill Values() const;

  void OnInternalThreadClicked();

 protected:
  bool CheckAtOk() override;
  shell::GeneratorRun TakeRun() override;

 private:
  QLineEdit *tdia_, *mad_, *tangle_, *pitch_, *zfirst_, *zclear_, *astep_, *feed_, *nthrds_;
  // Which hand the path cuts, as the two boxes stand.
  void ShowHand();
  QCheckBox *cbinternal_, *cbcw_;
  QLabel* hand_;
};

}  // namespace qbx::generators
