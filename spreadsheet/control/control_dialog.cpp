/*
 * Builds the frame of a dialog, an empty body above the OK and Cancel buttons, and runs it
 * modally. A derived constructor fills the body with its fields. OK asks the derived class to
 * apply them, and only an empty answer closes the dialog; another answer is kept and shown in a
 * message box.
 */
#include "spreadsheet/control/control_dialog.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "spreadsheet/core/book.h"
#include "shell/ui/title_width.h"

namespace qbx::spreadsheet::control {

ControlDialog::ControlDialog(Book& book, const QString& caption, const QString& title, QWidget* parent)
    : QDialog(parent), book_(book) {
  setWindowTitle(title.isEmpty() ? caption : title + " - " + caption);
  // Wide enough for the whole title beside the window's own buttons.
  qbx::shell::WidenForTitle(this);
  auto* outer = new QVBoxLayout(this);
  body_ = new QVBoxLayout;
  outer->addLayout(body_);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons_->button(QDialogButtonBox::Ok)->setObjectName("okButton");
  buttons_->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
  outer->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &ControlDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ControlDialog::accept() {
  QString why = Apply();
  if (!why.isEmpty()) {
    refusal_ = why;
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), why, QMessageBox::Ok, this);
    box.setObjectName("refusal");
    box.exec();
    // Leaving without the base class's accept() keeps the exec() in Run() going, so the fields
    // stay as typed and OK can be pressed again.
    return;
  }
  QDialog::accept();
}

int ControlDialog::Run() {
  return exec() == QDialog::Accepted ? 0 : 23;
}

}  // namespace qbx::spreadsheet::control
