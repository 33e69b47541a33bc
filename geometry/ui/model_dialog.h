#pragma once
// The base of the window's dialogs that show a core DialogModel: widgets are
// named after the model's controls; showing copies the model in, OK copies
// the entries back (Cancel and the close box leave the model as it was).
// Each dialog is one instance for the program's run, only hidden between
// uses.
#include <QString>

#include "geometry/core/dialog_model.h"
#include "ui/dialog_base.h"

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
  // Shows the dialog modally over its parent, bound to model. Returns the
  // model's OK button when DialogOK is -1 afterwards, else its cancel button.
  DialogResult Present(DialogModel& model);

 protected:
  explicit ModelDialog(QWidget* parent);

  // A field in a frame whose title is the control's caption; an expression
  // field is bound to the field evaluation.
  QLineEdit* AddField(QBoxLayout* into, const char* name, bool expression);
  QCheckBox* AddCheck(QBoxLayout* into, const char* name);
  QRadioButton* AddOption(QBoxLayout* into, const char* name);
  // OK, Cancel and (when given) Help buttons in a row.
  void AddButtons(QBoxLayout* into, const char* ok, const char* cancel, const char* help);

  // Model to widgets and back, control by control.
  virtual void Load(const DialogModel& model);
  virtual void Store(DialogModel& model);
  // A field's text as the model keeps it, and back (UTF-8 unless a dialog
  // keeps 8-bit text).
  virtual std::string FieldText(const QLineEdit* field) const;
  virtual QString FieldQText(const DialogControl& control) const;

  bool AcceptDialog() override;
  DialogModel* Model() const { return model_; }

 private:
  DialogModel* model_ = nullptr;
};

}  // namespace qbx::geometry
