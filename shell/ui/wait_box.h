#pragma once
// The wait box "Processing, Please Wait ...", shown while a long job runs.
//
// Used as a scope object around the job:
//     { Wait wait; LongJob(); }
// Making a Wait shows the box (centred, not modal, with the wait pointer) and
// lets pending window events other than user input through until the box is
// on the screen and painted, picture and text, before the job starts;
// its end hides the box and lets them through again. Nested Waits share the
// one box, which hides when the outermost ends.
#include <QDialog>

#include <cstddef>

class QLabel;

namespace qbx::shell {

// Texts at least this long (about 200,000 lines of G-code) may keep a command
// busy for half a second (reading, saving, renumbering, showing them): the
// commands show the wait box while they work on one.
inline constexpr std::size_t kLongTextBytes = std::size_t{8} << 20;

// The box itself: loaded at its first use, hidden (not deleted) after each job.
class WaitBox : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidthTwips = 6060;
  static constexpr int kHeightTwips = 1065;

  explicit WaitBox(QWidget* parent = nullptr);

  // The one box, made at the first call.
  static WaitBox& Instance();
  // The box when it was made already, else null.
  static WaitBox* Existing();

 protected:
  // The box has no close box; closing it otherwise (Alt+F4, Esc) is refused:
  // only the end of the job hides it.
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}
};

class Wait {
 public:
  Wait();
  ~Wait();
  Wait(const Wait&) = delete;
  Wait& operator=(const Wait&) = delete;

 private:
  static int depth_;
};

}  // namespace qbx::shell
