#include "calculators/ui/calculator_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/numeric_helpers.h"
#include "ui/field_binder.h"

namespace qbx::calculators {

CalculatorDialog::CalculatorDialog(QWidget* parent)
    : DialogBase(parent), binder_(new shell::FieldBinder(this)) {
  connect(binder_, &shell::FieldBinder::FieldAccepted, this, [this](QLineEdit* box, float) {
    for (auto& [field, handler] : handlers_) {
      if (field == box && handler) handler();
    }
    last_ = {box, box->text(), true};
  });
  connect(binder_, &shell::FieldBinder::FieldRefused, this,
          [this](QLineEdit* box) { last_ = {box, box->text(), false}; });
}

void CalculatorDialog::BindField(QLineEdit* box, Handler handler, bool emptyAsZero) {
  binder_->Attach(box);
  handlers_.emplace_back(box, std::move(handler));
  if (emptyAsZero) {
    // Installed after the binder's filter, so it runs first.
    box->installEventFilter(this);
    emptyAsZero_.emplace_back(box);
  }
}

bool CalculatorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    for (const auto& box : emptyAsZero_) {
      if (box == watched && box->text().isEmpty()) box->setText(QStringLiteral("0.0"));
    }
  }
  return DialogBase::eventFilter(watched, event);
}

bool CalculatorDialog::LeaveFocusedField() {
  // The dialog's own focus child: also right while another window is active.
  auto* box = qobject_cast<QLineEdit*>(focusWidget());
  if (box == nullptr || !binder_->IsAttached(box)) return true;
  for (const auto& b : emptyAsZero_) {
    if (b == box && box->text().isEmpty()) box->setText(QStringLiteral("0.0"));
  }
  // A box just left by the click on this very button (its focus-out ran) and
  // not changed since is not handled a second time.
  if (last_.box == box && last_.text == box->text()) return last_.accepted;
  return binder_->Evaluate(box);
}

bool CalculatorDialog::AcceptDialog() { return LeaveFocusedField(); }

void CalculatorDialog::CloseBoxPressed() {
  Cancel();
  ForgetIfDiscarded(this);
}

void ForgetIfDiscarded(CalculatorDialog* dialog) {
  if (dialog != nullptr && dialog->DiscardOnClose()) dialog->deleteLater();
}

std::string CalculatorDialog::Bytes(const QString& text) {
  return shell::FieldBinder::FieldBytes(text);
}

std::string CalculatorDialog::Bytes(const QLineEdit* box) { return Bytes(box->text()); }

double CalculatorDialog::Number(const QLineEdit* box) {
  return shell::LeadingNumber(Bytes(box));
}

void CalculatorDialog::SetBytes(QLineEdit* box, const std::string& text) {
  box->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

void CalculatorDialog::SetBytes(QLabel* label, const std::string& text) {
  label->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

QLineEdit* CalculatorDialog::FramedBox(QWidget* parent, const QString& caption,
                                       const QString& name, const QString& start,
                                       QGroupBox** frame) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(name + QStringLiteral("Frame"));
  auto* layout = new QVBoxLayout(group);
  auto* box = new QLineEdit(start, group);
  box->setObjectName(name);
  layout->addWidget(box);
  if (frame != nullptr) *frame = group;
  return box;
}

QPushButton* CalculatorDialog::Button(QWidget* parent, const QString& caption,
                                      const QString& name) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace qbx::calculators
