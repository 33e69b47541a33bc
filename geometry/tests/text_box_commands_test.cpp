// Draw Text and Draw Box against scripted dialog answers, and geom-script's
// quoted words typing a text with blanks.
#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "geometry/tests/construction_fixture.h"

namespace qbx::geometry::testing {
namespace {

// Queues clicks and dialog answers, runs a menu command by its name and checks the entities it
// added and the dialog it showed. The queueing has to come before the run, since the command takes
// its input while it executes. The dialogs keep their accepted values from one run to the next,
// and several checks rest on that, so the order of the runs inside a test matters. The last test
// works differently: it writes a script file, starts the script program as a child process and
// reads its output.
class TextBoxCommandsTest : public ConstructionTest {};

TEST_F(TextBoxCommandsTest, DrawTextFillsThePositionFromTheClickAsPlainNumbers) {
  Click(1.5f, 0.00001f);
  Ok({{"edittext", "2*3 holes"}});
  auto added = Run("menuDrawtext");
  ASSERT_EQ(added.size(), 1u);
  const DialogModel& shown = window_.DialogsShown().back();
  EXPECT_EQ(shown.At("Xpos").text, " 1.5");
  EXPECT_EQ(shown.At("Ypos").text, " 0.00001");  // never "1E-05", which reads back as 1
  EXPECT_EQ(shown.At("TFontname").caption, "Arial");
  EXPECT_EQ(added[0].Kind, 4);
  EXPECT_POINT(added[0], 1.5f, 0.00001f);
  EXPECT_EQ(added[0].R, 0.25f);
  EXPECT_EQ(added[0].FontName, "Arial");
  EXPECT_EQ(added[0].Text, "2*3 holes");  // taken as typed

  // Retyped position and height 0; a font chosen meanwhile stays.
  TextDialogModel().At("TFontname").caption = "Courier";
  // The typed position must win over the one filled in from this click. The text is not answered
  // this time, so the words accepted in the first run have to come back.
  Click(-1, -1);
  Ok({{"Xpos", "4"}, {"Ypos", "-2.5"}, {"Texthigh", "0"}});
  added = Run("menuDrawtext");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_POINT(added[0], 4, -2.5f);
  EXPECT_EQ(added[0].R, 0.0f);
  EXPECT_EQ(added[0].FontName, "Courier");
  EXPECT_EQ(added[0].Text, "2*3 holes");

  // Two ways of giving up, a click with another button and Cancel in the dialog; neither may add
  // an entity.
  Click(0, 0, 1);
  EXPECT_TRUE(Run("menuDrawtext").empty());
  Click(0, 0);
  Cancel();
  EXPECT_TRUE(Run("menuDrawtext").empty());
}

// The fields are strings because they are typed into the dialog as they stand. A null width means
// that the dialog is accepted untouched, and each entry of lines is one side as x1, y1, x2, y2 in
// the order the sides are added.
struct BoxCase {
  const char* what;
  const char* w;
  const char* h;
  const char* r;
  const char* angle;
  std::vector<std::array<float, 4>> lines;
};

// The sides come as left, top, right and bottom, measured from the corner at (1, 1). With base
// angle 90 the width of 4 runs up to (1, 5) and the height of 2 runs left to (-1, 1).
TEST_F(TextBoxCommandsTest, DrawBoxSidesRunAroundTheOutline) {
  const BoxCase cases[] = {
      {"start values", nullptr, nullptr, nullptr, nullptr,
       {{1, 3, 1, 1}, {5, 3, 1, 3}, {5, 1, 5, 3}, {1, 1, 5, 1}}},
      {"negative width grows left", "-4", "2", "0", "0",
       {{-3, 3, -3, 1}, {1, 3, -3, 3}, {1, 1, 1, 3}, {-3, 1, 1, 1}}},
      {"base angle 90", "4", "2", "0", "90",
       {{-1, 1, 1, 1}, {-1, 5, -1, 1}, {1, 5, -1, 5}, {1, 1, 1, 5}}},
      // A negative radius adds no arcs and lengthens each side at both ends.
      {"negative radius", "4", "2", "-0.5", "0",
       {{1, 3.5f, 1, 0.5f}, {5.5f, 3, 0.5f, 3}, {5, 0.5f, 5, 3.5f}, {0.5f, 1, 5.5f, 1}}},
  };
  for (const BoxCase& c : cases) {
    ClearAll(D());
    // Replaces the recorder and the window built on it, so that answers and prompts of the
    // previous row cannot leak into this one.
    prompter_ = shell::ScriptedAnswers();
    window_ = ScriptedWindow(prompter_);
    // ClearAll also removed the point of the previous row, and the command asks for a point to be
    // selected, so it is drawn again.
    Point(1, 1);
    Click(1, 1);
    // The untouched row has to stay first in the table: later rows leave their values in the
    // dialog, and a plain OK would then draw the previous box again.
    if (c.w) Ok({{"Bwidth", c.w}, {"Bheight", c.h}, {"Bradius", c.r}, {"Bangle", c.angle}});
    else Ok();
    const auto added = Run("mnudbox");
    // Ends the test on a wrong count, as the loop indexes the added entities by the expected
    // sides.
    ASSERT_EQ(added.size(), c.lines.size()) << c.what;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      SCOPED_TRACE(std::string(c.what) + " side " + std::to_string(i));
      EXPECT_LINE(added[i], c.lines[i][0], c.lines[i][1], c.lines[i][2], c.lines[i][3]);
    }
    EXPECT_EQ(Prompts().front(), "Select Point for the Lower Left Corner of Box");
  }
  // The dialog shows the last accepted values.
  Click(1, 1);
  // Cancel is enough to see the fields; the radius of the last table row must still be in them.
  Cancel();
  Run("mnudbox");
  EXPECT_EQ(window_.DialogsShown().back().At("Bradius").text, "-0.5");
}

// Slots 0 to 3 of the result are the sides and 4 to 7 the corner arcs. The first arc is the top
// left one: its centre is the radius inside the corner (0, 2), at (0.5, 1.5), and it runs from 90
// to 180 degrees.
TEST_F(TextBoxCommandsTest, DrawBoxCornerArcsAndRefusals) {
  Point(0, 0);
  Click(0, 0);
  Ok({{"Bwidth", "4"}, {"Bheight", "2"}, {"Bradius", "0.5"}, {"Bangle", "0"}});
  const auto added = Run("mnudbox");
  ASSERT_EQ(added.size(), 8u);
  EXPECT_EQ(added[4].Kind, 3);
  EXPECT_POINT(added[4], 0.5f, 1.5f);
  EXPECT_FLOAT_EQ(added[4].A1, 1.570796327f);
  EXPECT_FLOAT_EQ(added[4].A2, 3.141592654f);
  EXPECT_EQ(D().Entities[D().State.LastEntitySlot].A1, added[7].A1);  // bottom-left arc last

  // The first width is not exactly zero but is still refused as zero; the second is beyond the
  // largest float, about 3.4e38.
  const std::pair<const char*, const char*> refused[] = {
      {"0.00001", "Error, Width / Height Cannot be Zero"},
      {"1e39", "Error, the result would be out of range"}};
  for (const auto& [w, message] : refused) {
    prompter_ = shell::ScriptedAnswers();
    window_ = ScriptedWindow(prompter_);
    Click(0, 0);
    Ok({{"Bheight", "2"}, {"Bradius", "0"}});
    BoxDialogModel().At("Bwidth").text = w;  // as left in the field
    EXPECT_TRUE(Run("mnudbox").empty()) << w;
    EXPECT_EQ(Messages(), std::vector<std::string>{message});
  }
}

TEST(GeomScriptWords, QuotedWordsKeepTheirBlanks) {
  const std::string folder = ::testing::TempDir();
  const std::string script = folder + "/words_script.txt";
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // Inside the quoted word the # belongs to the text and a doubled quote stands for one quote,
    // so the word ends at the last of the three quotes. The # after it starts a comment.
    std::fputs(
        "click 1 2\n"
        "dialog ok \"edittext=Hole # 1, \"\"A\"\"\"   # a comment\n"
        "run menuDrawtext\n"
        "dump\n",
        f);
    // Closing flushes the buffered text; the child process opens the same file and must find it
    // complete.
    std::fclose(f);
  }
  const std::string command = "QBX_PROGRAM_DIR='" QBX_TEST_PROGRAM_DIR "' '" GEOM_SCRIPT "' '" +
                              script + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 4096> buffer;
  std::size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), got);
  // The pipe is read to its end first, so the child is not held up by a full pipe. pclose returns
  // a wait status, from which the exit code has to be taken out.
  EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 0) << out;
  EXPECT_NE(out.find("\"Arial\" \"Hole # 1, \"A\"\""), std::string::npos) << out;
  std::remove(script.c_str());
}

}  // namespace
}  // namespace qbx::geometry::testing
