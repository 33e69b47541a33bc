#pragma once
// What the hole-pattern dialogs share: numeric fields in captioned frames
// bound to the field binder, the OK / Cancel / Help row, the run after OK and
// the single modeless instance that its close box unloads.
//
// OK (the button, or Return in a field without leaving it): every enabled
// field is evaluated once more, the dialog's derived fields are derived again
// and its checks run (a refused field or count keeps the dialog open on that
// field); then the dialog takes its values, answers Accepted (see
// AcceptedOnlyWhenPosted) and runs the generator run of the shell. Cancel
// hides the dialog, answering Rejected; the close box counts as Cancel and
// unloads the dialog, so its next showing starts from the defaults.
#include <QPointer>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/toolpath/toolpath_outcome.h"
#include "generators/core/field_domain.h"
#include "generators/ui/unit_first_values.h"
#include "shell/ui/dialog_base.h"
#include "shell/ui/generator_run.h"
#include "shell/ui/dialog_owner.h"
#include "shell/ui/dialog_kit.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qbx::generators {

class GeneratorDialog : public shell::DialogBase {
  Q_OBJECT

 public:
  GeneratorDialog(const QString& caption, int helpContext, QWidget* parent = nullptr);

  // The number a field's text begins with (0 when none).
  static double Value(const QLineEdit* box);
  static float Single(const QLineEdit* box) { return static_cast<float>(Value(box)); }

  QPushButton* OkButton() const { return ok_; }

 public slots:
  void OkPressed();

 public:
  void accept() override { OkPressed(); }

 protected:
  // A numeric field in a frame with caption, bound to the field binder.
  QLineEdit* Field(const QString& caption, const QString& name, const QString& start);
  // The first value of box (its text now, in inches) in millimetres: shown
  // whenever the dialog is shown in metric units (UnitFirstValues).
  void MetricFirstValue(QLineEdit* box, const char* mm) { firstValues_.Add(box, mm); }
  void showEvent(QShowEvent* event) override;
  // An option button, checked (when asked) once it stands in its frame.
  QRadioButton* Option(const QString& caption, const QString& name, bool checked);
  // A frame of options, one under the other, each checked as it was asked.
  QGroupBox* OptionFrame(const QString& caption, const QString& name,
                         std::initializer_list<QRadioButton*> options);
  // The button row (Ok, Cancel, Help), to be placed by the derived dialog.
  QWidget* Buttons();

  // Derives the derived fields again (before the checks).
  virtual void DeriveAtOk() {}
  // The dialog's checks at OK; false after a message, the focus on the field.
  virtual bool CheckAtOk() { return true; }
  // Takes the values and answers how the run goes.
  virtual shell::GeneratorRun TakeRun() = 0;
  // True when the dialog answers Accepted only once its run showed the post
  // window, instead of as soon as the run starts.
  virtual bool AcceptedOnlyWhenPosted() const { return false; }
  // What OK does once the fields and checks passed: the generator run of the
  // shell with TakeRun's values, unless a dialog runs otherwise.
  virtual void Proceed();

  // Refuses a count that is not a whole 16-bit number: the message names the
  // field's frame caption; the focus goes to the field.
  bool CheckWholeCount(QLineEdit* box);
  // Refuses a hole count beyond the record budget.
  bool CheckBudget(long long records);
  // True when there is no refusal; else its message, the focus on its field.
  bool Accepted(const std::optional<Refusal>& refusal);

  void CloseBoxPressed() override;

 private:
  QPushButton* ok_ = nullptr;
  std::vector<std::pair<QPointer<QLineEdit>, QString>> captions_;
  UnitFirstValues firstValues_;
};

// Shows a refusal's message and puts the focus on its field, a child of
// dialog named by the refusal's control.
void ShowRefusal(QWidget* dialog, const Refusal& refusal);

// The evaluation of OK over the dialog's bound fields: true when every field
// was accepted. An emptied field, which the evaluation refuses without a
// word, is named at OK: "<caption> must be a number", the focus left in it.
bool EvaluateFieldsAtOk(shell::DialogBase& dialog);

// Shows the single modeless instance of T (made at the first call, or again
// after its close box unloaded it) and brings it to the front.
template <typename T>
T& ShowSingle(QPointer<T>& slot) {
  T& dialog = shell::SingleOwnedWindow(slot);
  shell::ShowInFront(&dialog);
  return dialog;
}

// Shows the single instance of T modally (made at the first call, or again
// after its close box unloaded it); OK and Cancel only hide it.
template <typename T>
void ShowModal(QPointer<T>& slot) {
  shell::SingleOwnedWindow(slot).exec();
}

}  // namespace qbx::generators
