#include "calculators/ui/library_report_dialog.h"

#include <QPushButton>

#include <QHBoxLayout>

#include <QLayout>
#include <QRadioButton>

#include "shell/core/library_binding.h"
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
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(name);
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
  if (slot.isNull()) {
    slot = make();
    shell::OwnByMainWindow(slot.data());
  }
  LibraryReportDialog* dialog = slot.data();
  const bool ok = dialog->exec() == QDialog::Accepted;
  if (slot.isNull()) return;  // already discarded by its close box
  if (ok) ShowLibraryOutcome(*dialog);
  if (!ok || !keepAfterOk) {
    slot = nullptr;
    delete dialog;
  }
}

QHBoxLayout* LibraryReportDialog::OkCancelHelpRow(const QString& cancelCaption) {
  auto* buttons = new QHBoxLayout;
  auto* ok = Button(this, QStringLiteral("&Ok"), QStringLiteral("Command3D1"));
  auto* cancel = Button(this, cancelCaption, QStringLiteral("Command3D2"));
  auto* help = Button(this, QStringLiteral("&Help"), QStringLiteral("SSCommand1"));
  ok->setDefault(true);
  for (auto* b : {ok, cancel, help}) buttons->addWidget(b);
  connect(ok, &QPushButton::clicked, this, &LibraryReportDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &LibraryReportDialog::Cancel);
  connect(help, &QPushButton::clicked, this, &LibraryReportDialog::HelpRequested);
  return buttons;
}

}  // namespace qbx::calculators
