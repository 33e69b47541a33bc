/*
 * Asks for a direction, has the table files copied that way and reports a failure. The constructor
 * builds the two choices and wires the buttons to the base class's slots; the work itself is in
 * AcceptDialog. That method confirms first, copies under a wait pointer, and announces replaced
 * tables only after a successful restore. One dialog pointer is shared by ShowDialog and Existing.
 */
#include "organizer/ui/backup_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>

#include "shell/core/table_notices.h"
#include "platform/dbf/ui/data_messages.h"
#include "organizer/core/organizer_backup.h"
#include "platform/paths/program_folder.h"
#include "shell/ui/dialog_owner.h"
#include "shell/ui/prompter.h"
#include "shell/ui/window_placement.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/title_width.h"
#include "shell/ui/twips.h"

namespace qbx::organizer {

namespace {
// A QPointer turns null by itself when the dialog is destroyed, so it can't dangle.
QPointer<BackupDialog> g_dialog;
const QString kTitle = QStringLiteral("Backup / Restore");
}  // namespace

BackupDialog::BackupDialog(QWidget* parent) : shell::DialogBase(parent) {
  setObjectName(QStringLiteral("backupForm"));
  setWindowTitle(QStringLiteral("Backup / Restore Databases"));
  // Fixed border, no close, minimise or maximise button, not in the task bar.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  SetHelpContext(kHelpContext);

  auto* frame = new QGroupBox(QStringLiteral("Type of Operation"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  backup_ = new QRadioButton(QStringLiteral("Backup Databases"), frame);
  backup_->setObjectName(QStringLiteral("Bbackup"));
  restore_ = new QRadioButton(QStringLiteral("Restore Databases From Backup"), frame);
  restore_->setObjectName(QStringLiteral("Brestore"));
  // Set once at construction, not at each showing. Both buttons have the frame as parent, which
  // makes them exclusive, so AcceptDialog needs to read only restore_.
  backup_->setChecked(true);
  auto* options = new QVBoxLayout(frame);
  options->addWidget(backup_);
  options->addWidget(restore_);

  QPushButton* ok = shell::NamedButton(this, QStringLiteral("O&k"), QStringLiteral("Command1"));
  QPushButton* cancel = shell::NamedButton(this, QStringLiteral("C&ancel"), QStringLiteral("Command2"));
  QPushButton* help = shell::NamedButton(this, QStringLiteral("&Help"), QStringLiteral("Command3"));
  connect(ok, &QPushButton::clicked, this, &BackupDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &BackupDialog::Cancel);
  connect(help, &QPushButton::clicked, this, &BackupDialog::HelpRequested);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(buttons);
  // Wide enough for the whole caption in a title bar, with room for the
  // window manager's icon and buttons.
  frame->setMinimumWidth(shell::TitleBarWidth(this));
  setTabOrder(backup_, restore_);
  setTabOrder(restore_, ok);
  setTabOrder(ok, cancel);
  setTabOrder(cancel, help);
  // Holds the dialog at its layout's size hint, so the frame's minimum width above also sets how
  // wide the dialog is.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Null until a dialog has been made, and null again if it is destroyed.
BackupDialog* BackupDialog::Existing() { return g_dialog; }

// Blocks until the dialog ends. The result of exec is dropped because AcceptDialog has already
// done the copying and any reporting.
void BackupDialog::ShowDialog() {
  shell::SingleOwnedWindow(g_dialog, shell::TitleButtons::kAsMade).exec();
}

// Returns false only when the copy failed. Declining the confirmation returns true, the same as
// success, but touches no file.
bool BackupDialog::AcceptDialog() {
  auto answer = shell::Prompt().Message(QStringLiteral("Are You Absolutely Sure ?"),
                                        shell::MessageButtons::YesNo, shell::MessageIcon::Critical,
                                        kTitle, shell::MessageAnswer::No);
  if (answer != shell::MessageAnswer::Yes) return true;
  const bool restore = restore_->isChecked();
  // The inner block ends the life of the wait pointer before a failure message can come up.
  BackupOutcome outcome;
  {
    dbf::ui::WaitPointer wait;
    std::error_code ec;
    // The error_code form does not throw. If the current folder can't be read, the relative path
    // "." is used in its place.
    const std::filesystem::path here = std::filesystem::current_path(ec);
    outcome = RunBackup(restore ? BackupDirection::Restore : BackupDirection::Backup,
                        paths::ProgramFolder(), ec ? std::filesystem::path(".") : here);
  }
  if (!outcome.ok) {
    shell::Prompt().Message(QStringLiteral("Some Files Missing or Corrupt"),
                            shell::MessageButtons::OkCancel, shell::MessageIcon::None, kTitle);
    return false;
  }
  // Open windows may still show rows of the tables just overwritten, so they must be told. A
  // backup leaves those tables as they were and needs no notice.
  if (restore) shell::NotifyTablesReplaced();
  return true;
}

}  // namespace qbx::organizer
