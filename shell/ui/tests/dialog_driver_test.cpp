// The command-line drivers' hands: typing, picking and answering as a user.
#include "shell/ui/dialog_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

#include <iostream>
#include <sstream>

namespace qbx::shell {
namespace {

// A dialog with a number box (0 to 99), a text box, a list and a button, and
// counters of what a user's hands make them say.
struct Form {
  // Declared first because the boxes below take its address as their parent while they are
  // initialized. As their parent it also deletes them.
  QDialog dialog;
  QLineEdit* number = new QLineEdit(&dialog);
  QLineEdit* text = new QLineEdit(&dialog);
  QComboBox* list = new QComboBox(&dialog);
  // The -1 means that no list entry was activated; 0 would be the first entry.
  int edits = 0, finished = 0, activated = -1;

  Form() {
    number->setObjectName(QStringLiteral("Number"));
    number->setValidator(new QIntValidator(0, 99, number));
    text->setObjectName(QStringLiteral("Text"));
    text->setText(QStringLiteral("old text"));
    list->setObjectName(QStringLiteral("List"));
    list->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    auto* layout = new QVBoxLayout(&dialog);
    for (QWidget* w : {static_cast<QWidget*>(number), static_cast<QWidget*>(text),
                       static_cast<QWidget*>(list)}) {
      layout->addWidget(w);
    }
    // textEdited reports a user's edits and not setText, so filling in the old text does not
    // count, and a driver that merely set the text would leave edits at 0.
    for (QLineEdit* box : {number, text}) {
      QObject::connect(box, &QLineEdit::textEdited, [this] { ++edits; });
      QObject::connect(box, &QLineEdit::editingFinished, [this] { ++finished; });
    }
    // activated is likewise sent for a user's choice, not when code changes the current index.
    QObject::connect(list, &QComboBox::activated, [this](int i) { activated = i; });
  }
};

TEST(DialogDriver, TypesKeyByKeyOverTheOldTextAndLeavesWithTab) {
  struct Case {
    const char* action;
    const char* box;
    const char* shown;
  };
  const Case cases[] = {
      {"Number=12x3", "Number", "12"},        // the validator refuses x and the third digit
      {"Text=new", "Text", "new"},            // typed over what the box held
      {"Text=", "Text", ""},                  // an empty text erases it
      {"Text=Ab, c.5", "Text", "Ab, c.5"},   // capitals, blanks and punctuation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // A new form for each case, so the counters start from 0 and the text box holds its old text
    // again.
    Form form;
    DialogDriver driver(&form.dialog);
    // Apply returns nothing on success; a value means that the action was refused.
    ASSERT_EQ(driver.Apply(c.action), std::nullopt);
    auto* box = form.dialog.findChild<QLineEdit*>(QString::fromLatin1(c.box));
    EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
    // Holds for the empty text as well, since erasing what was there is an edit too.
    EXPECT_GT(form.edits, 0);
    // Exactly one editingFinished together with the lost focus shows that the box was left once,
    // as Tab does.
    EXPECT_EQ(form.finished, 1);
    EXPECT_FALSE(box->hasFocus());
  }
}

TEST(DialogDriver, PicksAListEntryAsAClickAndLeavesTheList) {
  Form form;
  DialogDriver driver(&form.dialog);
  ASSERT_EQ(driver.Apply("List=B"), std::nullopt);
  EXPECT_EQ(form.list->currentIndex(), 1);
  EXPECT_EQ(form.activated, 1);
  EXPECT_FALSE(form.list->hasFocus());
  // The list has no entry Z, so the action must be refused, not passed over in silence.
  EXPECT_NE(driver.Apply("List=Z"), std::nullopt);
}

TEST(DialogDriver, AnAnswerWaitsForTheNextBoxThatOffersAChoice) {
  Form form;
  DialogDriver driver(&form.dialog);
  std::ostringstream out;
  StreamPrompter prompter(out);
  // Neither this word nor the answer without a prompter may enter the queue; otherwise the answers
  // to the questions below would be shifted.
  EXPECT_NE(driver.Apply("answer=maybe", &prompter), std::nullopt);
  EXPECT_NE(driver.Apply("answer=no"), std::nullopt);  // no prompter to give it to
  // Both answers are queued ahead and used up in order: the YesNo question takes no, the OkCancel
  // one takes cancel.
  ASSERT_EQ(driver.Apply("answer=no", &prompter), std::nullopt);
  ASSERT_EQ(driver.Apply("answer=cancel", &prompter), std::nullopt);
  // An OK-only box passes the answers by.
  EXPECT_EQ(prompter.Message(QStringLiteral("Note"), MessageButtons::Ok, MessageIcon::None),
            MessageAnswer::Ok);
  EXPECT_EQ(prompter.Message(QStringLiteral("Save?"), MessageButtons::YesNo, MessageIcon::None),
            MessageAnswer::No);
  EXPECT_EQ(prompter.Message(QStringLiteral("Go on?"), MessageButtons::OkCancel,
                             MessageIcon::None),
            MessageAnswer::Cancel);
  // Each message goes to the stream followed by a line end, including the one that needed no
  // answer.
  EXPECT_EQ(out.str(), "Note\nSave?\nGo on?\n");
}

TEST(DialogDriverDeathTest, AnUnansweredQuestionEndsTheRunWithStatusThree) {
  // The threadsafe style runs the test program anew for the child process instead of going on from
  // a fork, which matters in a process that may have other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (MessageButtons buttons :
       {MessageButtons::YesNo, MessageButtons::YesNoCancel, MessageButtons::OkCancel}) {
    // The statement runs in the child, so ending the process does not end the test run. The
    // prompter writes to cerr because EXPECT_EXIT matches its pattern against the child's error
    // output; the question mark is escaped as the pattern is a regular expression.
    EXPECT_EXIT(
        {
          StreamPrompter prompter(std::cerr);
          prompter.Message(QStringLiteral("Overwrite the file?"), buttons, MessageIcon::Question);
        },
        ::testing::ExitedWithCode(kUnansweredQuestionStatus), "Overwrite the file\\?");
  }
}

}  // namespace
}  // namespace qbx::shell
