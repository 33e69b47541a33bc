// The point grid editor in each of its three member configurations.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "generators/ui/point_grid_editor.h"
#include "shell/ui/prompter.h"
#include "shell/ui/tests/window_test_support.h"

namespace qbx::generators {
namespace {

struct Member {
  const char* name;
  const PointGridMember& (*config)();
  int below, above;  // counts just outside the limits
  const char* samples;
};

const Member kMembers[] = {
    {"spline", &SplineMember, 0, 101, "0.0,0.0,2.0,4.5,6.0,5.75,7.0,2.0,"},
    {"pocket", &PocketMember, 2, 51, "0.0,0.0,0.0,4.5,6.0,5.75,4.0,0.0,"},
    {"random holes", &RandomHolesMember, 0, 101, "0.0,0.0,0.0,4.5,6.0,5.75,4.0,0.0,"},
};

class PointGrid : public ::testing::TestWithParam<Member> {
 protected:
  void SetUp() override {
    shell::SetPrompter(&prompter_);
    dialog_.setWindowTitle(GetParam().config().dialogCaption);
    editor_ = new PointGridEditor(GetParam().config(), &dialog_);
    other_ = new QLineEdit(&dialog_);
    auto* layout = new QVBoxLayout(&dialog_);
    layout->addWidget(editor_);
    layout->addWidget(other_);
    dialog_.show();
    QApplication::setActiveWindow(&dialog_);
    QApplication::processEvents();
  }
  void TearDown() override { shell::SetPrompter(nullptr); }
  // A new editor in place of the old one, as a newly loaded dialog has.
  void Renew() {
    delete editor_;
    editor_ = new PointGridEditor(GetParam().config(), &dialog_);
    static_cast<QVBoxLayout*>(dialog_.layout())->insertWidget(0, editor_);
    editor_->show();
    QApplication::processEvents();
  }
  QTableWidget* Grid() { return editor_->Grid(); }
  QLineEdit* Edit() { return editor_->EditLine(); }
  QString Cell(int r, int c) {
    auto* item = Grid()->item(r, c);
    return item ? item->text() : QString();
  }
  void SetCount(const QString& text) {
    editor_->CountField()->setFocus();
    editor_->CountField()->setText(text);
    other_->setFocus();
    QApplication::processEvents();
  }
  // Selects a cell, types text into the edit line and ends it with key.
  void Enter(int row, int column, const QString& text, Qt::Key key = Qt::Key_Return) {
    Grid()->setFocus();
    Grid()->setCurrentCell(row, column);
    QTest::keyClick(Grid(), Qt::Key_F2);
    Edit()->selectAll();
    QTest::keyClicks(Edit(), text);
    QTest::keyClick(Edit(), key);
    QApplication::processEvents();
  }

  shell::ScriptedPrompter prompter_;
  QDialog dialog_;
  PointGridEditor* editor_ = nullptr;
  QLineEdit* other_ = nullptr;
};

TEST_P(PointGrid, NewEditorShowsThreeNumberedEmptyRows) {
  EXPECT_EQ(editor_->title(), GetParam().config().frameCaption);
  EXPECT_EQ(editor_->CountField()->text(), "3");
  ASSERT_EQ(Grid()->rowCount(), 4);
  EXPECT_EQ(Cell(0, 0), "#");
  EXPECT_EQ(Cell(0, 1), "-X-");
  EXPECT_EQ(Cell(0, 2), "-Y-");
  EXPECT_EQ(Cell(3, 0), "3");
  EXPECT_EQ(editor_->PointText(), "0.0,0.0,0.0,0.0,0.0,0.0,");
  // The edit line shows the empty first cell: Enter there puts no 0.0 into it.
  EXPECT_EQ(Edit()->text(), "");
  Edit()->setFocus();
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(Cell(1, 1), "");
  EXPECT_EQ(editor_->findChild<QPushButton*>("edok")->text(), QString(QChar(0x2713)));
  EXPECT_EQ(editor_->findChild<QPushButton*>("edcancel")->text(), "X");
}

// The key table: F2 and a double click open the edit line, a key typed in the
// grid starts a new entry there, Enter accepts through the evaluation, Esc puts
// the accepted text back, leaving any other way drops the typed value.
TEST_P(PointGrid, EditLineKeys) {
  Enter(1, 1, "1/4");
  EXPECT_EQ(Cell(1, 1), "0.25");
  EXPECT_EQ(QApplication::focusWidget(), Grid());
  Grid()->setCurrentCell(2, 2);
  QTest::keyClick(Grid(), Qt::Key_7);
  EXPECT_EQ(QApplication::focusWidget(), Edit());
  EXPECT_EQ(Edit()->text(), "7");  // the character begins the entry
  QTest::keyClicks(Edit(), "5");
  QTest::keyClick(Edit(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), Grid());
  EXPECT_EQ(Edit()->text(), "");
  EXPECT_EQ(Cell(2, 2), "");
  EXPECT_TRUE(dialog_.isVisible());  // Esc stayed in the editor
  // A typed value left by a click elsewhere is dropped.
  Grid()->setCurrentCell(1, 1);
  Edit()->setFocus();
  QTest::keyClicks(Edit(), "9");
  other_->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Cell(1, 1), "0.25");
  // A refused expression: its message, the cell unchanged.
  Enter(1, 1, "2*");
  ASSERT_EQ(prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message).size(), 1u);
  EXPECT_EQ(Cell(1, 1), "0.25");
  // The refused text stays in the edit line; emptied, it is refused
  // without a message.
  EXPECT_EQ(Edit()->text(), "2*");
  Edit()->setFocus();
  Edit()->clear();
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message).size(), 1u);
  EXPECT_EQ(Cell(1, 1), "0.25");
  // The check-mark button is Enter; the double click opens the edit line.
  Grid()->setCurrentCell(3, 2);
  emit Grid()->cellDoubleClicked(3, 2);
  EXPECT_EQ(QApplication::focusWidget(), Edit());
  QTest::keyClicks(Edit(), "-2");
  editor_->findChild<QPushButton*>("edok")->click();
  EXPECT_EQ(Cell(3, 2), "-2.0");
  EXPECT_EQ(editor_->PointText(), "0.25,0.0,0.0,0.0,0.0,-2.0,");
}

