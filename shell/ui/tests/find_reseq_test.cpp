// Find and block renumbering in a started frame, driven offscreen: the Find
// dialog's state rules, searching down and up, F3, "Cannot find", Cancel and
// the close box; the renumbering dialog's fields, its OK applied as one edit
// that one Undo reverts, Cancel and the close box, the settings it keeps.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <Qsci/qsciscintillabase.h>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/core/command_registry.h"
#include "shell/core/document_table.h"
#include "shell/core/nc_program_file.h"
#include "shell/core/program_state.h"
#include "shell/core/resequence.h"
#include "shell/ui/tests/frame_test_support.h"
#include "shell/ui/find_dialog.h"
#include "shell/ui/editor_window.h"
#include "shell/ui/reseq_dialog.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::shell {
namespace {

using testing::Child;
using testing::WhenModal;
using testing::WhenModalAnswer;
using Kind = ScriptedPrompter::Kind;

class FindReseqTest : public testing::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    StartFrame();
    doc_ = Frame().Document(1);
  }

  void TearDown() override {
    if (FindDialog* find = FindDialog::Existing()) find->close();
    if (Reseq* reseq = Reseq::Existing()) {
      reseq->show();
      reseq->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EditorWindow::SetTextFocusHook(nullptr);
    FrameTest::TearDown();
  }



  void SetText(const QString& text, int caret) {
    doc_->SetPlainText(text);
    Caret(caret);
  }
  void Caret(int position) { doc_->Editor().GoTo(position); }
  void Select(int start, int end) { doc_->Editor().Select(start, end); }
  // The selection as "start+length".
  std::string Selection() const {
    const EditorText& e = doc_->Editor();
    return std::to_string(e.SelectionStart()) + "+" +
           std::to_string(e.SelectionEnd() - e.SelectionStart());
  }

  // Search > Find, then the dialog's text box set to text (empty: leave it).
  FindDialog* OpenFind(const QString& text = QString()) {
    Frame().RunEditorCommand(EditorCommand::Find, doc_);
    FindDialog* find = FindDialog::Existing();
    EXPECT_NE(find, nullptr);
    if (find != nullptr && !text.isEmpty()) find->Text1()->setText(text);
    return find;
  }

  EditorWindow* doc_ = nullptr;
};

// ---------------------------------------------------------------------------
// Find.

TEST_F(FindReseqTest, FindDialogFollowsItsStateRules) {
  SetText(QStringLiteral("G1 X10\nG1 X20"), 0);
  Program().FindDirection = 0;
  FindDialog* find = OpenFind();
  ASSERT_NE(find, nullptr);
  EXPECT_TRUE(find->isVisible());
  EXPECT_FALSE(find->isModal());
  EXPECT_EQ(find->objectName(), "frmFind");
  EXPECT_EQ(find->windowTitle(), "Find");
  EXPECT_EQ(Child<QLabel>(find, "Label1")->text(), "Fi&nd What:");
  EXPECT_EQ(Child<QCheckBox>(find, "chkCase")->text(), "Match &Case");
  EXPECT_EQ(Child<QRadioButton>(find, "optDirection_0")->text(), "&Up");
  EXPECT_EQ(Child<QRadioButton>(find, "optDirection_1")->text(), "&Down");
  EXPECT_EQ(Child<QPushButton>(find, "cmdcancel")->text(), "Cancel");
  auto* cmdFind = Child<QPushButton>(find, "cmdFind");
  EXPECT_EQ(cmdFind->text(), "&Find");
  EXPECT_TRUE(cmdFind->isDefault());

  // Made: nothing to find, Down, case cleared; the command does not search.
  EXPECT_EQ(find->Text1()->text(), "");
  EXPECT_FALSE(cmdFind->isEnabled());
  EXPECT_TRUE(Child<QRadioButton>(find, "optDirection_1")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(find, "chkCase")->isChecked());
  EXPECT_EQ(Program().FindDirection, 1);
  EXPECT_TRUE(Program().FindFirstTime);
  EXPECT_EQ(Selection(), "0+0");

  // Find is enabled exactly while the box holds text.
  QTest::keyClicks(find->Text1(), QStringLiteral("x2"));
  EXPECT_TRUE(cmdFind->isEnabled());
  find->Text1()->clear();
  EXPECT_FALSE(cmdFind->isEnabled());

  testing::ClickChild(find, "chkCase");
  EXPECT_TRUE(Program().FindMatchCase);
  testing::ClickChild(find, "chkCase");
  EXPECT_FALSE(Program().FindMatchCase);
  testing::ClickChild(find, "optDirection_0");
  EXPECT_EQ(Program().FindDirection, 0);
  testing::ClickChild(find, "optDirection_1");
  EXPECT_EQ(Program().FindDirection, 1);

  // Reopened with text selected in the editor: the selection goes into the
  // box of the same dialog.
  Select(3, 6);
  EXPECT_EQ(OpenFind(), find);
  EXPECT_EQ(find->Text1()->text(), "X10");
  EXPECT_TRUE(cmdFind->isEnabled());
}

