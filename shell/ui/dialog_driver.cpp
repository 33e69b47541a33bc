#include "ui/dialog_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <ostream>

namespace qbx::shell {

MessageAnswer StreamPrompter::Message(const QString& text, MessageButtons buttons,
                                      MessageIcon icon, const QString& caption,
                                      std::optional<MessageAnswer> defaultAnswer) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out_ << lines.toLatin1().toStdString() << '\n';
  out_.flush();
  return ScriptedPrompter::Message(text, buttons, icon, caption, defaultAnswer);
}

DialogDriver::DialogDriver(QWidget* dialog) : dialog_(dialog) {
  dialog_->show();
  dialog_->activateWindow();
  QElapsedTimer timer;
  timer.start();
  while (QApplication::activeWindow() != dialog_ && timer.elapsed() < 2000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

void DialogDriver::Leave(QWidget* box) {
  if (QApplication::activeWindow() == dialog_) {
    // A real Tab: the focus moves on and the box gets its focus-out.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(box, &tab);
  } else {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
  }
  QApplication::processEvents();
}

std::optional<std::string> DialogDriver::Apply(std::string_view action) {
  const auto eq = action.find('=');
  const std::string name(action.substr(0, eq));
  QWidget* control = dialog_->findChild<QWidget*>(QString::fromStdString(name));
  if (control == nullptr) return "no control named " + name;
  if (eq == std::string_view::npos) {
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (button == nullptr) return name + " is not a button or an option";
    button->click();
    QApplication::processEvents();
    return std::nullopt;
  }
  const QString text = QString::fromLatin1(action.data() + eq + 1,
                                           static_cast<qsizetype>(action.size() - eq - 1));
  if (auto* box = qobject_cast<QLineEdit*>(control)) {
    box->setFocus(Qt::TabFocusReason);
    box->setText(text);
    Leave(box);
    return std::nullopt;
  }
  if (auto* list = qobject_cast<QComboBox*>(control)) {
    const int i = list->findText(text);
    if (i < 0) return "no entry \"" + text.toStdString() + "\" in " + name;
    list->setCurrentIndex(i);
    QApplication::processEvents();
    return std::nullopt;
  }
  if (auto* list = qobject_cast<QListWidget*>(control)) {
    const auto items = list->findItems(text, Qt::MatchExactly);
    if (items.isEmpty()) return "no entry \"" + text.toStdString() + "\" in " + name;
    list->setCurrentItem(items.front());
    QApplication::processEvents();
    return std::nullopt;
  }
  return name + " takes no text";
}

bool DialogDriver::Press(const char* name) {
  auto* button = dialog_->findChild<QAbstractButton*>(QString::fromLatin1(name));
  if (button == nullptr) return false;
  button->click();
  QApplication::processEvents();
  return true;
}

std::string DialogDriver::Fields() const {
  std::string out;
  for (QObject* child : dialog_->findChildren<QWidget*>()) {
    const QString name = child->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
    QString text;
    if (auto* box = qobject_cast<QLineEdit*>(child)) {
      text = box->text();
    } else if (auto* label = qobject_cast<QLabel*>(child)) {
      text = label->text();
    } else {
      continue;
    }
    out += name.toLatin1().toStdString() + "=" + text.toLatin1().toStdString() + "\n";
  }
  return out;
}

}  // namespace qbx::shell