// Typed on a selected cell, as a user types into any grid: every key of the
// entry counts, the first included, and it replaces the cell's text; F2 keeps
// the text and adds to it.
TEST_P(PointGrid, TypingOnASelectedCellStartsTheEntry) {
  const struct {
    int row, column;
    const char* typed;
    const char* stored;
  } entries[] = {
      {1, 1, "-1.5", "-1.5"}, {1, 2, "2.75", "2.75"}, {2, 1, "12", "12.0"},
      {2, 2, "(1+2)*3", "9.0"}, {3, 1, "7", "7.0"}, {1, 1, "3", "3.0"},  // replaces -1.5
  };
  for (const auto& e : entries) {
    Grid()->setFocus();
    Grid()->setCurrentCell(e.row, e.column);
    for (QChar c : QString::fromLatin1(e.typed)) {
      QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Cell(e.row, e.column), e.stored) << e.typed;
    EXPECT_EQ(QApplication::focusWidget(), Grid()) << e.typed;
  }
  // A keypad minus and shifted characters type too.
  Grid()->setCurrentCell(3, 2);
  QTest::keyClick(Grid(), Qt::Key_Minus, Qt::KeypadModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_4, Qt::KeypadModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Cell(3, 2), "-4.0");
  Grid()->setCurrentCell(3, 1);
  QTest::keyClick(Grid(), Qt::Key_F2);
  EXPECT_EQ(Edit()->text(), "7.0");
  QTest::keyClick(Edit(), Qt::Key_End);
  QTest::keyClicks(Edit(), "5");
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(Cell(3, 1), "7.05");
  EXPECT_EQ(editor_->PointText(), "3.0,2.75,12.0,9.0,7.05,-4.0,");
  EXPECT_TRUE(prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message).empty());
}

TEST_P(PointGrid, CountChangesAndLimits) {
  SetCount("2*3");
  EXPECT_EQ(editor_->CountField()->text(), "6.0");
  EXPECT_EQ(Grid()->rowCount(), 7);
  EXPECT_EQ(Cell(6, 0), "6");
  Enter(5, 1, "5");
  SetCount("4");
  EXPECT_EQ(Grid()->rowCount(), 5);
  SetCount("6");
  EXPECT_EQ(Cell(5, 1), "");  // dropped rows come back empty
  for (int count : {GetParam().below, GetParam().above}) {
    prompter_ = shell::ScriptedPrompter();
    SetCount(QString::number(count));
    const auto calls = prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message);
    ASSERT_EQ(calls.size(), 1u) << count;
    EXPECT_EQ(calls[0].text, GetParam().config().countMessage);
    EXPECT_EQ(calls[0].caption, "Pocketing");
    EXPECT_EQ(calls[0].icon, shell::MessageIcon::None);
    EXPECT_EQ(Grid()->rowCount(), 7);
    EXPECT_EQ(QApplication::focusWidget(), editor_->CountField());
    EXPECT_FALSE(editor_->CommitCount());
  }
}

TEST_P(PointGrid, DoubleClickOnTheCountLoadsTheSamples) {
  QTest::mouseDClick(editor_->CountField(), Qt::LeftButton);
  EXPECT_TRUE(prompter_.Calls().empty());  // an empty grid takes them at once
  EXPECT_EQ(editor_->CountField()->text(), "4");
  EXPECT_EQ(Grid()->rowCount(), 5);
  EXPECT_EQ(editor_->PointText(), GetParam().samples);
}

