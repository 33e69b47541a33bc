/*
 * Gives the calculator dialogs their shared field handling, text conversion and form building. A
 * bound box that loses the focus passes this class's event filter first and then the field binder,
 * whose accepted or refused signal runs the handlers registered for that box. The outcome is
 * remembered with the box's text, so that pressing Ok can check the focused box without handling
 * it twice. Snapshots of the texts left by the handlers let a dialog skip boxes the user has only
 * tabbed through. Form rows and buttons are added to a layout created on first use.
 */
#include "calculators/ui/calculator_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/core/numeric_helpers.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/field_binder.h"
#include "shell/ui/prompter.h"

namespace qbx::calculators {

CalculatorDialog::CalculatorDialog(QWidget* parent)
    : DialogBase(parent), binder_(new shell::FieldBinder(this)) {
  connect(binder_, &shell::FieldBinder::FieldAccepted, this, [this](QLineEdit* box, float) {
    for (auto& [field, handler] : handlers_) {
      if (field == box && handler) handler();
    }
    // Recorded after the handlers have run, since they may rewrite the box; recorded earlier, the
    // text would no longer match and Ok would handle the same entry again.
    last_ = {box, box->text(), true};
    RememberWrittenTexts();
  });
  connect(binder_, &shell::FieldBinder::FieldRefused, this, [this](QLineEdit* box) {
    // Here the text is recorded before the handlers. If one of them replaces the refused text, the
    // record no longer matches and Ok evaluates the box afresh.
    last_ = {box, box->text(), false};
    for (auto& [field, handler] : refusedHandlers_) {
      if (field == box && handler) handler();
    }
  });
}

// Registers a box with the binder and with the lists used here. The handler runs each time the box
// is accepted, the optional refused handler each time it is refused; emptyAsZero turns an empty
// box into 0.0 before it is evaluated.
void CalculatorDialog::BindField(QLineEdit* box, Handler handler, bool emptyAsZero, Handler refused) {
  binder_->Attach(box);
  handlers_.emplace_back(box, std::move(handler));
  if (refused) refusedHandlers_.emplace_back(box, std::move(refused));
  // Installed after the binder's filter, so it runs first.
  box->installEventFilter(this);
  if (emptyAsZero) emptyAsZero_.emplace_back(box);
}

void CalculatorDialog::RememberWrittenTexts() {
  // Replaces the whole snapshot, because one handler may have rewritten several boxes.
  written_.clear();
  for (const auto& [box, handler] : handlers_) {
    if (box) written_.emplace_back(box, box->text());
  }
}

// True only if the dialog has asked for this and the box still holds the text from the last
// snapshot. Before the first accepted field there is no snapshot, so a box then counts as edited.
bool CalculatorDialog::Unedited(const QLineEdit* box) const {
  if (!leaveUneditedAlone_) return false;
  for (const auto& [written, text] : written_) {
    if (written == box) return text == box->text();
  }
  return false;
}

bool CalculatorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Runs ahead of the binder's filter, so the binder finds 0.0 in place of the empty text.
    for (const auto& box : emptyAsZero_) {
      if (box == watched && box->text().isEmpty()) box->setText(QStringLiteral("0.0"));
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box != nullptr && Unedited(box)) {
      // The box finishes its focus-out; the binder never sees it.
      static_cast<QObject*>(box)->event(event);
      return true;
    }
  }
  return DialogBase::eventFilter(watched, event);
}

// Settles the box that has the focus and tells whether Ok may go on. It is needed because Enter
// presses the default button without moving the focus, so no focus-out has handled the box. With
// no bound box in focus there is nothing to check and the answer is true.
bool CalculatorDialog::LeaveFocusedField() {
  // The dialog's own focus child: also right while another window is active.
  auto* box = qobject_cast<QLineEdit*>(focusWidget());
  if (box == nullptr || !binder_->IsAttached(box)) return true;
  // Repeats the filling done in the event filter, which has not run if the focus stayed in the
  // box.
  for (const auto& b : emptyAsZero_) {
    if (b == box && box->text().isEmpty()) box->setText(QStringLiteral("0.0"));
  }
  if (Unedited(box)) return true;
  // A box just left by the click on this very button (its focus-out ran) and
  // not changed since is not handled a second time.
  if (last_.box == box && last_.text == box->text()) return last_.accepted;
  return binder_->Evaluate(box);
}

bool CalculatorDialog::AcceptDialog() { return LeaveFocusedField(); }

void CalculatorDialog::CloseBoxPressed() {
  Cancel();
  // Comes after Cancel, so the dialog is closed down before its deletion is scheduled.
  ForgetIfDiscarded(this);
}

