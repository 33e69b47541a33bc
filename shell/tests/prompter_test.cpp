// The scripted prompter of the headless code: queued answers first, then the
// answer Enter would give; a question offering a choice that nothing answers
// reaches the script's hook.
#include "shell/core/prompter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qbx::shell {
namespace {

TEST(ScriptedAnswersTest, UnansweredBoxesTakeTheButtonEnterPresses) {
  struct Case {
    MessageButtons buttons;
    std::optional<MessageAnswer> defaultAnswer;
    MessageAnswer expected;
  };
  const Case cases[] = {
      {MessageButtons::Ok, std::nullopt, MessageAnswer::Ok},
      {MessageButtons::OkCancel, std::nullopt, MessageAnswer::Ok},
      {MessageButtons::YesNo, std::nullopt, MessageAnswer::Yes},
      {MessageButtons::YesNoCancel, std::nullopt, MessageAnswer::Yes},
      // A question whose default is the safe answer gets that answer.
      {MessageButtons::YesNo, MessageAnswer::No, MessageAnswer::No},
      {MessageButtons::YesNoCancel, MessageAnswer::Cancel, MessageAnswer::Cancel},
      {MessageButtons::OkCancel, MessageAnswer::Cancel, MessageAnswer::Cancel},
  };
  // Each row gets a new ScriptedAnswers with nothing queued, so the result comes from the default
  // rule alone. Without a default answer the box returns Ok or Yes; a given default replaces that,
  // so YesNo with No gives No.
  for (const Case& c : cases) {
    ScriptedAnswers p;
    EXPECT_EQ(p.Message("q", c.buttons, MessageIcon::Question, "", c.defaultAnswer), c.expected)
        << static_cast<int>(c.buttons);
    // EnterAnswer has to agree with Message for the same buttons and default, so the rule and the
    // scripted box cannot drift apart.
    EXPECT_EQ(EnterAnswer(c.buttons, c.defaultAnswer), c.expected);
  }
}

TEST(ScriptedAnswersTest, QueuedAnswersComeFirstAndEveryBoxIsRecorded) {
  ScriptedAnswers p;
  p.QueueMessage(MessageAnswer::No);
  p.QueueMessage(MessageAnswer::Cancel);
  EXPECT_EQ(p.Message("first", MessageButtons::YesNo), MessageAnswer::No);
  // A queued message answer is returned as it stands: Cancel comes back even from a box that has
  // just an Ok button.
  EXPECT_EQ(p.Message("second", MessageButtons::Ok), MessageAnswer::Cancel);
  // Both queued answers are used up by now, so this box falls back to Yes.
  EXPECT_EQ(p.Message("third", MessageButtons::YesNoCancel), MessageAnswer::Yes);
  EXPECT_EQ(p.Messages(), (std::vector<std::string>{"first", "second", "third"}));
  const auto calls = p.CallsOf(ScriptedAnswers::Kind::Message);
  // A fatal check, because the indexing below would read past the end of a shorter vector.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].caption, kProgramTitle);
  EXPECT_EQ(calls[2].buttons, MessageButtons::YesNoCancel);
  p.ClearCalls();
  EXPECT_TRUE(p.Calls().empty());
}

TEST(ScriptedAnswersTest, OnlyAnUnansweredChoiceReachesTheHook) {
  ScriptedAnswers p;
  std::vector<std::string> seen, unanswered;
  // This hook gets the text of every box, answered or not. The next one gets a text just when the
  // box offers a choice and neither queue had an answer for it.
  p.OnMessage([&](const std::string& text) { seen.push_back(text); });
  p.OnUnansweredChoice([&](const std::string& text) { unanswered.push_back(text); });
  p.Message("note");  // OK only: nothing to decide
  p.QueueMessage(MessageAnswer::No);
  p.Message("answered", MessageButtons::YesNo);  // the script answered it
  p.QueueChoice(MessageAnswer::Cancel);
  p.Message("chosen", MessageButtons::YesNoCancel);
  p.Message("open question", MessageButtons::OkCancel);
  EXPECT_EQ(seen, (std::vector<std::string>{"note", "answered", "chosen", "open question"}));
  EXPECT_EQ(unanswered, std::vector<std::string>{"open question"});
}

TEST(ScriptedAnswersTest, AQueuedChoiceWaitsForABoxThatOffersOne) {
  ScriptedAnswers p;
  p.QueueChoice(MessageAnswer::No);
  // An Ok box offers no choice, so it leaves the queued No in place for the YesNo box that
  // follows.
  EXPECT_EQ(p.Message("note", MessageButtons::Ok), MessageAnswer::Ok);
  EXPECT_EQ(p.Message("save?", MessageButtons::YesNo), MessageAnswer::No);
  // A queued message answer comes before a queued choice, and answers any box.
  p.QueueChoice(MessageAnswer::Cancel);
  p.QueueMessage(MessageAnswer::Yes);
  // Both queues hold an answer here. Yes is taken from the message queue, and the choice Cancel is
  // left for the next box.
  EXPECT_EQ(p.Message("go on?", MessageButtons::OkCancel), MessageAnswer::Yes);
  EXPECT_EQ(p.Message("go on?", MessageButtons::OkCancel), MessageAnswer::Cancel);
}

TEST(ScriptedAnswersTest, FileDialogsShareOneQueueAndAnEmptyOneCancels) {
  ScriptedAnswers p;
  p.QueueFile("a.qbg");
  p.QueueFile(std::nullopt);
  // AnswerNextFile goes ahead of what is already queued: first.dxf is returned before a.qbg
  // although it was added last.
  p.AnswerNextFile("first.dxf");
  EXPECT_EQ(p.SaveFile("Save", {"Drawing Exchange (*.DXF *.dxf)"}, "QB4W.DXF"), "first.dxf");
  EXPECT_EQ(p.OpenFile("Open", {"Geometry Files (*.QBG *.qbg)"}), "a.qbg");
  // This nullopt is the queued cancel, while the save below gets one because the queue is empty.
  // The two look the same to the caller.
  EXPECT_EQ(p.OpenFile("Open", {}), std::nullopt);
  EXPECT_EQ(p.SaveFile("Save", {}), std::nullopt);
  // CallsOf picks out one kind and keeps the order of the calls, so index 0 is the first save
  // although two open dialogs came between the saves.
  const auto saves = p.CallsOf(ScriptedAnswers::Kind::SaveFile);
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[0].startPath, "QB4W.DXF");
  EXPECT_EQ(saves[0].filters, std::vector<std::string>{"Drawing Exchange (*.DXF *.dxf)"});
}

