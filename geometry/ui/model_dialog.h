#pragma once
// The base of the window's dialogs that show a core DialogModel: widgets are
// named after the model's controls. Showing copies the model in (captions,
// texts, checked options, enabled and visible flags); OK evaluates the
// expression fields, copies the entries back and runs the model's acceptOk
// check, which may keep the dialog open. Cancel, Esc and the close box leave
// the model as it was, unless the dialog keeps the entries of a cancelled
// showing. A button bound by CloseWith closes the dialog with its own name.
// Each dialog is one instance for the program's run, only hidden between
// uses.
//
// Frames are group boxes, fields line edits (a field's caption goes to the
// group box "<name>Frame" when there is one), options radio buttons, check
// boxes, buttons push buttons and labels labels.
#include <QString>

#include <string>

#include "geometry/core/dialog_model.h"
#include "shell/ui/dialog_base.h"

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qbx::geometry {

class ModelDialog : public shell::DialogBase {
  Q_OBJECT
 public:
  // Shows the dialog bound to model, in front of its parent (else of owner,
  // the window that asked for it): centred on it at the first showing, where
  // it stood at every later one. Returns the name of the
  // button bound by CloseWith that closed it, else the model's OK button when
  // the showing was accepted, else its cancel button.
  DialogResult Present(DialogModel& model, QWidget* owner = nullptr);

 protected:
  explicit ModelDialog(QWidget* parent);

  // A field in a frame whose title is the control's caption; an expression
  // field is bound to the field evaluation.
  QLineEdit* AddField(QBoxLayout* into, const char* name, bool expression);
  QCheckBox* AddCheck(QBoxLayout* into, const char* name);
  QRadioButton* AddOption(QBoxLayout* into, const char* name);
  // OK, Cancel and (when given) Help buttons in a row.
  void AddButtons(QBoxLayout* into, const char* ok, const char* cancel, const char* help);

  // Model to widgets and back, control by control. Load shows an option
  // group the model leaves without a choice with none checked.
  virtual void Load(const DialogModel& model);
  virtual void Store(DialogModel& model);
  // A field's text as the model keeps it, and back (UTF-8 unless a dialog
  // keeps 8-bit text).
  virtual std::string FieldText(const QLineEdit* field) const;
  virtual QString FieldQText(const DialogControl& control) const;

  // Closes the dialog with button's name as the answer: the showing counts as
  // accepted and the entries go back into the model (no evaluation, no
  // acceptOk check).
  void CloseWith(const std::string& button);
  // Cancels with button's name as the answer.
  void CancelWith(const std::string& button);

  // How a dialog is shown: modeless, leaving the other windows usable while
  // its command waits; and whether a cancelled showing still writes the
  // entries back, so the next showing starts from them.
  void SetModeless(bool modeless) { modeless_ = modeless; }
  void SetKeepsCancelledEntries(bool keeps) { keepsCancelledEntries_ = keeps; }

  bool AcceptDialog() override;
  DialogModel* Model() const { return model_; }

 private:
  DialogModel* model_ = nullptr;
  std::string pressed_;
  bool modeless_ = false;
  bool keepsCancelledEntries_ = false;
};

}  // namespace qbx::geometry