void ForgetIfDiscarded(CalculatorDialog* dialog) {
  // deleteLater waits for the event loop, because the dialog may still be running one of its own
  // handlers at this point.
  if (dialog != nullptr && dialog->DiscardOnClose()) dialog->deleteLater();
}

std::string CalculatorDialog::Bytes(const QString& text) {
  // The core works on Latin-1 bytes, one per character; SetBytes converts back the same way.
  const QByteArray latin1 = text.toLatin1();
  return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
}

std::string CalculatorDialog::Bytes(const QLineEdit* box) { return Bytes(box->text()); }

double CalculatorDialog::Number(const QLineEdit* box) {
  return shell::LeadingNumber(Bytes(box));
}

void CalculatorDialog::SetBytes(QLineEdit* box, const std::string& text) {
  // Setting the text from code moves no focus, so writing a box does not run its handler, and
  // handlers can fill each other's boxes without looping.
  box->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

void CalculatorDialog::SetBytes(QLabel* label, const std::string& text) {
  label->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

void CalculatorDialog::EnsureFormLayout() {
  // Each Add method calls this, and only the first call builds the layout. A dialog that installs
  // a layout of its own should not use them, as a widget can have just one.
  if (rows_ != nullptr) return;
  auto* layout = new QVBoxLayout(this);
  rows_ = new QGridLayout;
  buttons_ = new QHBoxLayout;
  layout->addLayout(rows_);
  layout->addStretch(1);
  layout->addLayout(buttons_);
}

QLineEdit* CalculatorDialog::AddField(const QString& label, const QString& name,
                                      const QString& start, QLabel** captionOut) {
  EnsureFormLayout();
  // The row count serves as the next free row, so fields appear in the order in which they are
  // added.
  const shell::CaptionedBox field = shell::AddCaptionedBox(this, rows_, rows_->rowCount(), 0, label, name,
                                                           start, Qt::AlignLeft | Qt::AlignVCenter);
  if (captionOut != nullptr) *captionOut = field.caption;
  return field.box;
}

QLabel* CalculatorDialog::AddResult(const QString& label, const QString& name,
                                    const QString& start, QLabel** captionOut) {
  EnsureFormLayout();
  const int row = rows_->rowCount();
  auto* caption = new QLabel(label, this);
  auto* result = new QLabel(start, this);
  result->setObjectName(name);
  // Lets the user mark and copy the result with the mouse.
  result->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = result->font();
  bold.setBold(true);
  result->setFont(bold);
  rows_->addWidget(caption, row, 0);
  rows_->addWidget(result, row, 1);
  if (captionOut != nullptr) *captionOut = caption;
  return result;
}

void CalculatorDialog::AddRow(QWidget* widget) {
  EnsureFormLayout();
  // Spans the caption and value columns.
  rows_->addWidget(widget, rows_->rowCount(), 0, 1, 2);
}

QPushButton* CalculatorDialog::AddButton(const QString& caption, const QString& name) {
  EnsureFormLayout();
  QPushButton* button = shell::NamedButton(this, caption, name);
  buttons_->addWidget(button);
  return button;
}

QPushButton* CalculatorDialog::AddOk(const QString& caption, const QString& name) {
  QPushButton* ok = AddButton(caption, name);
  // As the default button it answers Enter from within a field, the case LeaveFocusedField
  // provides for.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &CalculatorDialog::Ok);
  return ok;
}

QPushButton* CalculatorDialog::AddCancel(const QString& caption, const QString& name) {
  QPushButton* cancel = AddButton(caption, name);
  connect(cancel, &QPushButton::clicked, this, &CalculatorDialog::Cancel);
  return cancel;
}

QPushButton* CalculatorDialog::AddHelp(const QString& caption, const QString& name) {
  QPushButton* help = AddButton(caption, name);
  connect(help, &QPushButton::clicked, this, &CalculatorDialog::HelpRequested);
  return help;
}

// Only shows the message; restoring a usable value and the focus is up to the caller.
void CalculatorDialog::Refuse(const std::string& message, bool exclamation) {
  shell::Prompt().Message(QString::fromLatin1(message.c_str()), shell::MessageButtons::Ok,
                          exclamation ? shell::MessageIcon::Exclamation : shell::MessageIcon::None);
}

QLineEdit* CalculatorDialog::FramedBox(QWidget* parent, const QString& caption,
                                       const QString& name, const QString& start,
                                       QGroupBox** frame) {
  const shell::FramedBox framed = shell::MakeFramedBox(parent, caption, name, start);
  if (frame != nullptr) *frame = framed.frame;
  return framed.box;
}

}  // namespace qbx::calculators
