#pragma once
// The printing box: lets the user cancel a long print job.
//
// The job's owner calls Printing::Begin() (PrintCancel := 0, the box shows, not
// modally), polls Program().PrintCancel while it prints, letting window events
// through (user input included, or the Cancel click never arrives), and calls
// Printing::End() when the job ends. Cancel, Esc and the close box set
// PrintCancel to -1 and hide the box; the job stops when it next polls.
#include <QDialog>

namespace qbx::shell {

class Printing : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 3780;
  static constexpr int kHeightTwips = 1575;

  explicit Printing(QWidget* parent = nullptr);

  // The one box: loaded at its first use and reused.
  static Printing& Instance();

  // PrintCancel := 0, and the box shows centred and paints.
  static void Begin();
  // Hides the box.
  static void End();

 public slots:
  // PrintCancel := -1, and the box hides.
  void CancelPressed();

 public:
  void reject() override { CancelPressed(); }
};

}  // namespace qbx::shell
