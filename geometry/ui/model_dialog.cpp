#include "geometry/ui/model_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/program_state.h"
#include "ui/field_binder.h"

namespace qbx::geometry {

ModelDialog::ModelDialog(QWidget* parent) : shell::DialogBase(parent) {}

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
  auto* okButton = new QPushButton(this);
  okButton->setObjectName(QString::fromUtf8(ok));
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &ModelDialog::Ok);
  row->addWidget(okButton);
  auto* cancelButton = new QPushButton(this);
  cancelButton->setObjectName(QString::fromUtf8(cancel));
  connect(cancelButton, &QPushButton::clicked, this, &ModelDialog::Cancel);
  row->addWidget(cancelButton);
  if (help != nullptr) {
    auto* helpButton = new QPushButton(this);
    helpButton->setObjectName(QString::fromUtf8(help));
    helpButton->setAutoDefault(false);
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
  setWindowTitle(QString::fromStdString(model.caption));
  SetHelpContext(model.helpContext);
  for (const DialogControl& c : model.controls) {
    const QString name = QString::fromStdString(c.name);
    const QString caption = QString::fromStdString(c.caption);
    QWidget* w = findChild<QWidget*>(name);
    if (w == nullptr) continue;
    w->setEnabled(c.enabled);
    if (auto* field = qobject_cast<QLineEdit*>(w)) {
      field->setText(FieldQText(c));
      if (auto* frame = findChild<QGroupBox*>(name + QStringLiteral("Frame"))) {
        frame->setTitle(caption);
        frame->setEnabled(c.enabled);
        frame->setVisible(c.visible);
      }
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      check->setText(caption);
      check->setChecked(c.checked);
    } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
      option->setText(caption);
      option->setChecked(c.checked);
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      button->setText(caption);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      label->setText(caption);
    } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
      frame->setTitle(caption);
    }
    if (qobject_cast<QLineEdit*>(w) == nullptr) w->setVisible(c.visible);
  }
}

void ModelDialog::Store(DialogModel& model) {
  for (DialogControl& c : model.controls) {
    QWidget* w = findChild<QWidget*>(QString::fromStdString(c.name));
    if (w == nullptr) continue;
    if (auto* field = qobject_cast<QLineEdit*>(w)) {
      c.text = FieldText(field);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      c.checked = check->isChecked();
    } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
      c.checked = option->isChecked();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      c.caption = label->text().toStdString();
    }
  }
}

bool ModelDialog::AcceptDialog() {
  if (model_ == nullptr) return true;
  // The checks see the entries; a refusal leaves the model as it was.
  DialogModel entries = *model_;
  Store(entries);
  if (entries.acceptOk && !entries.acceptOk(entries)) return false;
  entries.acceptOk = model_->acceptOk;
  *model_ = std::move(entries);
  return true;
}

DialogResult ModelDialog::Present(DialogModel& model) {
  model_ = &model;
  shell::Program().DialogOK = 0;
  Load(model);
  exec();
  model_ = nullptr;
  return {shell::Program().DialogOK == -1 ? model.okButton : model.cancelButton};
}

}  // namespace qbx::geometry