// A double click selects the count for retyping; over typed points the samples
// come only after a Yes to the question (No is its default), a triple click
// asks once.
TEST_P(PointGrid, DoubleClickOverTypedPointsAsksFirst) {
  const struct {
    const char* what;
    std::optional<shell::MessageAnswer> answer;  // none: the default button
    bool samples;
  } cases[] = {
      {"No", shell::MessageAnswer::No, false},
      {"the default", std::nullopt, false},
      {"Yes", shell::MessageAnswer::Yes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Enter(1, 1, "1");
    Enter(1, 2, "2");
    Enter(3, 2, "5");
    const std::string typed = editor_->PointText();
    prompter_ = shell::ScriptedPrompter();
    if (c.answer) prompter_.QueueMessage(*c.answer);
    QTest::mouseDClick(editor_->CountField(), Qt::LeftButton);
    QTest::mouseClick(editor_->CountField(), Qt::LeftButton);  // the third click
    const auto calls = prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "Replace the 2 points with the sample points?");
    EXPECT_EQ(calls[0].buttons, shell::MessageButtons::YesNo);
    EXPECT_EQ(calls[0].defaultAnswer, shell::MessageAnswer::No);
    EXPECT_EQ(calls[0].caption, GetParam().config().dialogCaption);  // the dialog's own
    EXPECT_EQ(editor_->PointText(), c.samples ? std::string(GetParam().samples) : typed);
    EXPECT_EQ(editor_->Count(), c.samples ? 4 : 3);
    Renew();
  }
}

// A value typed into the edit line and not ended with Return is what the
// edit line shows at OK: it is taken as Return would take it, also after the
// focus left the edit line; Esc or another cell drops it, and a refused one
// keeps OK from going on.
TEST_P(PointGrid, OkTakesThePendingEdit) {
  Enter(1, 1, "1");
  Grid()->setCurrentCell(1, 1);
  QTest::keyClick(Grid(), Qt::Key_F2);
  Edit()->selectAll();
  QTest::keyClicks(Edit(), "2.5");
  other_->setFocus();  // as the OK button takes it
  QApplication::processEvents();
  EXPECT_EQ(Cell(1, 1), "1.0");
  EXPECT_TRUE(editor_->TakePendingEdit());
  EXPECT_EQ(Cell(1, 1), "2.5");
  // Taken once: nothing is pending any more.
  EXPECT_TRUE(editor_->TakePendingEdit());
  EXPECT_EQ(Cell(1, 1), "2.5");
  // Esc drops what was typed.
  Grid()->setCurrentCell(1, 2);
  QTest::keyClick(Grid(), Qt::Key_4);
  QTest::keyClick(Edit(), Qt::Key_Escape);
  EXPECT_TRUE(editor_->TakePendingEdit());
  EXPECT_EQ(Cell(1, 2), "");
  // Another cell drops it too.
  QTest::keyClick(Grid(), Qt::Key_4);
  Grid()->setCurrentCell(2, 1);
  EXPECT_TRUE(editor_->TakePendingEdit());
  EXPECT_EQ(Cell(1, 2), "");
  // A refused entry: its message, the text kept in the edit line with the focus.
  Grid()->setFocus();
  QTest::keyClick(Grid(), Qt::Key_2);
  QTest::keyClicks(Edit(), "*");
  other_->setFocus();
  prompter_.ClearCalls();
  EXPECT_FALSE(editor_->TakePendingEdit());
  EXPECT_EQ(prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message).size(), 1u);
  EXPECT_EQ(Cell(2, 1), "");
  EXPECT_EQ(Edit()->text(), "2*");
  EXPECT_EQ(QApplication::focusWidget(), Edit());
}

// An empty cell would become a point at 0, 0: it is refused by name, the
// first empty cell selected; a refused entry leaves its cell empty; a typed
// 0 is a value.
TEST_P(PointGrid, EmptyCellsAreRefusedByRowAndAxis) {
  SetCount("3");
  Enter(1, 1, "1");
  Enter(1, 2, "2");
  Enter(2, 1, "0");
  Enter(2, 2, "a,b");  // refused: the cell stays empty
  EXPECT_EQ(Cell(2, 2), "");
  prompter_.ClearCalls();
  EXPECT_FALSE(editor_->CheckCellsFilled());
  auto messages = prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Point 2 has no -Y- value");
  EXPECT_EQ(Grid()->currentRow(), 2);
  EXPECT_EQ(Grid()->currentColumn(), 2);
  EXPECT_EQ(QApplication::focusWidget(), Grid());
  Enter(2, 2, "0");
  Enter(3, 1, "4");
  prompter_.ClearCalls();
  EXPECT_FALSE(editor_->CheckCellsFilled());
  messages = prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Point 3 has no -Y- value");
  Enter(3, 2, "5");
  prompter_.ClearCalls();
  EXPECT_TRUE(editor_->CheckCellsFilled());
  EXPECT_TRUE(prompter_.CallsOf(shell::ScriptedPrompter::Kind::Message).empty());
  EXPECT_EQ(editor_->PointText(), "1.0,2.0,0.0,0.0,4.0,5.0,");
}

INSTANTIATE_TEST_SUITE_P(Members, PointGrid, ::testing::ValuesIn(kMembers));

}  // namespace
}  // namespace qbx::generators
