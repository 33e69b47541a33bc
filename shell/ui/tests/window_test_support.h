#pragma once
// Helpers of the window tests: driving modal windows, reading printed PDFs.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qbx::shell::testing {

// Runs action on the modal window as soon as one is up (checked every 10 ms,
// for at most 5 s). Call before the code that opens the window modally. The
// flag returned withdraws the action when set to false: a test that expects
// no window sets it, so that the action cannot fall on a later test's window.
inline std::shared_ptr<bool> WhenModal(std::function<void(QWidget*)> action) {
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  auto armed = std::make_shared<bool>(true);
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [action = std::move(action), timer, poll, armed]() {
    if (!*armed) {
      *poll = nullptr;
      return;
    }
    if (QWidget* w = QApplication::activeModalWidget()) {
      action(w);
      *poll = nullptr;  // breaks the cycle
      return;
    }
    if (timer->elapsed() > 5000) {
      *poll = nullptr;
      return;
    }
    QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(0, *poll);
  return armed;
}

// WhenModal that also records how the modal dialog finishes: QDialog::Accepted
// after OK, QDialog::Rejected after Cancel, Esc or the close box; -1 while it
// has not finished. The record outlives a dialog that deletes itself.
inline std::shared_ptr<int> WhenModalAnswer(std::function<void(QWidget*)> action) {
  auto answer = std::make_shared<int>(-1);
  WhenModal([answer, action = std::move(action)](QWidget* w) {
    if (auto* dialog = qobject_cast<QDialog*>(w)) {
      QObject::connect(
          dialog, &QDialog::finished, dialog, [answer](int code) { *answer = code; },
          Qt::SingleShotConnection);
    }
    action(w);
  });
  return answer;
}

// Types text into widget, one key press per character; unlike
// QTest::keyClicks it takes any character, not only ASCII.
inline void TypeText(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, len), Qt::NoModifier);
    i += len - 1;
  }
}

// Output of a poppler tool, or an empty text when it cannot be run.
inline QString RunTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Number of pages of a PDF file (0 when unreadable).
inline int PdfPages(const QString& path) {
  const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
  for (const QString& line : info.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  }
  return 0;
}

// The text of a PDF file, pages separated by form feeds, in reading layout.
inline QString PdfText(const QString& path) {
  return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// The child of w named name (its objectName); a test failure when there is none.
template <typename T>
T* Child(QWidget* w, const char* name) {
  T* child = w->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Clicks the child named name near its left edge: an option button answers
// only over its indicator and text, not over the rest of its row.
inline void ClickChild(QWidget* w, const char* name) {
  QWidget* target = Child<QWidget>(w, name);
  QTest::mouseClick(target, Qt::LeftButton, {},
                    QPoint(qMin(8, target->width() / 2), target->height() / 2));
}

}  // namespace qbx::shell::testing
