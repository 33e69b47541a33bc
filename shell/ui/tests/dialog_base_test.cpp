// OK, Cancel, the close box and Esc each leave the dialog's answer set and the
// dialog hidden, whatever an earlier showing left as its answer.
#include "shell/ui/dialog_base.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cstdlib>
#include <functional>

#include "shell/core/help_service.h"
#include "shell/ui/tests/test_dialog.h"
#include "shell/ui/twips.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::shell {
namespace {

using testing::TestDialog;
using testing::WhenModal;

// One way of leaving the dialog. In each case staleResult is the opposite of expected, so an
// ending that forgot to set the answer would show the old one and fail.
struct EndCase {
  const char* name;
  std::function<void(TestDialog&)> end;
  int staleResult;
  int expected;
};

class DialogEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(DialogEndTest, SetsTheAnswerAndHides) {
  const EndCase& c = GetParam();
  TestDialog dialog;
  dialog.setResult(c.staleResult);
  // Queued before exec, which blocks until the action passed in has ended the dialog.
  WhenModal([&](QWidget* w) {
    ASSERT_EQ(w, &dialog);
    c.end(dialog);
  });
  const int code = dialog.exec();
  EXPECT_EQ(code, c.expected) << c.name;
  EXPECT_EQ(dialog.result(), c.expected) << c.name;
  EXPECT_FALSE(dialog.isVisible()) << c.name;
}

// Enter is typed into a field, not on the button, so that case also needs Ok to be the default
// button. Escape goes to the dialog itself.
INSTANTIATE_TEST_SUITE_P(
    Ends, DialogEndTest,
    ::testing::Values(
        EndCase{"ok button", [](TestDialog& d) { QTest::mouseClick(d.ok, Qt::LeftButton); },
                QDialog::Rejected, QDialog::Accepted},
        EndCase{"enter", [](TestDialog& d) { QTest::keyClick(d.a, Qt::Key_Return); },
                QDialog::Rejected, QDialog::Accepted},
        EndCase{"cancel button",
                [](TestDialog& d) { QTest::mouseClick(d.cancel, Qt::LeftButton); },
                QDialog::Accepted, QDialog::Rejected},
        EndCase{"close box", [](TestDialog& d) { d.close(); }, QDialog::Accepted,
                QDialog::Rejected},
        EndCase{"escape", [](TestDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
                QDialog::Accepted, QDialog::Rejected}));

// Shows one dialog object twice: the text set before Ok in the first showing must still be there
// in the second.
TEST(DialogBaseTest, HiddenDialogKeepsItsFieldsForTheNextShowing) {
  TestDialog dialog;
  WhenModal([&](QWidget*) {
    dialog.a->setText("12.5");
    dialog.Ok();
  });
  dialog.exec();
  WhenModal([&](QWidget*) {
    EXPECT_EQ(dialog.a->text(), QStringLiteral("12.5"));
    dialog.Cancel();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

TEST(DialogBaseTest, HelpButtonAndF1OpenTheDialogsContextNumber) {
  RecordingHelpService help;
  SetHelpService(&help);
  TestDialog dialog;
  dialog.show();
  QTest::mouseClick(dialog.help, Qt::LeftButton);
  QTest::keyClick(&dialog, Qt::Key_F1);
  // Takes the pointer to the local recorder back before it goes out of scope, so no later test can
  // reach it.
  SetHelpService(nullptr);
  // Two entries, one from the button and one from F1, both with the number 123. The dialog must
  // stay open after either.
  EXPECT_EQ(help.topics, (std::vector<int>{123, 123}));
  EXPECT_TRUE(dialog.isVisible());
}

// Compares lightness, which runs from 0 to 255, between the panel and the disabled text. On a
// panel of 240 a disabled caption may be at most 192. The difference is absolute, so dark panels
// with light text pass too.
TEST(DialogBaseTest, ToolDialogLookKeepsDisabledCaptionsReadable) {
  QWidget dialog;
  ApplyToolDialogLook(&dialog);
  const QPalette p = dialog.palette();
  const QColor panel = p.color(QPalette::Window);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    const QColor text = p.color(QPalette::Disabled, role);
    EXPECT_GE(std::abs(panel.lightness() - text.lightness()), 48) << role;
  }
}

}  // namespace
}  // namespace qbx::shell
