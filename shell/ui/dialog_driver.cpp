/*
 * Operates a dialog from text actions, as a user would with keyboard and mouse, and reports its
 * fields as text. The DialogDriver constructor shows the dialog; Apply then finds a control by
 * object name, clicks it or enters text, and moves the focus away so that the control's leave
 * handling runs. StreamPrompter writes messages to a stream and ends the process at a question
 * that has no answer. Events are sent directly and the queue is drained after each step, so
 * effects are in place before the next action.
 */
#include "shell/ui/dialog_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <cstdlib>
#include <ostream>

#include "platform/typed/typed_text.h"

namespace qbx::shell {

StreamPrompter::StreamPrompter(std::ostream& out) {
  // The stream is captured by reference and must outlive the prompter.
  OnMessage([&out](const std::string& text) {
    QString lines = QString::fromStdString(text);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out << lines.toLatin1().toStdString() << '\n';
    out.flush();
  });
  OnUnansweredChoice([&out](const std::string&) {
    out << "unanswered question: no answer= action answers this box\n";
    out.flush();
    // _Exit runs no destructors and flushes no buffers, so whatever C streams still hold must be
    // written out first.
    std::fflush(nullptr);
    std::_Exit(kUnansweredQuestionStatus);
  });
}

std::optional<MessageAnswer> ParseAnswer(std::string_view text) {
  if (text == "yes") return MessageAnswer::Yes;
  if (text == "no") return MessageAnswer::No;
  if (text == "cancel") return MessageAnswer::Cancel;
  if (text == "ok") return MessageAnswer::Ok;
  return std::nullopt;
}

bool DialogDriver::IsAnswer(std::string_view action) { return action.starts_with("answer="); }

DialogDriver::DialogDriver(QWidget* dialog) : dialog_(dialog) {
  dialog_->show();
  dialog_->activateWindow();
  QElapsedTimer timer;
  timer.start();
  // Waits at most 2 seconds, because some platforms never make the window active; Leave has a
  // separate path for that case.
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
    // In an inactive window no widget really holds the focus, so a Tab would bring no focus-out;
    // the event is sent by hand to trigger the same handling.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
  }
  QApplication::processEvents();
}

void DialogDriver::TypeKeys(QWidget* box, const QString& text) {
  // What the box holds is selected and typed over, as a user does.
  QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
  QApplication::sendEvent(box, &selectAll);
  if (text.isEmpty()) {
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(box, &erase);
  }
  // One key a character: a character beyond the BMP is one key with its
  // surrogate pair as its text.
  for (qsizetype i = 0; i < text.size(); ++i) {
    // For example, U+1F600 takes two UTF-16 units: length is 2, the extra step below skips the
    // second unit, and one key press carries both. A lone surrogate is sent by itself.
    const qsizetype length =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    const QString character = text.mid(i, length);
    i += length - 1;
    const char32_t c = character.toUcs4().value(0);
    int key = static_cast<int>(c);
    // Qt numbers letter keys by their capitals, so 'c' becomes Key_A + 2, which is Key_C; the
    // typed case survives in the event's text.
    if (c >= U'a' && c <= U'z') key = Qt::Key_A + static_cast<int>(c - U'a');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
    QApplication::sendEvent(box, &release);
  }
  QApplication::processEvents();
}

// Returns nothing on success and otherwise a message saying why the action failed. An answer is
// only queued here, so it has to come before the action that raises the question.
std::optional<std::string> DialogDriver::Apply(std::string_view action, StreamPrompter* prompter) {
  if (IsAnswer(action)) {
    // 7 is the length of "answer=", which IsAnswer has just confirmed.
    const std::optional<MessageAnswer> answer = ParseAnswer(action.substr(7));
    if (!answer) return "usage: answer=yes|no|cancel|ok";
    if (prompter == nullptr) return "answer= has no prompter here";
    prompter->QueueChoice(*answer);
    return std::nullopt;
  }
  // Only the first equals sign separates, so "Box=a=b" enters "a=b" into Box. Without one, name is
  // the whole action and means a click, while "Box=" empties a line edit.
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
  // The text as the user typed it: the command line's bytes in the locale's
  // encoding.
  const std::optional<std::u16string> typedText = typed::Decode(action.substr(eq + 1));
  if (!typedText) return name + ": " + typed::NotTypedTextMessage(action.substr(eq + 1));
  const QString text = QString::fromStdU16String(*typedText);
  if (auto* box = qobject_cast<QLineEdit*>(control)) {
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    TypeKeys(box, text);
    Leave(box);
    return std::nullopt;
  }
  if (auto* list = qobject_cast<QComboBox*>(control)) {
    const int i = list->findText(text);
    if (i < 0) return "no entry \"" + text.toStdString() + "\" in " + name;
    list->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // As a click on the entry in the open list: the index changes, then the
    // list says it was activated.
    list->setCurrentIndex(i);
    emit list->activated(i);
    emit list->textActivated(list->itemText(i));
    QApplication::processEvents();
    Leave(list);
    return std::nullopt;
  }
  if (auto* list = qobject_cast<QListWidget*>(control)) {
    const auto items = list->findItems(text, Qt::MatchExactly);
    if (items.isEmpty()) return "no entry \"" + text.toStdString() + "\" in " + name;
    list->setFocus(Qt::MouseFocusReason);
    // With several entries of the same text the first one is taken.
    list->setCurrentItem(items.front());
    // Setting the current item does not emit itemClicked, so handlers that wait for a click need
    // it sent here.
    emit list->itemClicked(items.front());
    QApplication::processEvents();
    Leave(list);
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
    // Names beginning with "qt_" belong to parts Qt makes inside its own widgets, such as the line
    // edit of a spin box.
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
    QString text;
    if (auto* box = qobject_cast<QLineEdit*>(child)) {
      text = box->text();
    } else if (auto* label = qobject_cast<QLabel*>(child)) {
      text = label->text();
    } else {
      // Only line edits and labels are reported; buttons, combo boxes and lists are left out.
      continue;
    }
    out += name.toLatin1().toStdString() + "=" + text.toLatin1().toStdString() + "\n";
  }
  return out;
}

}  // namespace qbx::shell
