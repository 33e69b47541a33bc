// The Qt prompter shows real boxes with the program's title when no caption is
// given; the scripted prompter answers as documented when its queue is empty.
#include "ui/prompter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "window_test_support.h"

namespace qbx::shell {
namespace {

using testing::WhenModal;

struct MessageCase {
  MessageButtons buttons;
  MessageIcon icon;
  const char* caption;
  int press;  // a QMessageBox::StandardButton, or 0 for the Esc key
  MessageAnswer answer;
  const char* shownTitle;
  QMessageBox::Icon shownIcon;
};

class QtMessageBoxTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(QtMessageBoxTest, ShowsTitleIconTextAndReturnsThePressedButton) {
  const MessageCase c = GetParam();
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    if (c.press == 0) {
      QTest::keyClick(box, Qt::Key_Escape);
    } else {
      box->button(static_cast<QMessageBox::StandardButton>(c.press))->click();
    }
  });
  QtPrompter prompter;
  const MessageAnswer answer =
      prompter.Message(QStringLiteral("first\r\nsecond"), c.buttons, c.icon,
                       QString::fromLatin1(c.caption));
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(title, QString::fromLatin1(c.shownTitle));
  EXPECT_EQ(text, QStringLiteral("first\nsecond"));
  EXPECT_EQ(icon, c.shownIcon);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, QtMessageBoxTest,
    ::testing::Values(
        MessageCase{MessageButtons::Ok, MessageIcon::Exclamation, "", QMessageBox::Ok,
                    MessageAnswer::Ok, "QUILLBEX 2018", QMessageBox::Warning},
        MessageCase{MessageButtons::Ok, MessageIcon::None, "", 0, MessageAnswer::Ok,
                    "QUILLBEX 2018", QMessageBox::NoIcon},
        MessageCase{MessageButtons::OkCancel, MessageIcon::Information, "Post",
                    QMessageBox::Cancel, MessageAnswer::Cancel, "Post", QMessageBox::Information},
        MessageCase{MessageButtons::YesNo, MessageIcon::Question, "", 0, MessageAnswer::No,
                    "QUILLBEX 2018", QMessageBox::Question},
        MessageCase{MessageButtons::YesNoCancel, MessageIcon::Critical, "", QMessageBox::Yes,
                    MessageAnswer::Yes, "QUILLBEX 2018", QMessageBox::Critical},
        MessageCase{MessageButtons::YesNoCancel, MessageIcon::None, "", 0,
                    MessageAnswer::Cancel, "QUILLBEX 2018", QMessageBox::NoIcon}));

TEST(QtPrompterTest, InputBoxGivesTheTypedTextOrNothingOnCancel) {
  QtPrompter prompter;
  QString title;
  WhenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    auto* edit = dialog->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("0.001"));
    edit->setText(QStringLiteral("0.002"));
    dialog->accept();
  });
  EXPECT_EQ(prompter.Input(QStringLiteral("Arc tolerance"), QString(), QStringLiteral("0.001")),
            std::optional<QString>(QStringLiteral("0.002")));
  EXPECT_EQ(title, QStringLiteral("QUILLBEX 2018"));

  WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  EXPECT_EQ(prompter.Input(QStringLiteral("Value"), QStringLiteral("Macro"), QStringLiteral("7")),
            std::nullopt);
}

TEST(ScriptedPrompterTest, AnswersFromItsQueuesThenAsEnterWould) {
  ScriptedPrompter p;
  p.QueueMessage(MessageAnswer::No);
  p.QueueInput(std::nullopt);
  p.QueuePrintDialog(PrintRequest{3, QPageLayout::Landscape, QString(), QPageSize()});

  EXPECT_EQ(p.Message("a", MessageButtons::YesNo, MessageIcon::Question, "Own"), MessageAnswer::No);
  EXPECT_EQ(p.Message("b", MessageButtons::YesNo, MessageIcon::None, QString()), MessageAnswer::Yes);
  EXPECT_EQ(p.Message("c", MessageButtons::OkCancel, MessageIcon::None, QString()),
            MessageAnswer::Ok);
  EXPECT_EQ(p.Input("n", QString(), "def"), std::nullopt);
  EXPECT_EQ(p.Input("n", QString(), "def"), std::optional<QString>("def"));
  ASSERT_TRUE(p.PrintDialog().has_value());
  EXPECT_EQ(p.PrintDialog(), std::nullopt);
  EXPECT_EQ(p.OpenFile("Open", {"*.nc"}, "/tmp"), std::nullopt);

  const auto messages = p.CallsOf(ScriptedPrompter::Kind::Message);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].caption, QStringLiteral("Own"));
  EXPECT_EQ(messages[1].caption, QStringLiteral("QUILLBEX 2018"));
  EXPECT_EQ(messages[0].icon, MessageIcon::Question);
  EXPECT_EQ(p.Calls().size(), 8u);
}

TEST(PrompterTest, OverrideInstallsForTheScopeOnly) {
  Prompter* before = &Prompt();
  ScriptedPrompter scripted;
  {
    PrompterOverride use(scripted);
    EXPECT_EQ(&Prompt(), &scripted);
  }
  EXPECT_EQ(&Prompt(), before);
}

}  // namespace
}  // namespace qbx::shell

namespace qbx::shell {
namespace {

TEST(ScriptedPrompterBeep, CountsBeepsWithoutACall) {
  ScriptedPrompter prompter;
  PrompterOverride use(prompter);
  Prompt().Beep();
  Prompt().Beep();
  EXPECT_EQ(prompter.Beeps(), 2);
  EXPECT_TRUE(prompter.Calls().empty());
}

}  // namespace
}  // namespace qbx::shell

#include "ui/data_messages.h"
#include "ui/data_messages_route.h"

namespace qbx::shell {
namespace {

TEST(DataMessagesRoute, DataControlMessagesAndBeepsReachThePrompter) {
  ScriptedPrompter prompter;
  PrompterOverride use(prompter);
  RouteDataMessagesToPrompter();
  dbf::ui::ShowDataMessage(QStringLiteral("The table \"APPT.DBF\" cannot be found."));
  dbf::ui::DataBeep();
  dbf::ui::SetDataMessageHook({});
  ASSERT_EQ(prompter.Calls().size(), 1u);
  EXPECT_EQ(prompter.Calls()[0].text, QStringLiteral("The table \"APPT.DBF\" cannot be found."));
  EXPECT_EQ(prompter.Beeps(), 1);
}

}  // namespace
}  // namespace qbx::shell
