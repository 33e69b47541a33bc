/*
 * Supplies what library-backed calculators share: the window setup, the button row and the run
 * from dialog to result. RunLibraryReport shows the dialog modally, and after Ok
 * ShowLibraryOutcome calls the dialog's MakeReport and displays what came back. The caller's slot
 * decides the dialog's lifetime: it either keeps the dialog for the next run or is emptied as the
 * dialog is deleted.
 */
#include "calculators/ui/library_report_dialog.h"

#include <QPushButton>

#include <QHBoxLayout>

#include <QLayout>
#include <QRadioButton>

#include "shell/core/library_binding.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/prompter.h"
#include "shell/ui/results_form.h"
#include "shell/ui/dialog_owner.h"

namespace qbx::calculators {

void LibraryReportDialog::SetUpWindow(const QString& name, const QString& title,
                                      int helpContext) {
  setObjectName(name);
  setWindowTitle(title);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetHelpContext(helpContext);
}

QRadioButton* LibraryReportDialog::AddOption(QWidget* parent, const QString& caption,
                                             const QString& name) {
  QRadioButton* option = shell::NamedOption(parent, caption, name);
  // The parent must already have a layout, so callers install one before adding their first
  // option.
  parent->layout()->addWidget(option);
  return option;
}

void ShowLibraryOutcome(const LibraryReportDialog& dialog) {
  LibraryOutcome outcome;
  try {
    outcome = dialog.MakeReport();
  } catch (const shell::LibraryError& e) {
    shell::Prompt().Message(QString::fromLocal8Bit(e.what()), shell::MessageButtons::Ok,
                            shell::MessageIcon::Critical);
    return;
  }
  if (outcome.warning) {
    shell::Prompt().Message(QString::fromLatin1(outcome.warning->c_str()),
                            shell::MessageButtons::Ok, shell::MessageIcon::Exclamation,
                            QString::fromLatin1(shell::kProgramTitle));
    return;
  }
  shell::ResultsForm::Show(outcome.text);
}

void RunLibraryReport(QPointer<LibraryReportDialog>& slot, LibraryReportDialog* (*make)(),
                      bool keepAfterOk) {
  LibraryReportDialog* dialog = &shell::SingleOwnedWindow(slot, make);
  const bool ok = dialog->exec() == QDialog::Accepted;
  // exec() runs its own event loop, in which the dialog may be destroyed; the QPointer shows this,
  // and dialog must not be touched afterwards.
  if (slot.isNull()) return;  // already discarded by its close box
  // Must come before the delete below, because MakeReport reads the dialog's fields.
  if (ok) ShowLibraryOutcome(*dialog);
  if (!ok || !keepAfterOk) {
    slot = nullptr;
    delete dialog;
  }
}

QHBoxLayout* LibraryReportDialog::OkCancelHelpRow(const QString& cancelCaption) {
  const shell::OkCancelHelp buttons =
      shell::MakeOkCancelHelp(this,
                              {QStringLiteral("&Ok"), QStringLiteral("Command3D1"), QStringLiteral("Command3D2"),
                               QStringLiteral("SSCommand1"), cancelCaption},
                              shell::ButtonRowLayout::kFullWidth);
  // Ok stays the default button wherever the focus goes.
  buttons.ok->setAutoDefault(false);
  connect(buttons.ok, &QPushButton::clicked, this, &LibraryReportDialog::Ok);
  connect(buttons.cancel, &QPushButton::clicked, this, &LibraryReportDialog::Cancel);
  connect(buttons.help, &QPushButton::clicked, this, &LibraryReportDialog::HelpRequested);
  return buttons.row;
}

}  // namespace qbx::calculators
