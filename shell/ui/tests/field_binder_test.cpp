// Numeric fields evaluated on focus-out and again on OK; refused fields keep
// the focus and show the evaluator's message once.
#include "shell/ui/field_binder.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>

#include "shell/ui/tests/test_dialog.h"
#include "shell/ui/prompter.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::shell {
namespace {

using testing::TestDialog;

class FieldBinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog.BindFields();
    dialog.show();
    Activate();
  }

  // Focus events reach the fields of the active window only.
  void Activate() {
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }

  // Types text into field A and tabs out of it.
  void TypeAndLeave(const QString& text) {
    Activate();
    dialog.a->setFocus();
    dialog.a->clear();
    testing::TypeText(dialog.a, text);
    QTest::keyClick(dialog.a, Qt::Key_Tab);
  }

  std::vector<ScriptedPrompter::Call> Messages() const {
    return prompter.CallsOf(ScriptedPrompter::Kind::Message);
  }

  ScriptedPrompter prompter;
  PrompterOverride use{prompter};
  TestDialog dialog;
};

TEST_F(FieldBinderTest, ValidExpressionBecomesItsValueWhenTheFieldIsLeft) {
  TypeAndLeave("2*3");
  EXPECT_EQ(dialog.a->text(), QStringLiteral("6.0"));
  EXPECT_EQ(dialog.focusWidget(), dialog.b);
  EXPECT_TRUE(Messages().empty());
}

struct RefusedCase {
  const char* typed;  // UTF-8
  const char* message;
};

class FieldRefusedTest : public FieldBinderTest,
                         public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(FieldRefusedTest, ShowsTheMessageOnceAndTakesTheFocusBack) {
  const QString typed = QString::fromUtf8(GetParam().typed);
  TypeAndLeave(typed);
  EXPECT_EQ(dialog.focusWidget(), dialog.a);
  EXPECT_EQ(dialog.a->text(), typed);
  const auto messages = Messages();
  if (GetParam().message == nullptr) {
    EXPECT_TRUE(messages.empty());
    return;
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, QString::fromUtf8(GetParam().message));
  EXPECT_EQ(messages[0].caption, QStringLiteral("QUILLBEX 2018"));
  EXPECT_EQ(messages[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(messages[0].buttons, MessageButtons::Ok);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FieldRefusedTest,
    ::testing::Values(
        RefusedCase{"1/0", "Error in expression\r\n\r\nDivision by zero\r\n"},
        RefusedCase{"", nullptr},
        // Characters the evaluator cannot receive as 8-bit text are reported
        // where they stand, and quoted as typed.
        RefusedCase{"2\u20AC3", "Error in expression\r\n\r\nIllegal character\r\n2>>\u20AC3"},
        RefusedCase{"2\U0001F600+1",
                    "Error in expression\r\n\r\nIllegal character\r\n2>>\U0001F600+1"}));

// A prompter that shows the real message box, closes it at once and counts it:
// the box takes the activation and the focus like the user's would. With
// reactivate set, that window is active again when the box has closed, as
// window managers do.
class ClosingPrompter : public QtPrompter {
 public:
  using QtPrompter::Message;
  MessageAnswer Message(const std::string& text, MessageButtons buttons, MessageIcon icon,
                        const std::string& caption,
                        std::optional<MessageAnswer> defaultAnswer) override {
    ++shown;
    testing::WhenModal([](QWidget* w) {
      if (auto* box = qobject_cast<QMessageBox*>(w)) box->button(QMessageBox::Ok)->click();
    });
    const MessageAnswer answer = QtPrompter::Message(text, buttons, icon, caption, defaultAnswer);
    if (reactivate != nullptr) {
      reactivate->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(reactivate));
    }
    return answer;
  }
  int shown = 0;
  QWidget* reactivate = nullptr;
};

TEST_F(FieldBinderTest, FocusChangesCausedByTheMessageBoxAreNotEvaluated) {
  for (bool reactivate : {false, true}) {
    ClosingPrompter real;
    real.reactivate = reactivate ? &dialog : nullptr;
    PrompterOverride useReal(real);
    dialog.b->setText("5/0");  // would be refused too, were it evaluated
    TypeAndLeave("1/0");
    EXPECT_EQ(real.shown, 1) << "reactivate " << reactivate;
    EXPECT_EQ(dialog.focusWidget(), dialog.a) << "reactivate " << reactivate;
    EXPECT_EQ(dialog.b->text(), QStringLiteral("5/0"));
  }
}

TEST_F(FieldBinderTest, EnterEvaluatesTheFieldBeforeOkTakesEffect) {
  dialog.setResult(QDialog::Rejected);
  dialog.b->setText("4");
  dialog.a->setFocus();
  QTest::keyClicks(dialog.a, "1+1/2");
  QTest::keyClick(dialog.a, Qt::Key_Return);
  EXPECT_EQ(dialog.a->text(), QStringLiteral("1.5"));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(FieldBinderTest, EnterWithARefusedFieldKeepsTheDialogOpen) {
  dialog.setResult(7);  // whatever an earlier showing left
  dialog.b->setText("4");
  dialog.a->setFocus();
  QTest::keyClicks(dialog.a, "1/0");
  QTest::keyClick(dialog.a, Qt::Key_Return);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 7);
  EXPECT_EQ(dialog.focusWidget(), dialog.a);
}

TEST_F(FieldBinderTest, OkPassesOverDisabledFields) {
  dialog.a->setText("2");
  dialog.b->setText("1/0");
  dialog.b->setEnabled(false);
  dialog.Ok();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(FieldBytesTest, OneByteForEachCharacterAndARefusedByteForTheRest) {
  struct Case {
    QString text;
    std::string bytes;
  };
  const Case cases[] = {
      {QStringLiteral("2*PI"), "2*PI"},
      {QString::fromUtf8("\xC3\xA9"), "\xE9"},                  // Latin-1 kept
      {QString::fromUtf8("1\xE2\x82\xAC"), "1\x7F"},            // euro sign
      {QString::fromUtf8("\xF0\x9F\x98\x80" "1"), "\x7F" "1"},  // one character, one byte
      {QString(QChar(u'\0')) + "1", "\x7F" "1"},                // would end the text
      {QStringLiteral("1\r2"), "1\x7F" "2"},                    // would end the text
  };
  for (const Case& c : cases) EXPECT_EQ(FieldBinder::FieldBytes(c.text), c.bytes) << c.bytes;
}

}  // namespace
}  // namespace qbx::shell
