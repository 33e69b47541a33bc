/*
 * Carries the sequence that the generator dialogs share, from building bound fields to starting
 * the run. OkPressed evaluates, derives, checks and proceeds in that order, and a refusal at one
 * stage ends the press before the values are taken. Derived dialogs hook in through DeriveAtOk,
 * CheckAtOk and TakeRun. The evaluation step is a free function on the shell's dialog base, so it
 * finds captions from the widgets and not from the list that Field keeps.
 */
#include "generators/ui/generator_dialog.h"


#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/core/numeric_helpers.h"
#include "generators/core/counts.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/field_binder.h"
#include "shell/ui/prompter.h"

namespace qbx::generators {

GeneratorDialog::GeneratorDialog(const QString& caption, int helpContext, QWidget* parent)
    : shell::DialogBase(parent) {
  setWindowTitle(caption);
  SetHelpContext(helpContext);
  // CustomizeWindowHint switches off the default title bar buttons, so only the title and the
  // close button remain. The call replaces the whole set of flags; a derived dialog that wants one
  // more must combine it with windowFlags().
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
}

double GeneratorDialog::Value(const QLineEdit* box) {
  return shell::LeadingNumber(shell::FieldBinder::FieldBytes(box->text()));
}

QLineEdit* GeneratorDialog::Field(const QString& caption, const QString& name,
                                  const QString& start) {
  QLineEdit* box = shell::MakeFramedBox(this, caption, name, start).box;
  Fields().Attach(box);
  // Kept for CheckWholeCount, whose message names the field; a box made without Field would have
  // an empty caption there.
  captions_.emplace_back(box, caption);
  return box;
}

void GeneratorDialog::showEvent(QShowEvent* event) {
  // Done at each showing and not once in the constructor, because a hidden instance is shown again
  // and the units may have changed in between.
  firstValues_.Follow();
  shell::DialogBase::showEvent(event);
}

QRadioButton* GeneratorDialog::Option(const QString& caption, const QString& name, bool checked) {
  // Checked once it stands in its frame: options of one parent exclude each
  // other, so checking them here would clear the option of another frame.
  QRadioButton* option = shell::NamedOption(this, caption, name);
  // Only remembers the wish; OptionFrame applies it, so an option that never goes through
  // OptionFrame stays unchecked.
  option->setProperty("checkedInFrame", checked);
  return option;
}

QGroupBox* GeneratorDialog::OptionFrame(const QString& caption, const QString& name,
                                        std::initializer_list<QRadioButton*> options) {
  QGroupBox* frame = shell::OptionFrame(this, caption, name, options);
  for (QRadioButton* option : options) option->setChecked(option->property("checkedInFrame").toBool());
  return frame;
}

QWidget* GeneratorDialog::Buttons() {
  auto* row = new QWidget(this);
  const shell::OkCancelHelp b =
      shell::MakeOkCancelHelp(row, {QStringLiteral("&Ok"), QStringLiteral("Bok"),
                                     QStringLiteral("Bcancel"), QStringLiteral("SSCommand1")});
  b.row->setContentsMargins(0, 0, 0, 0);
  row->setLayout(b.row);
  // OkButton answers null until Buttons has been called.
  ok_ = b.ok;
  QPushButton* cancel = b.cancel;
  QPushButton* help = b.help;
  connect(ok_, &QPushButton::clicked, this, &GeneratorDialog::OkPressed);
  connect(cancel, &QPushButton::clicked, this, &GeneratorDialog::Cancel);
  connect(help, &QPushButton::clicked, this, &GeneratorDialog::HelpRequested);
  return row;
}

// The order matters: the checks read derived fields too. The bolt circle, for one, rewrites its
// angle between holes from the hole count before that angle is checked.
void GeneratorDialog::OkPressed() {
  if (!EvaluateFieldsAtOk(*this)) return;
  DeriveAtOk();
  if (!CheckAtOk()) return;
  Proceed();
}

void GeneratorDialog::Proceed() {
  const shell::GeneratorRun run = TakeRun();
  // Set before the run starts. With AcceptedOnlyWhenPosted the answer begins as Rejected and turns
  // Accepted only when RunGenerator returns true; otherwise it stays Accepted even when that
  // returns false.
  setResult(AcceptedOnlyWhenPosted() ? QDialog::Rejected : QDialog::Accepted);
  if (shell::RunGenerator(this, run)) setResult(QDialog::Accepted);
}

bool GeneratorDialog::CheckWholeCount(QLineEdit* box) {
  if (IsWholeCount(Single(box))) return true;
  QString caption;
  for (const auto& [field, text] : captions_) {
    if (field == box) caption = text;
  }
  shell::Prompt().Message(QString::fromStdString(CountMessage(caption.toStdString())),
                          shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
  box->setFocus(Qt::OtherFocusReason);
  box->selectAll();
  return false;
}

bool GeneratorDialog::CheckBudget(long long records) {
  if (toolpath::WithinRecordBudget(records)) return true;
  shell::Prompt().Message(QString::fromStdString(toolpath::ToolpathOutcomeMessage(
                              toolpath::ToolpathOutcome::kOverBudget)),
                          shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
  return false;
}

bool GeneratorDialog::Accepted(const std::optional<Refusal>& refusal) {
  if (!refusal) return true;
  ShowRefusal(this, *refusal);
  return false;
}

void ShowRefusal(QWidget* dialog, const Refusal& refusal) {
  shell::Prompt().Message(QString::fromStdString(refusal.message), shell::MessageButtons::Ok,
                          shell::MessageIcon::Exclamation);
  // Finds the box by object name, so the names given to Field must match the control names in the
  // refusals. When none matches, the message is still shown but the focus does not move.
  if (auto* box = dialog->findChild<QLineEdit*>(QString::fromStdString(refusal.control))) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
  }
}

namespace {

// The caption a field is known by: its frame's, or its label's without the
// accelerator and the colon.
QString FieldCaption(const QLineEdit* box) {
  if (const auto* frame = qobject_cast<const QGroupBox*>(box->parentWidget())) {
    return frame->title();
  }
  for (const QLabel* label : box->window()->findChildren<QLabel*>()) {
    if (label->buddy() != box) continue;
    QString text = label->text();
    text.remove(QLatin1Char('&'));
    // For example, "Major Axis :" loses its colon and then the trailing space, leaving "Major
    // Axis".
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
  }
  return box->objectName();
}

}  // namespace

bool EvaluateFieldsAtOk(shell::DialogBase& dialog) {
  QPointer<QLineEdit> refused;
  // The result of EvaluateAll does not say which box failed, so the signal is caught for its
  // duration. The lambda refers to a local variable and must be disconnected before this function
  // returns.
  const QMetaObject::Connection watch =
      QObject::connect(&dialog.Fields(), &shell::FieldBinder::FieldRefused,
                       [&refused](QLineEdit* box) { refused = box; });
  const bool accepted = dialog.Fields().EvaluateAll();
  QObject::disconnect(watch);
  // A refused box that still has text returns false here without a second message; only an empty
  // one goes on to be named.
  if (accepted || refused.isNull() || !refused->text().isEmpty()) return accepted;
  shell::Prompt().Message(FieldCaption(refused) + QStringLiteral(" must be a number"),
                          shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
  // Tested again because the box could have been destroyed while the message was open.
  if (refused) refused->setFocus(Qt::OtherFocusReason);
  return false;
}

void GeneratorDialog::CloseBoxPressed() {
  Cancel();
  // Deletion waits for the event loop, so the dialog is not destroyed inside its own close
  // handling. The QPointer that holds the instance then becomes null, and the next showing builds
  // a new one.
  deleteLater();
}

}  // namespace qbx::generators
