#pragma once
// What every calculator dialog shares: numeric boxes that take expressions
// and recompute when they are left, built on the shell's field binder.
//
// - A box is evaluated when it loses the focus; only an accepted box runs its
//   handler (a refused one keeps the focus and nothing is computed from it,
//   so results keep their last values).
// - A box may take an emptied text as "0.0" before it is evaluated.
// - OK, Return in a box, and every button that computes first run the leave
//   handling of the box that holds the focus, once; when that box is refused,
//   nothing else happens. No other box is evaluated again.
// - A dialog may leave its unedited boxes alone: once a box was accepted,
//   leaving a box whose text is still what the dialog wrote there recomputes
//   nothing, by Tab, a click elsewhere, OK or Return. Derived values are then
//   never read back from their rounded text and written over what was typed.
// - The close box counts as Cancel. A dialog that is discarded by its close box
//   says so (DiscardOnClose) and its opener makes a fresh one next time.
#include <QPointer>
#include <QString>

#include <functional>
#include <string>

#include "shell/ui/dialog_base.h"
#include "shell/ui/dialog_owner.h"

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qbx::shell {
class FieldBinder;
}

namespace qbx::calculators {

class CalculatorDialog : public shell::DialogBase {
  Q_OBJECT

 public:
  explicit CalculatorDialog(QWidget* parent = nullptr);

  using Handler = std::function<void()>;
  // Binds box: handler runs each time the box is accepted, and refused runs
  // (when given) each time it is refused.
  void BindField(QLineEdit* box, Handler handler, bool emptyAsZero = false, Handler refused = nullptr);

  // Runs the leave handling of the bound box that holds the focus; true when
  // there is none or it was accepted.
  bool LeaveFocusedField();

  // Leaving a box not edited since the dialog last wrote it does nothing.
  void SetLeaveUneditedAlone(bool alone) { leaveUneditedAlone_ = alone; }
  // Takes the texts of the bound boxes as the dialog wrote them; called after
  // a box's handler and by a dialog that fills boxes from a list's choice.
  void RememberWrittenTexts();

  // Discarded by the close box: the opener makes a fresh dialog next time.
  void SetDiscardOnClose(bool discard) { discardOnClose_ = discard; }
  bool DiscardOnClose() const { return discardOnClose_; }

  // The 8-bit text of a box and the number it begins with.
  static std::string Bytes(const QLineEdit* box);
  static std::string Bytes(const QString& text);
  static double Number(const QLineEdit* box);
  static void SetBytes(QLineEdit* box, const std::string& text);
  static void SetBytes(QLabel* label, const std::string& text);

 protected:
  bool AcceptDialog() override;
  void CloseBoxPressed() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Form layout: rows of a label and a box or result label, then a row of
  // buttons. Ok, Cancel and Help buttons are wired to the dialog's slots.
  QLineEdit* AddField(const QString& label, const QString& name, const QString& start,
                      QLabel** caption = nullptr);
  QLabel* AddResult(const QString& label, const QString& name, const QString& start,
                    QLabel** caption = nullptr);
  void AddRow(QWidget* widget);
  QPushButton* AddOk(const QString& caption, const QString& name);
  QPushButton* AddCancel(const QString& caption, const QString& name);
  QPushButton* AddHelp(const QString& caption, const QString& name);
  QPushButton* AddButton(const QString& caption, const QString& name);
  // Shows a refusal of the calculator's own (OK button, no icon unless given).
  static void Refuse(const std::string& message, bool exclamation = false);

  // A box in a frame of its own (frame caption, object name, start text); the
  // frame is named after the box with "Frame" appended.
  QLineEdit* FramedBox(QWidget* parent, const QString& caption, const QString& name,
                       const QString& start, QGroupBox** frame = nullptr);

 private:
  void EnsureFormLayout();
  bool Unedited(const QLineEdit* box) const;
  shell::FieldBinder* binder_;
  QGridLayout* rows_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
  std::vector<std::pair<QPointer<QLineEdit>, Handler>> handlers_;
  std::vector<std::pair<QPointer<QLineEdit>, Handler>> refusedHandlers_;
  std::vector<QPointer<QLineEdit>> emptyAsZero_;
  bool discardOnClose_ = false;
  bool leaveUneditedAlone_ = false;
  std::vector<std::pair<QPointer<QLineEdit>, QString>> written_;
  // The box handled last, its text afterwards and the outcome.
  struct LastLeave {
    QPointer<QLineEdit> box;
    QString text;
    bool accepted = false;
  } last_;
};

// A dialog discarded by its close box is deleted once hidden.
void ForgetIfDiscarded(CalculatorDialog* dialog);

// Registers the openers of the calculators' commands.
void RegisterCalculatorOpeners();

}  // namespace qbx::calculators
