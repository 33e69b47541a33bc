#pragma once
// What the calculator window tests share: showing a dialog active, typing
// into a box and leaving it as a user would, reading a box or label, and the
// check that a dialog's Help button and F1 open its topic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "shell/core/help_service.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::calculators::testing {

inline void ShowActive(QWidget* dialog) {
  dialog->show();
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
}

// Types text into box (an empty text empties it) and leaves it: to the box
// named next, or with Tab when none is named.
inline void TypeAndLeave(QWidget* dialog, const char* box, const QString& text,
                         const char* next = nullptr) {
  auto* field = shell::testing::Child<QLineEdit>(dialog, box);
  field->setFocus();
  field->selectAll();
  if (text.isEmpty()) field->del();
  QTest::keyClicks(field, text);
  if (next != nullptr) {
    shell::testing::Child<QLineEdit>(dialog, next)->setFocus();
  } else {
    QTest::keyClick(field, Qt::Key_Tab);
  }
  QApplication::processEvents();
}

// The text of the box or label named name.
inline QString Text(QWidget* dialog, const char* name) {
  if (auto* box = dialog->findChild<QLineEdit*>(QString::fromLatin1(name))) return box->text();
  return shell::testing::Child<QLabel>(dialog, name)->text();
}

struct HelpCase {
  std::function<std::unique_ptr<QWidget>()> make;
  const char* button;
  int topic;
};

// Each dialog's Help button, then F1, opens its topic.
inline void ExpectHelpTopics(const std::vector<HelpCase>& cases) {
  shell::RecordingHelpService help;
  shell::SetHelpService(&help);
  for (const HelpCase& c : cases) {
    help.topics.clear();
    auto dialog = c.make();
    ShowActive(dialog.get());
    QTest::mouseClick(shell::testing::Child<QPushButton>(dialog.get(), c.button), Qt::LeftButton);
    QTest::keyClick(dialog.get(), Qt::Key_F1);
    EXPECT_EQ(help.topics, (std::vector<int>{c.topic, c.topic})) << c.topic;
  }
  shell::SetHelpService(nullptr);
}

}  // namespace qbx::calculators::testing
