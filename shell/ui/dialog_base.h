#pragma once
// The base of the main program's dialogs whose caller reads their fields.
//
// The caller shows the dialog modally and reads its fields only when exec()
// answers QDialog::Accepted (or, after a modeless showing, result() does). OK
// answers Accepted and hides the dialog; Cancel answers Rejected and hides it;
// the close box and Esc count as Cancel, so the answer is never one that an
// earlier showing left. The dialog is only hidden: its fields keep their
// values for the next showing.
//
// Numeric fields bound through Fields() are evaluated once more before OK
// takes effect; a refused field keeps the dialog open with the focus on it.
#include <QDialog>

namespace qbx::shell {

class FieldBinder;

class DialogBase : public QDialog {
  Q_OBJECT

 public:
  explicit DialogBase(QWidget* parent = nullptr);

  // The help context number the Help button and F1 open (0: none).
  void SetHelpContext(int contextId) { helpContext_ = contextId; }
  int HelpContext() const { return helpContext_; }

  // The binder of this dialog's numeric fields, made at the first call.
  FieldBinder& Fields();
  bool HasFields() const { return fields_ != nullptr; }

 public slots:
  // Evaluates the bound fields, then asks AcceptDialog; when both agree, the
  // dialog answers Accepted and hides.
  void Ok();
  // The dialog answers Rejected and hides.
  void Cancel();
  // Opens the dialog's help topic through the help service.
  void HelpRequested();

 public:
  void accept() override { Ok(); }
  void reject() override { Cancel(); }

 protected:
  // Called by Ok() after the fields were evaluated: a derived dialog reads its
  // fields here; false keeps the dialog open.
  virtual bool AcceptDialog() { return true; }
  // Called by Cancel() before the dialog hides.
  virtual void CancelDialog() {}
  // The user closed the dialog by its close box: Cancel() unless a derived
  // dialog does more.
  virtual void CloseBoxPressed() { Cancel(); }

  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Finish(int code);

  int helpContext_ = 0;
  FieldBinder* fields_ = nullptr;
  bool finishing_ = false;
};

}  // namespace qbx::shell
