/*
 * Funnels the ways out of a dialog into one accepted or rejected result. Ok can be stopped by a
 * bound field or by AcceptDialog, Cancel cannot be stopped, and both end in Finish, whose flag
 * tells closeEvent that the dialog is closing itself.
 */
#include "shell/ui/dialog_base.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "shell/core/help_service.h"
#include "shell/ui/field_binder.h"

namespace qbx::shell {

DialogBase::DialogBase(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

FieldBinder& DialogBase::Fields() {
  if (fields_ == nullptr) fields_ = new FieldBinder(this);
  return *fields_;
}

void DialogBase::Ok() {
  // A dialog that never called Fields has no binder and goes straight to AcceptDialog.
  if (fields_ != nullptr && !fields_->EvaluateAll()) return;
  if (!AcceptDialog()) return;
  Finish(QDialog::Accepted);
}

void DialogBase::Cancel() {
  CancelDialog();
  Finish(QDialog::Rejected);
}

void DialogBase::HelpRequested() { Help().DisplayTopic(helpContext_); }

void DialogBase::Finish(int code) {
  // Hiding may deliver a close event of its own; it is not the close box.
  finishing_ = true;
  done(code);
  finishing_ = false;
}

void DialogBase::closeEvent(QCloseEvent* event) {
  if (!finishing_ && isVisible()) CloseBoxPressed();
  event->accept();
}

void DialogBase::keyPressEvent(QKeyEvent* event) {
  // Without a help context, F1 falls through to the normal key handling.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && helpContext_ != 0) {
    HelpRequested();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace qbx::shell
