#pragma once
// The printing box: lets the user cancel a long print job.
//
// The job's owner calls Printing::Begin() (the box shows, not modally), polls
// Printing::Cancelled() while it prints, letting window events through (user
// input included, or the Cancel click never arrives), and calls
// Printing::End() when the job ends. Cancel, Esc and the close box cancel the
// job and hide the box; the job stops when it next polls.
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

  // A new job, not cancelled; the box shows centred and paints.
  static void Begin();
  // Hides the box.
  static void End();
  // Whether the user cancelled the job begun last.
  static bool Cancelled();

 public slots:
  // The job is cancelled, and the box hides.
  void CancelPressed();

 public:
  void reject() override { CancelPressed(); }

 private:
  bool cancelled_ = false;
};

}  // namespace qbx::shell