TEST(ScriptedAnswersTest, AnOpenOrSaveAnswerWaitsForADialogOfItsKind) {
  ScriptedAnswers p;
  p.QueueSaveFile("out.dxf");
  p.QueueOpenFile("in.qbg");
  p.QueueFile("any.qbg");
  // The save answer queued first is passed over. in.qbg is the first answer an open dialog may
  // take, then any.qbg, which fits either kind.
  EXPECT_EQ(p.OpenFile("Open", {}), "in.qbg");
  EXPECT_EQ(p.OpenFile("Open", {}), "any.qbg");
  EXPECT_EQ(p.OpenFile("Open", {}), std::nullopt);  // the save answer is not for it
  EXPECT_EQ(p.SaveFile("Save", {}), "out.dxf");
  EXPECT_EQ(p.SaveFile("Save", {}), std::nullopt);
}

// A save answer reports the filter it was queued with, else the dialog's
// first, where the real one starts.
TEST(ScriptedAnswersTest, ASaveAnswerReportsItsChosenFilter) {
  ScriptedAnswers p;
  const std::vector<std::string> filters = {"Workbook (*.xlsx)", "CSV (*.csv)"};
  p.QueueSaveFile("parts", "CSV (*.csv)");
  p.QueueSaveFile("stock");
  std::string chosen;
  // The chosen filter comes back as its text through the last argument. The second save overwrites
  // the same string, so a filter left over from the first would show.
  EXPECT_EQ(p.SaveFile("Save", filters, {}, &chosen), "parts");
  EXPECT_EQ(chosen, "CSV (*.csv)");
  EXPECT_EQ(p.SaveFile("Save", filters, {}, &chosen), "stock");
  EXPECT_EQ(chosen, "Workbook (*.xlsx)");
}

TEST(ScriptedAnswersTest, InputGivesTheQueuedTextThenTheDefault) {
  ScriptedAnswers p;
  p.QueueInput(std::nullopt);
  p.QueueInput("7");
  // A queued nullopt stands for a cancelled input box and must not be replaced by the default text
  // 1.
  EXPECT_EQ(p.Input("Value", "Macro", "1"), std::nullopt);
  EXPECT_EQ(p.Input("Value", "Macro", "1"), "7");
  EXPECT_EQ(p.Input("Value", "", "1"), "1");
  const auto inputs = p.CallsOf(ScriptedAnswers::Kind::Input);
  ASSERT_EQ(inputs.size(), 3u);
  EXPECT_EQ(inputs[0].caption, "Macro");
  // The empty caption is recorded as the program title, not as an empty string.
  EXPECT_EQ(inputs[2].caption, kProgramTitle);
  EXPECT_EQ(inputs[2].defaultText, "1");
  p.Beep();
  EXPECT_EQ(p.Beeps(), 1);
  // Beeps are counted apart from the calls, so the list still holds just the three input boxes.
  EXPECT_EQ(p.Calls().size(), 3u);
}

}  // namespace
}  // namespace qbx::shell
