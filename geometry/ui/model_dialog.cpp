/*
 * Builds named widgets for a dialog, fills them from a model, runs the dialog and turns the way it
 * closed into a button name. Present binds the model, loads it, blocks until the dialog is closed
 * and then unbinds it. In between, AcceptDialog or CloseWith writes the entries to the bound
 * model, while CancelWith only records its answer. The Add helpers and Load and Store meet through
 * object names alone, so a widget's name must equal its control's name.
 */
#include "geometry/ui/model_dialog.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "shell/ui/field_binder.h"
#include "shell/ui/dialog_kit.h"
#include "shell/ui/title_width.h"
#include "shell/ui/window_placement.h"

namespace qbx::geometry {

ModelDialog::ModelDialog(QWidget* parent) : shell::DialogBase(parent) {}

// Load finds the frame again by the suffix given here: a field "Text1" sits in "Text1Frame".
// Renaming either one alone would leave the frame without its caption and flags.
QLineEdit* ModelDialog::AddField(QBoxLayout* into, const char* name, bool expression) {
  auto* frame = new QGroupBox(this);
  frame->setObjectName(QString::fromUtf8(name) + QStringLiteral("Frame"));
  auto* layout = new QVBoxLayout(frame);
  auto* field = new QLineEdit(frame);
  field->setObjectName(QString::fromUtf8(name));
  layout->addWidget(field);
  into->addWidget(frame);
  if (expression) Fields().Attach(field);
  return field;
}

QCheckBox* ModelDialog::AddCheck(QBoxLayout* into, const char* name) {
  auto* box = new QCheckBox(this);
  box->setObjectName(QString::fromUtf8(name));
  into->addWidget(box);
  return box;
}

QRadioButton* ModelDialog::AddOption(QBoxLayout* into, const char* name) {
  auto* option = new QRadioButton(this);
  option->setObjectName(QString::fromUtf8(name));
  into->addWidget(option);
  return option;
}

void ModelDialog::AddButtons(QBoxLayout* into, const char* ok, const char* cancel, const char* help) {
  auto* row = new QHBoxLayout;
  QPushButton* okButton = shell::DefaultButton(this, QString(), QString::fromUtf8(ok));
  connect(okButton, &QPushButton::clicked, this, &ModelDialog::Ok);
  row->addWidget(okButton);
  QPushButton* cancelButton = shell::AutoDefaultButton(this, QString(), QString::fromUtf8(cancel));
  connect(cancelButton, &QPushButton::clicked, this, &ModelDialog::Cancel);
  row->addWidget(cancelButton);
  if (help != nullptr) {
    QPushButton* helpButton = shell::NamedButton(this, QString(), QString::fromUtf8(help));
    connect(helpButton, &QPushButton::clicked, this, &ModelDialog::HelpRequested);
    row->addWidget(helpButton);
  }
  into->addLayout(row);
}

std::string ModelDialog::FieldText(const QLineEdit* field) const { return field->text().toStdString(); }

QString ModelDialog::FieldQText(const DialogControl& control) const {
  return QString::fromStdString(control.text);
}

void ModelDialog::Load(const DialogModel& model) {
  if (!model.caption.empty()) setWindowTitle(QString::fromStdString(model.caption));
  if (model.helpContext != 0) SetHelpContext(model.helpContext);
  // An option group may show no choice at all: an exclusive radio button
  // cannot be unchecked as it stands.
  for (const DialogControl& c : model.controls) {
    auto* option = findChild<QRadioButton*>(QString::fromStdString(c.name));
    // Options the model checks are left to the next pass. This pass must come first, because
    // setChecked(false) there has no effect on the checked button of an exclusive group.
    if (option == nullptr || c.checked || !option->isChecked()) continue;
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
  }
  for (const DialogControl& c : model.controls) {
    const QString name = QString::fromStdString(c.name);
    const QString caption = QString::fromStdString(c.caption);
    QWidget* w = findChild<QWidget*>(name);
    if (w == nullptr) continue;
    w->setEnabled(c.enabled);
    if (auto* field = qobject_cast<QLineEdit*>(w)) {
      field->setText(FieldQText(c));
      // The frame follows the field's flags, so that hiding a field does not leave an empty titled
      // box behind.
      if (auto* frame = findChild<QGroupBox*>(name + QStringLiteral("Frame"))) {
        frame->setTitle(caption);
        frame->setEnabled(c.enabled);
        frame->setVisible(c.visible);
      }
    } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
      frame->setTitle(caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      button->setText(caption);
      if (button->isCheckable()) button->setChecked(c.checked);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      label->setText(caption);
    }
    w->setVisible(c.visible);
  }
}

// Writes back only line edit texts, the state of checkable buttons and label texts. Controls
// without a widget keep what the model held.
void ModelDialog::Store(DialogModel& model) {
  for (DialogControl& c : model.controls) {
    QWidget* w = findChild<QWidget*>(QString::fromStdString(c.name));
    if (w == nullptr) continue;
    if (auto* field = qobject_cast<QLineEdit*>(w)) {
      c.text = FieldText(field);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable()) {
      c.checked = button->isChecked();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      c.caption = label->text().toStdString();
    }
  }
}

// Returning false keeps the dialog open. With no model bound there is nothing to check or store,
// and the answer is true.
bool ModelDialog::AcceptDialog() {
  if (model_ == nullptr) return true;
  // The checks see the entries; a refusal leaves the model as it was.
  DialogModel entries = *model_;
  Store(entries);
  // Cleared so that a name left from an earlier refusal cannot take the focus; the check may name
  // a new one, and if that is no line edit the focus stays where it is.
  entries.refusedField.clear();
  if (entries.acceptOk && !entries.acceptOk(entries)) {
    if (auto* field = findChild<QLineEdit*>(QString::fromStdString(entries.refusedField))) {
      field->setFocus(Qt::OtherFocusReason);
      field->selectAll();
    }
    return false;
  }
  // The move replaces the whole model, so its own acceptOk is put back into the copy first and
  // survives whatever the check did to the copy.
  entries.acceptOk = model_->acceptOk;
  *model_ = std::move(entries);
  return true;
}

// The name is recorded before done() ends the wait, since Present reads it right afterwards and
// prefers it to the model's OK button.
void ModelDialog::CloseWith(const std::string& button) {
  pressed_ = button;
  if (model_ != nullptr) Store(*model_);
  done(QDialog::Accepted);
}

// The result stays rejected, so Present still stores the entries if the dialog keeps cancelled
// ones, yet it returns this name instead of the model's cancel button.
void ModelDialog::CancelWith(const std::string& button) {
  pressed_ = button;
  Cancel();
}

DialogResult ModelDialog::Present(DialogModel& model, QWidget* owner) {
  // The pointer is borrowed for this one showing, so the model must outlive the call. Clearing
  // pressed_ keeps the button of an earlier showing from becoming this one's answer.
  model_ = &model;
  pressed_.clear();
  Load(model);
  // In front of the geometry window and centred on it at its final size the
  // first time; every later showing comes back where the dialog stood, also
  // where the user dragged it.
  // Its layout's size and no other: the window system offers no resizing or
  // maximising; the layout keeps room for the whole caption in the title bar.
  shell::WidenLaidOutBoxForTitle(this);
  shell::PlaceOnOwner(this, parentWidget() != nullptr ? parentWidget() : owner);
  // From here on the layout holds the window at its size hint, so it also follows when shown or
  // hidden controls change that hint.
  if (QLayout* l = layout()) l->setSizeConstraint(QLayout::SetFixedSize);
  // Each showing starts out cancelled; only OK and the CloseWith buttons
  // accept it, whatever an earlier showing gave.
  setResult(QDialog::Rejected);
  if (modeless_) {
    setModal(false);
    // A local loop makes the call wait without making the dialog modal. Visibility is tested
    // before each entry: a dialog closed during show() is not waited for, and a loop that quits
    // early is entered again.
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    while (isVisible()) loop.exec();
  } else {
    exec();
  }
  model_ = nullptr;
  const bool ok = result() == QDialog::Accepted;
  // Uses the parameter because model_ is already null here. It runs before the answer is chosen,
  // so it applies to CancelWith too.
  if (!ok && keepsCancelledEntries_) Store(model);
  if (!pressed_.empty()) return {pressed_};
  return {ok ? model.okButton : model.cancelButton};
}

}  // namespace qbx::geometry