TEST_F(FindReseqTest, FindsDownAndUpAndSaysWhenNothingIsLeft) {
  SetText(QStringLiteral("abcABC\nabc"), 0);
  FindDialog* find = OpenFind(QStringLiteral("abc"));
  auto* cmdFind = Child<QPushButton>(find, "cmdFind");
  const char* downs[] = {"0+3", "3+3", "7+3"};
  for (const char* expected : downs) {
    QTest::mouseClick(cmdFind, Qt::LeftButton);
    EXPECT_EQ(Selection(), expected);
  }
  EXPECT_EQ(Program().FindText, "abc");
  QTest::mouseClick(cmdFind, Qt::LeftButton);
  EXPECT_EQ(Selection(), "7+3");  // left as it was
  ASSERT_EQ(Prompter().CallsOf(Kind::Message).size(), 1u);
  const auto& msg = Prompter().CallsOf(Kind::Message)[0];
  EXPECT_EQ(msg.text, "Cannot find \"abc\"");
  EXPECT_EQ(msg.caption, "QUILLBEX 2018");
  EXPECT_EQ(msg.buttons, MessageButtons::Ok);
  EXPECT_EQ(msg.icon, MessageIcon::None);

  // Up from there, with the case rule: the match right before moves on.
  testing::ClickChild(find, "optDirection_0");
  testing::ClickChild(find, "chkCase");
  QTest::mouseClick(cmdFind, Qt::LeftButton);
  EXPECT_EQ(Selection(), "0+3");
  QTest::mouseClick(cmdFind, Qt::LeftButton);
  EXPECT_EQ(Selection(), "0+3");
  EXPECT_EQ(Prompter().CallsOf(Kind::Message).size(), 2u);

  // Up finds the character just before the caret.
  SetText(QStringLiteral("xa"), 2);
  find->Text1()->setText(QStringLiteral("a"));
  QTest::mouseClick(cmdFind, Qt::LeftButton);
  EXPECT_EQ(Selection(), "1+1");
}

TEST_F(FindReseqTest, FindStepsOffTheLineOfTheMatchItSelects) {
  QString text;
  for (int i = 0; i < 40; ++i) text += QStringLiteral("N%1 G1 X%2\n").arg(i * 10).arg(i);
  SetText(text, 0);
  FindDialog* find = OpenFind(QStringLiteral("X12"));
  ASSERT_NE(find, nullptr);
  EditorText& editor = doc_->Editor();
  const std::int64_t line = 12;
  const QRect lineRect = editor.PositionRect(editor.LineStart(line));
  ASSERT_FALSE(lineRect.isEmpty()) << "the line is in sight";
  // The dialog stands right over the line that holds the match.
  const QRect before = find->frameGeometry();
  find->move(find->pos() + lineRect.center() - before.center());
  ASSERT_TRUE(find->frameGeometry().intersects(lineRect));

  QTest::mouseClick(Child<QPushButton>(find, "cmdFind"), Qt::LeftButton);
  ASSERT_EQ(editor.LineOf(editor.SelectionStart()), line);
  const QRect match = editor.PositionRect(editor.SelectionStart())
                          .united(editor.PositionRect(editor.SelectionEnd() - 1));
  ASSERT_FALSE(match.isEmpty());
  EXPECT_FALSE(find->frameGeometry().intersects(match))
      << "dialog " << find->frameGeometry().top() << ".." << find->frameGeometry().bottom()
      << ", match " << match.top() << ".." << match.bottom();
  // The whole found line, not only the match, is clear of it.
  const QRect found = editor.PositionRect(editor.LineStart(line));
  EXPECT_FALSE(find->frameGeometry().intersects(QRect(find->frameGeometry().left(), found.top(),
                                                      find->frameGeometry().width(),
                                                      found.height())));

  // A match that lies clear of the dialog leaves it where it stands.
  const QPoint standing = find->pos();
  find->Text1()->setText(QStringLiteral("X13"));
  QTest::mouseClick(Child<QPushButton>(find, "cmdFind"), Qt::LeftButton);
  if (!find->frameGeometry().intersects(editor.PositionRect(editor.SelectionStart()))) {
    EXPECT_EQ(find->pos(), standing);
  }
}

TEST_F(FindReseqTest, MessageQuotesTheTextAsTyped) {
  SetText(QStringLiteral("G1"), 0);
  FindDialog* find = OpenFind(QStringLiteral("x\u00C4\u20AC"));
  QTest::mouseClick(Child<QPushButton>(find, "cmdFind"), Qt::LeftButton);
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("Cannot find \"x\u00C4\u20AC\"")});
  // An NC program is 8-bit text: a Latin-1 text like it is found ignoring
  // case; Enter in the box presses Find.
  find->Text1()->setText(QStringLiteral("x\u00C4\u00B0"));
  SetText(QStringLiteral("G1 X\u00E4\u00B0"), 0);
  QTest::keyClick(find->Text1(), Qt::Key_Return);
  EXPECT_EQ(Selection(), "3+3");
}

