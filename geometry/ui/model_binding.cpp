/*
 * Copies a DialogModel onto an existing dialog's widgets and back, pairing control and widget by
 * object name. Controls without a widget are skipped in both directions. The widget's Qt class,
 * not the control, decides which values are copied.
 */
#include "geometry/ui/model_binding.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

namespace qbx::geometry {

namespace {

// Tests the dialog first because findChild searches descendants only. Both callers skip a match
// with the dialog itself, so a control of that name cannot disable or hide the whole window.
QWidget* Child(QWidget* dialog, const std::string& name) {
  if (dialog->objectName() == QString::fromStdString(name)) return dialog;
  return dialog->findChild<QWidget*>(QString::fromStdString(name));
}

}  // namespace

void ApplyModelToWidgets(const DialogModel& model, QWidget* dialog) {
  if (!model.caption.empty()) dialog->setWindowTitle(QString::fromStdString(model.caption));
  for (const DialogControl& c : model.controls) {
    QWidget* w = Child(dialog, c.name);
    if (w == nullptr || w == dialog) continue;
    const QString caption = QString::fromStdString(c.caption);
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
      box->setTitle(caption);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      edit->setText(QString::fromStdString(c.text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      button->setText(caption);
      if (button->isCheckable()) button->setChecked(c.checked);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      label->setText(caption);
    }
    w->setEnabled(c.enabled);
    w->setVisible(c.visible);
  }
}

// Group boxes, push buttons and the enabled and visible flags are not read back, so the model
// keeps its own values for them.
void ReadWidgetsIntoModel(QWidget* dialog, DialogModel& model) {
  for (DialogControl& c : model.controls) {
    QWidget* w = Child(dialog, c.name);
    if (w == nullptr || w == dialog) continue;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      c.text = edit->text().toStdString();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable()) {
      c.checked = button->isChecked();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      c.caption = label->text().toStdString();
    }
  }
}

}  // namespace qbx::geometry