TEST_F(FindReseqTest, FindNextOpensTheDialogUntilThereIsSomethingToFind) {
  SetText(QStringLiteral("G1 G1 G1"), 0);
  QApplication::setActiveWindow(&Frame());
  doc_->Text1()->setFocus();
  QTest::keyClick(doc_->Text1(), Qt::Key_F3);
  FindDialog* find = FindDialog::Existing();
  ASSERT_NE(find, nullptr);
  EXPECT_TRUE(find->isVisible());
  EXPECT_TRUE(Messages().isEmpty());

  // Cancel keeps the text and case rule; F3 goes on without the dialog.
  find->Text1()->setText(QStringLiteral("g1"));
  QTest::mouseClick(Child<QPushButton>(find, "cmdcancel"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FindDialog::Existing(), nullptr);
  EXPECT_EQ(Program().FindText, "g1");
  EXPECT_FALSE(Program().FindMatchCase);
  Frame().RunEditorCommand(EditorCommand::FindNext, doc_);
  EXPECT_EQ(Selection(), "0+2");  // fresh from the Find entry: at the caret
  QTest::keyClick(doc_->Text1(), Qt::Key_F3);
  EXPECT_EQ(Selection(), "3+2");
  QTest::keyClick(doc_->Text1(), Qt::Key_F3);
  EXPECT_EQ(Selection(), "6+2");
  EXPECT_EQ(FindDialog::Existing(), nullptr);
}

TEST_F(FindReseqTest, CancelKeepsTheBoxesAndTheCloseBoxKeepsWhatWasThere) {
  SetText(QStringLiteral("abcABC"), 0);
  struct Case {
    const char* name;
    bool closeBox;
    bool escape;
    std::string findText;
    bool matchCase;
  };
  const Case cases[] = {
      {"Cancel", false, false, "ABC", true},
      {"Esc", false, true, "ABC", true},
      {"close box", true, false, "old", false},
  };
  for (const Case& c : cases) {
    Program().FindText = "old";
    Program().FindMatchCase = false;
    FindDialog* find = OpenFind(QStringLiteral("ABC"));
    ASSERT_EQ(find->Text1()->text(), "ABC") << c.name;
    find->findChild<QCheckBox*>(QStringLiteral("chkCase"))->setChecked(true);
    if (c.closeBox) {
      find->close();
    } else if (c.escape) {
      QTest::keyClick(find->Text1(), Qt::Key_Escape);
    } else {
      QTest::mouseClick(Child<QPushButton>(find, "cmdcancel"), Qt::LeftButton);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindDialog::Existing(), nullptr) << c.name;
    EXPECT_EQ(Program().FindText, c.findText) << c.name;
    EXPECT_EQ(Program().FindMatchCase, c.matchCase) << c.name;
  }

  // The case rule outlives the dialog: the next one shows the box cleared
  // while searches keep the case.
  Program().FindMatchCase = true;
  FindDialog* find = OpenFind(QStringLiteral("abc"));
  EXPECT_FALSE(Child<QCheckBox>(find, "chkCase")->isChecked());
  Caret(1);
  QTest::mouseClick(Child<QPushButton>(find, "cmdFind"), Qt::LeftButton);
  EXPECT_EQ(Messages(), QStringList{"Cannot find \"abc\""});
}

TEST_F(FindReseqTest, SearchesTheActiveWindowAndLeavesStateAloneWithoutOne) {
  SetText(QStringLiteral("G1"), 0);
  Frame().NewDocument();
  EditorWindow* second = Frame().Document(2);
  second->SetPlainText(QStringLiteral("X G1"));
  FindDialog* find = OpenFind(QStringLiteral("G1"));
  Frame().MdiArea()->setActiveSubWindow(second->SubWindow());
  QTest::mouseClick(Child<QPushButton>(find, "cmdFind"), Qt::LeftButton);
  EXPECT_EQ(second->Editor().SelectionStart(), 2);
  EXPECT_EQ(Selection(), "0+0");

  // No editor window at all: nothing changes, nothing is said.
  Program().FindLastPos = 77;
  for (EditorWindow* w : Frame().OpenDocuments()) {
    w->SetUnloading(true);
    w->SubWindow()->close();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(Frame().OpenDocuments().isEmpty());
  doc_ = nullptr;
  FindInActiveEditor(Frame());
  EXPECT_EQ(Program().FindLastPos, 77);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(FindReseqTest, FindWorksPastSixteenBitPositions) {
  QString text(70000, QLatin1Char('.'));
  text.replace(40000, 3, QStringLiteral("T12"));
  text.replace(66000, 3, QStringLiteral("T12"));
  SetText(text, 0);
  FindDialog* find = OpenFind(QStringLiteral("t12"));
  auto* cmdFind = Child<QPushButton>(find, "cmdFind");
  QTest::mouseClick(cmdFind, Qt::LeftButton);
  EXPECT_EQ(Selection(), "40000+3");
  QTest::mouseClick(cmdFind, Qt::LeftButton);
  EXPECT_EQ(Selection(), "66000+3");
  testing::ClickChild(find, "optDirection_0");
  QTest::mouseClick(cmdFind, Qt::LeftButton);
  EXPECT_EQ(Selection(), "40000+3");
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(FindReseqTest, EditorFocusLeavesTheFindDialogUpAndTheFocusInTheText) {
  int calls = 0;
  QApplication::setActiveWindow(&Frame());
  doc_->Text1()->clearFocus();
  EditorWindow::SetTextFocusHook([&calls] { ++calls; });
  doc_->Text1()->setFocus();
  EXPECT_EQ(calls, 1);

  EditorWindow::SetTextFocusHook(&RaiseFindDialog);  // the frame's hook again
  FindDialog* find = OpenFind(QStringLiteral("G1"));
  QApplication::setActiveWindow(&Frame());
  doc_->Text1()->clearFocus();
  doc_->Text1()->setFocus();
  EXPECT_TRUE(find->isVisible());
  EXPECT_TRUE(doc_->Text1()->hasFocus());
}

// ---------------------------------------------------------------------------
// Renumbering.

// Edit > Resequence Block Numbers with action run on the dialog; the
// dialog's answer.
int Renumber(MainFrame& frame, EditorWindow* doc, std::function<void(Reseq*)> action) {
  auto answer = WhenModalAnswer([action = std::move(action)](QWidget* w) {
    auto* reseq = qobject_cast<Reseq*>(w);
    ASSERT_NE(reseq, nullptr);
    action(reseq);
  });
  frame.RunEditorCommand(EditorCommand::ResequenceBlockNumbers, doc);
  return *answer;
}

void Press(Reseq* reseq, const char* name) {
  QTest::mouseClick(reseq->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

QLineEdit* Field(Reseq* reseq, const char* name) {
  return reseq->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Find, its dialog's button and renumbering from a toolbar (no window named)
// act on the active editor window of the frame that ran them, not on the
// frame made last.
TEST_F(FindReseqTest, FindAndRenumberingActOnTheEditorOfTheFrameThatRanThem) {
  SetText(QStringLiteral("G1 X10\nG1 X20\n"), 0);
  MainFrame newer;  // no editor window open in it
  Frame().RunEditorCommand(EditorCommand::Find, nullptr);
  FindDialog* find = FindDialog::Existing();
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->parentWidget(), &Frame());
  find->Text1()->setText(QStringLiteral("X20"));
  QTest::mouseClick(Child<QPushButton>(find, "cmdFind"), Qt::LeftButton);
  EXPECT_EQ(Selection(), "10+3");
  Caret(0);
  Frame().RunEditorCommand(EditorCommand::FindNext, nullptr);
  EXPECT_EQ(Selection(), "10+3");

  Renumber(Frame(), nullptr, [](Reseq* r) { Press(r, "Bok"); });
  EXPECT_EQ(doc_->PlainText(), "N10G1 X10\nN20G1 X20\n");
}

TEST_F(FindReseqTest, ReseqShowsItsFieldsAndOkRenumbersAsOneUndoableEdit) {
  const QString before = QStringLiteral("%\nO1000\nN5 G90\nG00 X0\n\nM30\n");
  SetText(before, 0);
  DocStates().State(1).Modified = 0;
  bool shown = false;
  const int answer = Renumber(Frame(), doc_, [&](Reseq* r) {
    shown = true;
    EXPECT_EQ(r->windowTitle(), "RE/UN - Sequence Block Numbers");
    EXPECT_TRUE(r->isModal());
    EXPECT_EQ(Field(r, "Esnum")->text(), "10");
    EXPECT_EQ(Field(r, "Esinc")->text(), "10");
    EXPECT_EQ(Field(r, "Edigits")->text(), "4");
    EXPECT_EQ(Field(r, "Eskip")->text(), "<(%=$#OE\\^@:");
    EXPECT_FALSE(r->findChild<QCheckBox*>("Blzeros")->isChecked());
    EXPECT_FALSE(r->findChild<QCheckBox*>("Bremove")->isChecked());
    EXPECT_EQ(r->findChild<QCheckBox*>("Blzeros")->text(), "Use Leading Zeros");
    EXPECT_EQ(r->findChild<QCheckBox*>("Bremove")->text(), "Remove All Sequence Numbers");
    const char* labels[] = {"Start Number :", "Number Increment :", "Max Number of Digits :",
                            "Skip Lines Starting With :"};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(r->findChild<QLabel*>(QStringLiteral("Label%1").arg(i + 1))->text(), labels[i]);
    }
    EXPECT_EQ(r->findChild<QPushButton*>("Bok")->text(), "&OK");
    EXPECT_EQ(r->findChild<QPushButton*>("Bcancel")->text(), "C&ancel");
    EXPECT_EQ(r->findChild<QPushButton*>("Bhelp")->text(), "&Help");
    Press(r, "Bhelp");
    Press(r, "Bok");
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(help_.topics, std::vector<int>{55});
  EXPECT_EQ(answer, QDialog::Accepted);
  EXPECT_EQ(doc_->PlainText(), "%\nO1000\nN10 G90\nN20G00 X0\n\nN30M30\n");
  EXPECT_TRUE(Modified(doc_));

  // One Undo gives the old text back; Undo/Redo again takes it back.
  Frame().RunEditorCommand(EditorCommand::UndoRedo, doc_);
  EXPECT_EQ(doc_->PlainText(), before);
  Frame().RunEditorCommand(EditorCommand::UndoRedo, doc_);
  EXPECT_EQ(doc_->PlainText(), "%\nO1000\nN10 G90\nN20G00 X0\n\nN30M30\n");
}

// A macro loop that jumps back to N10 would, renumbered, jump to the block
// that now has that number: the user is asked first, No by default.
TEST_F(FindReseqTest, AProgramThatJumpsToBlockNumbersIsRenumberedOnlyWhenTheUserSaysSo) {
  const QString before = QStringLiteral(
      "O1000\nG90 G54\nN10 T1 M6\nN20 #100=#100+1\nN30 IF [#100 LT 0.5] GOTO 10\nM30\n");
  SetText(before, 0);
  DocStates().State(1).Modified = 0;
  const QString question = QStringLiteral(
      "This program jumps to block numbers (GOTO 10 in line 5); renumbering changes where it "
      "jumps. Renumber anyway?");
  for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
    Prompter().ClearCalls();
    Prompter().QueueChoice(answer);
    Renumber(Frame(), doc_, [](Reseq* r) { Press(r, "Bok"); });
    const auto asked = Prompter().CallsOf(Kind::Message);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, question);
    EXPECT_EQ(asked[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(asked[0].defaultAnswer, MessageAnswer::No);
    if (answer == MessageAnswer::No) {  // the text left byte for byte
      EXPECT_EQ(doc_->PlainText(), before);
      EXPECT_FALSE(Modified(doc_));
    }
  }
  // Yes renumbered it as always.
  EXPECT_EQ(doc_->PlainText(),
            "O1000\nN10G90 G54\nN20 T1 M6\nN30 #100=#100+1\nN40 IF [#100 LT 0.5] GOTO 10\nN50M30\n");
  Frame().RunEditorCommand(EditorCommand::UndoRedo, doc_);
  EXPECT_EQ(doc_->PlainText(), before);  // one edit: the No made none
}

TEST_F(FindReseqTest, CancelAndTheCloseBoxLeaveTheTextAlone) {
  const QString before = QStringLiteral("N5 G90\nG00 X0\n");
  SetText(before, 0);
  DocStates().State(1).Modified = 0;
  struct Case {
    const char* name;
    bool closeBox;
    bool escape;
  };
  const Case cases[] = {{"Cancel", false, false}, {"Esc", false, true}, {"close box", true, false}};
  for (const Case& c : cases) {
    const int answer = Renumber(Frame(), doc_, [&](Reseq* r) {
      if (c.closeBox) {
        r->close();
      } else if (c.escape) {
        QTest::keyClick(Field(r, "Eskip"), Qt::Key_Escape);
      } else {
        Press(r, "Bcancel");
      }
    });
    EXPECT_EQ(answer, QDialog::Rejected) << c.name;
    EXPECT_EQ(doc_->PlainText(), before) << c.name;
    EXPECT_FALSE(Modified(doc_)) << c.name;
  }
}

TEST_F(FindReseqTest, SettingsAreKeptForTheRunButNotPastTheCloseBox) {
  SetText(QStringLiteral("G1\nN7G2\n(C)\nG3\n"), 0);
  const auto set = [](Reseq* r) {
    Field(r, "Esnum")->setText(QStringLiteral("100"));
    Field(r, "Esinc")->setText(QStringLiteral("5"));
    Field(r, "Edigits")->setText(QStringLiteral("5"));
    Field(r, "Eskip")->setText(QStringLiteral("(%"));
    r->findChild<QCheckBox*>("Blzeros")->setChecked(true);
  };
  Renumber(Frame(), doc_, [&](Reseq* r) {
    set(r);
    Press(r, "Bok");
  });
  EXPECT_EQ(doc_->PlainText(), "N00100G1\nN00105G2\n(C)\nN00110G3\n");

  // Shown again as left; Cancel keeps the settings too.
  Renumber(Frame(), doc_, [&](Reseq* r) {
    const ReseqSettings s = r->Settings();
    EXPECT_EQ(s.start, 100);
    EXPECT_EQ(s.increment, 5);
    EXPECT_EQ(s.digits, 5);
    EXPECT_EQ(s.skip, u"(%");
    EXPECT_TRUE(s.leadingZeros);
    EXPECT_FALSE(s.removeAll);
    r->findChild<QCheckBox*>("Bremove")->setChecked(true);
    Press(r, "Bcancel");
  });
  Renumber(Frame(), doc_, [&](Reseq* r) {
    EXPECT_TRUE(r->findChild<QCheckBox*>("Bremove")->isChecked());
    EXPECT_EQ(Field(r, "Esnum")->text(), "100");
    r->close();
  });
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Renumber(Frame(), doc_, [&](Reseq* r) {
    EXPECT_EQ(r->Settings(), ReseqSettings{});
    Press(r, "Bcancel");
  });
}

TEST_F(FindReseqTest, NumberFieldsAreCheckedOnLeavingThem) {
  SetText(QStringLiteral("G1\n"), 0);
  struct Case {
    const char* field;
    const char* typed;
    const char* shown;    // null: refused
    const char* message;  // the refusal's message, when it is not the evaluator's
  };
  const Case cases[] = {
      {"Esnum", "2*3.7", "7", nullptr},
      {"Esinc", "0", "0", nullptr},
      {"Edigits", "4.99", "4", nullptr},
      {"Esnum", "40000", "40000", nullptr},
      // Whole numbers up to 2147483647 stay exactly as typed (not through a
      // 32-bit float); above, refused by the limit.
      {"Esnum", "2147483640", "2147483640", nullptr},
      {"Esinc", "2147483640", "2147483640", nullptr},
      {"Esnum", "2147483647", "2147483647", nullptr},
      {"Esinc", " 2147483647 ", "2147483647", nullptr},
      {"Esnum", "2147483648", nullptr, "Start Number must not be above 2147483647."},
      {"Esinc", "2147483648", nullptr, "Number Increment must not be above 2147483647."},
      {"Esnum", "1E12", nullptr, "Start Number must not be above 2147483647."},
      {"Esinc", "2*", nullptr, nullptr},
      // Block numbers never count below zero.
      {"Esnum", "-5", nullptr, "Start Number cannot be negative: enter 0 or more."},
      {"Esinc", "-2.5", nullptr, "Number Increment cannot be negative: enter 0 or more."},
      {"Esinc", "3-10", nullptr, "Number Increment cannot be negative: enter 0 or more."},
  };
  for (const Case& c : cases) {
    Prompter().ClearCalls();
    Renumber(Frame(), doc_, [&](Reseq* r) {
      QApplication::setActiveWindow(r);
      QLineEdit* field = Field(r, c.field);
      field->setFocus();
      field->setText(QString::fromLatin1(c.typed));
      Field(r, "Eskip")->setFocus();  // leave the field
      if (c.shown != nullptr) {
        EXPECT_EQ(field->text(), c.shown) << c.typed;
        EXPECT_TRUE(Prompter().CallsOf(Kind::Message).empty()) << c.typed;
      } else {
        EXPECT_EQ(field->text(), c.typed);
        const auto messages = Prompter().CallsOf(Kind::Message);
        ASSERT_EQ(messages.size(), 1u) << c.typed;
        EXPECT_EQ(messages[0].icon, MessageIcon::Exclamation);
        if (c.message != nullptr) { EXPECT_EQ(messages[0].text, QString::fromLatin1(c.message)); }
        EXPECT_TRUE(field->hasFocus()) << c.typed;
        field->setText(QStringLiteral("10"));
      }
      Press(r, "Bcancel");
    });
  }
}

TEST_F(FindReseqTest, LargestStartNumberIsWrittenAsTyped) {
  SetText(QStringLiteral("G1\nG2\n"), 0);
  Renumber(Frame(), doc_, [&](Reseq* r) {
    Field(r, "Esnum")->setText(QStringLiteral("2147483640"));
    Field(r, "Esinc")->setText(QStringLiteral("7"));
    Press(r, "Bok");
  });
  EXPECT_EQ(doc_->PlainText(), "N2147483640G1\nN2147483647G2\n");
}

TEST_F(FindReseqTest, OkWithARefusedFieldKeepsTheDialogOpen) {
  SetText(QStringLiteral("G1\nG2\n"), 0);
  Renumber(Frame(), doc_, [&](Reseq* r) {
    Field(r, "Esnum")->setText(QStringLiteral("(("));
    Press(r, "Bok");
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(Prompter().CallsOf(Kind::Message).size(), 1u);
    // Negative numbers: one message, for the first of them, which has the focus.
    Field(r, "Esnum")->setText(QStringLiteral("-5"));
    Field(r, "Esinc")->setText(QStringLiteral("-1"));
    Press(r, "Bok");
    EXPECT_TRUE(r->isVisible());
    ASSERT_EQ(Prompter().CallsOf(Kind::Message).size(), 2u);
    EXPECT_EQ(Prompter().CallsOf(Kind::Message)[1].text,
              QStringLiteral("Start Number cannot be negative: enter 0 or more."));
    EXPECT_EQ(r->focusWidget(), Field(r, "Esnum"));
    Field(r, "Esnum")->setText(QStringLiteral("5"));
    Field(r, "Esinc")->setText(QStringLiteral("10"));
    Press(r, "Bok");
  });
  EXPECT_EQ(doc_->PlainText(), "N5G1\nN15G2\n");
}

TEST_F(FindReseqTest, FixtureProgramRenumberedInTheEditor) {
  const std::filesystem::path fixtures =
      std::filesystem::path(QBX_SHELL_FIXTURES);
  EditorWindow* mill =
      Frame().OpenDocumentFile(QString::fromStdString((fixtures / "mill_pocket.nc").string()));
  ASSERT_NE(mill, nullptr);
  doc_ = mill;
  const QString before = mill->PlainText();
  const auto expected = [&](const char* name) {
    QString text = QString::fromLatin1(QByteArray::fromStdString(
        testing::ReadBytes(fixtures / name)));
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  };
  Renumber(Frame(), mill, [](Reseq* r) { Press(r, "Bok"); });
  EXPECT_EQ(mill->PlainText(), expected("mill_pocket.renumbered.nc"));
  Renumber(Frame(), mill, [](Reseq* r) { Press(r, "Bok"); });  // twice: the same
  EXPECT_EQ(mill->PlainText(), expected("mill_pocket.renumbered.nc"));
  Renumber(Frame(), mill, [](Reseq* r) {
    r->findChild<QCheckBox*>("Bremove")->setChecked(true);
    Press(r, "Bok");
  });
  EXPECT_EQ(mill->PlainText(), expected("mill_pocket.removed.nc"));
  mill->UndoRedo();
  EXPECT_EQ(mill->PlainText(), expected("mill_pocket.renumbered.nc"));
}

// A large program renumbered in the editor, as one edit. The time is printed;
// set QBX_EDITOR_LINES for another size (1000000 for the figure of a million
// lines).
TEST_F(FindReseqTest, LargeProgramRenumbersAsOneEdit) {
  int lines = 100000;
  if (const char* env = std::getenv("QBX_EDITOR_LINES")) lines = std::atoi(env);
  QString text;
  text.reserve(lines * 20);
  for (int i = 0; i < lines; ++i) {
    text += (i % 4 == 0) ? QStringLiteral("(C)\n") : QStringLiteral("G1 X10.5\n");
  }
  SetText(text, 0);
  QElapsedTimer timer;
  timer.start();
  ReseqSettings settings;
  ApplyResequence(doc_->Editor(), settings);
  const qint64 apply = timer.restart();
  const QString after = doc_->PlainText();
  EXPECT_TRUE(after.endsWith(QStringLiteral("N%1G1 X10.5\n").arg(qint64(lines) * 3 / 4 * 10)));

  // Finding the last N word from the start.
  Program().FindText = QStringLiteral("N%1G").arg(qint64(lines) * 3 / 4 * 10).toStdString();
  Program().FindDirection = 1;
  Program().FindFirstTime = true;
  Caret(0);
  timer.restart();
  FindInActiveEditor(Frame());
  const qint64 find = timer.restart();
  EXPECT_EQ(doc_->SelectedText(), QString::fromStdString(Program().FindText));
  // Alt+Backspace takes the whole renumbering back; again, it redoes it.
  QApplication::setActiveWindow(&Frame());
  doc_->Text1()->setFocus();
  QTest::keyClick(doc_->Text1(), Qt::Key_Backspace, Qt::AltModifier);
  const qint64 undo = timer.elapsed();
  EXPECT_EQ(doc_->PlainText(), text);
  QTest::keyClick(doc_->Text1(), Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(doc_->PlainText(), after);
  std::printf("[ editor  ] %d lines: renumber %lld ms, find at the end %lld ms, undo %lld ms\n",
              lines, static_cast<long long>(apply), static_cast<long long>(find),
              static_cast<long long>(undo));
}

// After a renumbering the caret stands on its line at its column, nothing
// selected, and the view shows it: on a program of one long line the view
// stays where it was; on a long program the caret's line is brought back into
// view from the far end of the change.
TEST_F(FindReseqTest, RenumberingLeavesTheCaretAtItsLineAndColumnInView) {
  QString longLine;
  for (int i = 0; longLine.size() < 40000; ++i) longLine += QStringLiteral("N%1 G01 X1. ").arg(i);
  const struct {
    const char* name;
    QString text;
    int line;
    int column;
    bool viewStays;
  } cases[] = {
      {"one long line, the caret at its start", longLine + QStringLiteral("\n"), 0, 0, true},
      {"one long line, the caret inside it", longLine + QStringLiteral("\n"), 0, 20, true},
      {"a long program, the caret half-way",
       QStringLiteral("G1 X10.5\n").repeated(3000), 1500, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(c.text, 0);
    EditorText& editor = doc_->Editor();
    auto* box = static_cast<QsciScintillaBase*>(editor.Widget());
    editor.GoTo(editor.LineStart(c.line) + c.column);
    box->viewport()->repaint();
    const long firstLine = box->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long xOffset = box->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET);
    ApplyResequence(editor, ReseqSettings{});
    ASSERT_NE(doc_->PlainText(), c.text);
    EXPECT_EQ(editor.SelectionStart(), editor.SelectionEnd());
    EXPECT_EQ(editor.LineOf(editor.SelectionEnd()), c.line);
    EXPECT_EQ(editor.SelectionEnd() - editor.LineStart(c.line), c.column);
    EXPECT_FALSE(editor.CaretRect().isEmpty()) << "the caret in view";
    if (c.viewStays) {
      EXPECT_EQ(box->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), firstLine);
      EXPECT_EQ(box->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), xOffset);
    }
  }
}

// A program on one long line is shown in pieces (line breaks only the text
// box holds): Find, Go To, the renumbering and Save work on the program's own
// text, and the file saved holds no break.
TEST_F(FindReseqTest, AOneLineProgramShownInPiecesIsFoundRenumberedAndSavedAsItsText) {
  std::string line = "N5 G90 ";
  for (int i = 0; line.size() < 30000; ++i) {
    line += "N" + std::to_string(i) + " G01 X" + std::to_string(i) + ".5 (PASS " + std::to_string(i) + ") ";
  }
  const std::string text = line + "M30\n";
  SetText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), 0);
  EditorText& editor = doc_->Editor();
  const std::string_view shown = doc_->Text1()->Bytes();
  const std::size_t firstBreak = shown.find('\n');
  ASSERT_LT(firstBreak, line.size()) << "the line is shown in pieces";
  EXPECT_EQ(editor.LineCount(), 2);

  // A word the first break cuts is found where the text has it.
  const std::string word = text.substr(firstBreak - 3, 7);
  Program().FindText = word;
  Program().FindDirection = 1;
  Program().FindFirstTime = true;
  Caret(0);
  FindInActiveEditor(Frame());
  EXPECT_EQ(Selection(), std::to_string(text.find(word)) + "+7");
  EXPECT_EQ(doc_->SelectedText().toStdString(), word);

  const struct {
    std::int64_t line;
    std::int64_t column;
    std::int64_t at;
  } goTo[] = {{0, static_cast<std::int64_t>(firstBreak), static_cast<std::int64_t>(firstBreak)},
              {0, 20000, 20000},
              {1, 0, static_cast<std::int64_t>(text.size())}};
  for (const auto& g : goTo) {
    GoToLineColumn(editor, g.line, g.column);
    EXPECT_EQ(editor.SelectionEnd(), g.at) << g.line << ":" << g.column;
  }

  ApplyResequence(editor, ReseqSettings{});
  const std::string renumbered = Resequence(text, ReseqSettings{});
  ASSERT_NE(renumbered, text);
  EXPECT_EQ(doc_->PlainText().toStdString(), renumbered);
  QString path = Path("ONELINE.TAP");
  ASSERT_EQ(Frame().SaveDocumentAs(doc_, path), MainFrame::SaveResult::Saved);
  std::ifstream saved(path.toStdString(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), NcProgramBytes(renumbered));
}

// The undo history holds at most one renumbering of a long program (the old
// and the new text): renumbering again drops what came before it, so memory
// stays bounded however often the user renumbers.
TEST_F(FindReseqTest, LongRenumberingsKeepOneStepOfUndo) {
  const QString text = QStringLiteral("G1 X10.5\n").repeated(150000);  // over a megabyte
  SetText(text, 0);
  EditorText& editor = doc_->Editor();
  editor.GoTo(editor.LineStart(1000) + 3);
  ReseqSettings tens;
  ApplyResequence(editor, tens);
  const QString once = doc_->PlainText();
  ReseqSettings fives;
  fives.increment = 5;
  ApplyResequence(editor, fives);
  ASSERT_NE(doc_->PlainText(), once);
  EXPECT_EQ(editor.SelectionEnd(), editor.LineStart(1000) + 3) << "the caret keeps its place";
  // Ctrl+Z in the text box is the same Undo.
  QApplication::setActiveWindow(&Frame());
  doc_->Text1()->setFocus();
  QTest::keyClick(doc_->Text1(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc_->PlainText(), once);
  EXPECT_EQ(editor.SelectionEnd(), editor.LineStart(1000) + 3) << "also through Undo";
  doc_->Editor().Undo();
  EXPECT_EQ(doc_->PlainText(), once) << "the first renumbering is no longer held";

  // A short program keeps its whole history.
  SetText(QStringLiteral("G1\nG2\n"), 0);
  ApplyResequence(doc_->Editor(), tens);
  ApplyResequence(doc_->Editor(), fives);
  doc_->Editor().Undo();
  doc_->Editor().Undo();
  EXPECT_EQ(doc_->PlainText(), "G1\nG2\n");
}

}  // namespace
}  // namespace qbx::shell
