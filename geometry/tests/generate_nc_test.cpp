// Generate NC-CODE and the drilling of the drawing's points and arc centres:
// the exact lines of NCCODE.DAT, the lathe compensation, and the refusals
// that keep the old file and the post window shut.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>

#include "geometry/core/geometry_file.h"
#include "geometry/tests/toolpath_test_support.h"
#include "platform/toolpath/toolpath_record.h"

namespace qbx::geometry::testing {
namespace {

// Runs the two commands that write the tool-path file and compares it line by line. GenerateNcCode
// turns the stored tool motions into records, moved by the nose radius on a lathe, while
// DrillSelectedCommand writes a drilling cycle for points and arc centres of the drawing. Both end
// the file with "-999.0" and open the post window only after a successful write. The tests count
// those windows in postWindows_ and often put "old" into the file first, to show that a refusal
// leaves it alone.
constexpr float kPi = std::numbers::pi_v<float>;

class GenerateTest : public ToolPathTest {
 protected:
  // Returns what the file holds afterwards. If the command refuses to write, that is the earlier
  // contents, which the refusal tests rely on.
  std::string Generate() {
    GenerateNcCode(D(), window_, toolpath::kToolpathFileName);
    return ReadBytes(toolpath::kToolpathFileName);
  }
};

TEST_F(GenerateTest, FreshDrawingWritesTheStartMotionAndTheEndLine) {
  // A fresh drawing has only its start block: a rapid move, kind 0, to (0, 0, 0.1) with no feed.
  // "-999.0" closes the file.
  EXPECT_EQ(Generate(), " 0  0.00000000 0.00000000 0.10000000 0.00000000\r\n-999.0\r\n");
  EXPECT_EQ(postWindows_, 1);
  EXPECT_EQ(window_.CallsOf(ScriptedWindow::Kind::Prompt).front().text, kGeneratePrompt);
  EXPECT_EQ(window_.CallsOf(ScriptedWindow::Kind::Pointer).front().pointer, Pointer::Busy);
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
}

TEST_F(GenerateTest, LinesInSlotOrderWithArcsEndingAtTheirEndAngle) {
  // For straight motions the arguments are the kind, the end point, the start point and the feed.
  // The file gets only the end point and the feed.
  AddMotion(D(), window_, MakeMotion(1, 1.5f, -0.25f, -0.1f, 0, 0, 0, 5));
  AddMotion(D(), window_, MakeMotion(1, 2, 1, -0.5f, 1.5f, -0.25f, -0.1f, 5));
  // Clockwise from 270 degrees to 0 around (2, 2): it starts at (2, 1).
  AddMotion(D(), window_, MakeMotion(2, 2, 2, 1, 1.5f * kPi, 0, -0.5f, 5));
  AddMotion(D(), window_, MakeMotion(0, 9, 9, 0.1f, 3, 2, -0.5f, 0));
  EXPECT_NE(Generate().find("\r\n 1  1.50000000 -0.25000000 -0.10000000 5.00000000\r\n"),
            std::string::npos);
  // This slot holds the move to (1.5, -0.25) that was found in the file just above. The second
  // file must lack that line and keep the order of the rest.
  D().ToolMotions[2].Kind = motion_kind::kFree;  // a freed slot in the middle is skipped
  EXPECT_EQ(Generate(),
            " 0  0.00000000 0.00000000 0.10000000 0.00000000\r\n"
            " 1  2.00000000 1.00000000 -0.50000000 5.00000000\r\n"
            " 2  3.00000000 2.00000000 -0.50000000 5.00000000 2.00000000 2.00000000\r\n"
            " 0  9.00000000 9.00000000 0.10000000 0.00000000\r\n"
            "-999.0\r\n");
  EXPECT_EQ(postWindows_, 2);
}

TEST_F(GenerateTest, LatheCompensationShiftsPointsAndCentresByTheNoseRadius) {
  // comp is the chosen compensation; sx and sy are the directions of the shift, in nose radii.
  // Choice 2, for example, moves points by -0.0312 on the first axis and +0.0312 on the second.
  struct Case {
    int16_t comp;
    float sx, sy;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, -1, -1}, Case{2, -1, 1}, Case{3, 1, -1},
                        Case{4, 1, 1}}) {
    SCOPED_TRACE(c.comp);
    UseMachine(false, true);
    ResetForWindowLoad(D());
    D().State.ToolDiameter = 0.0624f;  // a nose radius of 0.0312
    D().State.StockAllowance = 0.5f;   // never part of the shift
    D().State.LatheCompChoice = c.comp;
    AddMotion(D(), window_, MakeMotion(1, 1, 0, 1, 0, 0, 0, 0.005f));
    // Starts at 270 degrees on a circle of radius 1 around (1, 1), which is (1, 0), where the
    // motion before it ends. It ends at 0 degrees, at (2, 1), which gives the 2 and 1 in the
    // expected line.
    AddMotion(D(), window_, MakeMotion(3, 1, 1, 1, 1.5f * kPi, 0, 1, 0.005f));
    // Halves the float's own value in double precision. Starting from the decimal 0.0624 could
    // change the last of the eight digits compared.
    const double r = 0.0624f / 2.0;
    auto n = [](double v) {
      char b[32];
      std::snprintf(b, sizeof b, "%.8f", v);
      return std::string(b);
    };
    // The shift applies to the start block, the end points and the arc's centre alike, but not to
    // the third value.
    const std::string expected =
        " 0  " + n(c.sx * r) + " " + n(c.sy * r) + " 0.00000000 0.00000000\r\n" +
        " 1  " + n(1 + c.sx * r) + " " + n(c.sy * r) + " 1.00000000 0.00500000\r\n" +
        " 3  " + n(2 + c.sx * r) + " " + n(1 + c.sy * r) + " 1.00000000 0.00500000 " +
        n(1 + c.sx * r) + " " + n(1 + c.sy * r) + "\r\n-999.0\r\n";
    EXPECT_EQ(Generate(), expected);
    // LatheCompChoice is what the user picked; LatheComp takes it over when the code is generated.
    EXPECT_EQ(D().State.LatheComp, c.comp);
  }
}

TEST_F(GenerateTest, MillModeWritesNoShiftAndSetsLatheCompZero) {
  D().State.LatheCompChoice = 1;
  // A value left from an earlier lathe run. A mill run must set it to 0 and ignore the choice
  // above.
  D().State.LatheComp = 3;
  EXPECT_EQ(Generate(), " 0  0.00000000 0.00000000 0.10000000 0.00000000\r\n-999.0\r\n");
  EXPECT_EQ(D().State.LatheComp, 0);
}

TEST_F(GenerateTest, RefusedPathsWriteNothingAndOpenNoPostWindow) {
  struct Case {
    const char* what;
    ToolMotion arc;
    const char* message;
  };
  // The line before the arc ends at (1, 0). The first arc, radius 2 from angle 0, would start at
  // (2, 0), off that point. The second starts correctly but has equal start and end angles. Both
  // are motion 3, after the start block and the line.
  const std::vector<Case> cases = {
      {"off its circle", MakeMotion(3, 0, 0, 2, 0, kPi, -0.5f, 5),
       "Error, the arc of tool motion 3 does not start on its circle.\r\nNothing was written."},
      {"zero sweep", MakeMotion(3, 0, 0, 1, 0, 0, -0.5f, 5),
       "Error, the arc of tool motion 3 ends where it starts.\r\nNothing was written."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetForWindowLoad(D());
    window_.ClearCalls();
    prompter_.ClearCalls();
    WriteBytes(toolpath::kToolpathFileName, "old");
    // A successful mill run would set this to 0, so the 2 found afterwards shows that the refusal
    // came before any change of state.
    D().State.LatheComp = 2;
    AddMotion(D(), window_, MakeMotion(1, 1, 0, -0.5f, 0, 0, 0, 5));
    AddMotion(D(), window_, c.arc);
    EXPECT_EQ(Generate(), "old");
    EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(postWindows_, 0);
    EXPECT_EQ(D().State.LatheComp, 2);
  }
  // A full turn that ends where it starts is a circle, and is written.
  ResetForWindowLoad(D());
  AddMotion(D(), window_, MakeMotion(1, 1, 0, -0.5f, 0, 0, 0, 5));
  AddMotion(D(), window_, MakeMotion(3, 0, 0, 1, 0, 2 * kPi, -0.5f, 5));
  const std::string full = Generate();
  // The Y of 0.00000017 is not a slip: 2 * kPi as a float is slightly more than a full turn, and
  // the sine of the excess shows in the eighth decimal.
  EXPECT_NE(full.find("\r\n 3  1.00000000 0.00000017 -0.50000000 5.00000000 0.00000000 "
                            "0.00000000\r\n"),
            std::string::npos) << full;
  EXPECT_EQ(postWindows_, 1);
}

TEST_F(GenerateTest, FileThatCannotBeCreatedKeepsLatheCompAndOpensNoPostWindow) {
  D().State.LatheComp = 4;
  // The folder is never created, so the file cannot be opened. The message names only the file,
  // not its folder.
  GenerateNcCode(D(), window_, Folder() / "missing" / "NCCODE.DAT");
  EXPECT_EQ(prompter_.Messages(),
            std::vector<std::string>{"Can't create NCCODE.DAT: No such file or directory"});
  EXPECT_EQ(postWindows_, 0);
  EXPECT_EQ(D().State.LatheComp, 4);
}

TEST_F(GenerateTest, AWholeFileReadBringsItsCompensationAndToolRadius) {
  UseMachine(false, true);
  ResetForWindowLoad(D());
  // In the settings rows the fourth number selects the setting: row 1 brings the tool diameter
  // 1.0, so the radius is 0.5, and row 4 the compensation 2. The motion to (1, 1) must then be
  // written as (0.5, 1.5).
  const std::string file =
      " 100  0  0  1 1.0  0.0 0.0 0.0 0.0 0.0 0.0\r\n"
      " 100  0  0  4 2.0  0.0 0.0 0.0 0.0 0.0 0.0\r\n"
      "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n"
      " 0  12  1  0 1.0 1.0 0.0 0.0 0.0 0.0 0.0\r\n"
      "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n";
  ClearAll(D());
  ASSERT_EQ(ReadGeometryText(D(), window_, file, "T.QBG"), ReadStatus::kRead);
  EXPECT_EQ(D().State.LatheCompChoice, 2);
  EXPECT_EQ(D().State.ToolRadius, 0.5f);
  EXPECT_EQ(Generate(), " 0  0.50000000 1.50000000 0.00000000 0.00000000\r\n-999.0\r\n");

  // A file that does not hold the setting leaves the choice as it was.
  D().State.LatheCompChoice = 3;
  ClearAll(D());
  std::string without = file;
  // Removes just the row of setting 4: the length runs from the start of that row to the first
  // "-999".
  without.erase(without.find(" 100  0  0  4"), file.find("-999") - file.find(" 100  0  0  4"));
  ASSERT_EQ(ReadGeometryText(D(), window_, without, "T.QBG"), ReadStatus::kRead);
  EXPECT_EQ(D().State.LatheCompChoice, 3);
}

// A lathe drawing saved before anyone chose a compensation reopens without
// one: the part is generated on size. A choice made in the settings is kept.
TEST_F(GenerateTest, SaveAndReopenKeepsTheCompensationGenerateWouldUse) {
  // row4 is the text expected in the saved file and shift the distance added on both axes. One
  // number is enough because choices 1 and 4 move both axes the same way.
  struct Case {
    const char* what;
    std::optional<int16_t> chosen;  // nothing: the settings never had Ok
    const char* row4;
    float shift;
  };
  const Case cases[] = {{"never chosen", std::nullopt, " 4 0.0 ", 0},
                        {"none", 0, " 4 0.0 ", 0},
                        {"OD", 1, " 4 1.0 ", -0.03125f},
                        {"ID back turn", 4, " 4 4.0 ", 0.03125f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the round before left behind; otherwise "never chosen" could only be true in the
    // first round.
    shell::ResetProgramState();
    D().State.LatheCompChoice = 0;
    UseMachine(false, true);
    ResetForWindowLoad(D());
    D().State.ToolDiameter = 0.0625f;
    if (c.chosen) D().State.LatheCompChoice = *c.chosen;
    AddMotion(D(), window_, MakeMotion(1, 0, 20, 0, 0, 0, 0, 0.005f));
    AddMotion(D(), window_, MakeMotion(1, -30, 20, 0, 0, 20, 0, 0.005f));
    // Saved before Generate has run, so the file must hold the choice itself and not a value that
    // generating would have set.
    const std::string saved = GeometryFileText(D());  // before any Generate
    EXPECT_NE(saved.find(c.row4), std::string::npos) << saved;
    const std::string before = Generate();

    // Wiped before reading, so that the compensation used for the second file can only have come
    // from the saved text.
    D().State.LatheCompChoice = 0;
    ClearAll(D());
    ASSERT_EQ(ReadGeometryText(D(), window_, saved, "PART.GEO"), ReadStatus::kRead);
    const std::string after = Generate();
    EXPECT_EQ(after, before);
    char line[80];
    // The tool diameter of 0.0625 gives a nose radius of 0.03125. For "OD" the line therefore
    // holds -30.03125000 and 19.96875000.
    std::snprintf(line, sizeof line, " 1  %.8f %.8f 0.00000000 0.00500000\r\n", -30 + c.shift,
                  20 + c.shift);
    EXPECT_NE(after.find(line), std::string::npos) << after;
  }
}

class DrillSelectedTest : public ToolPathTest {
 protected:
  using S = ScriptedWindow::DialogSetting;
  // Queues the two dialogs in the order the command shows them, the selection first and the
  // drilling parameters second. The result is the file's contents, which are the old ones if
  // nothing was written.
  std::string Drill(std::vector<S> settings, bool drillOk = true) {
    Dialog(true, std::move(settings));
    Dialog(drillOk);  // the drilling parameters, at their defaults
    DrillSelectedCommand(D(), window_);
    return ReadBytes(toolpath::kToolpathFileName);
  }
};

TEST_F(DrillSelectedTest, MethodsPickPointsAndCentresInSlotOrder) {
  Point(1, 2);
  Arc(3, 3, 0.25f, 0, kPi / 2);  // a partial arc is drilled like a circle
  Line(0, 0, 1, 1);
  AddEntity(D(), window_, MakeEntity(entity_kind::kText, 7, 7, 0.25f));
  Point(-1.5f, 0);
  // A radius just above the 0.25 that the dialog holds by default. Bo4 drills only arcs of that
  // radius, so it must take the arc at (3, 3) and leave this one out.
  Arc(5, 5, 0.2501f, 0, 2 * kPi);
  Point(8, 8);
  // Erases the point at (8, 8), the seventh entity. Its position must not turn up under any
  // method.
  EraseEntity(D(), window_, 7);
  const std::string tail = " -0.5 5.0 0.1 0.25\r\n";
  struct Case {
    const char* option;
    std::string expected;
  };
  // Bo1 takes points, Bo2 arc centres, Bo3 both, mixed in slot order, and Bo4 centres of arcs with
  // the given radius. The closing "80" line repeats the last position drilled.
  const std::vector<Case> cases = {
      {"Bo1", " 81 1.0 2.0" + tail + " 81 -1.5 0.0" + tail + "80 -1.5 0.0 -0.5 5.0\r\n-999.0\r\n"},
      {"Bo2", " 81 3.0 3.0" + tail + " 81 5.0 5.0" + tail + "80 5.0 5.0 -0.5 5.0\r\n-999.0\r\n"},
      {"Bo3", " 81 1.0 2.0" + tail + " 81 3.0 3.0" + tail + " 81 -1.5 0.0" + tail + " 81 5.0 5.0" +
                  tail + "80 5.0 5.0 -0.5 5.0\r\n-999.0\r\n"},
      {"Bo4", " 81 3.0 3.0" + tail + "80 3.0 3.0 -0.5 5.0\r\n-999.0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    EXPECT_EQ(Drill({S{c.option, std::nullopt}}), c.expected);
  }
  EXPECT_EQ(postWindows_, 4);
  EXPECT_TRUE(prompter_.Messages().empty());
}

TEST_F(DrillSelectedTest, FirstOkWithoutAnOptionWritesOnlyTheCancelLine) {
  Point(1, 2);
  // With no method ever chosen nothing is drilled, but the file is still written and the post
  // window opens. The closing line then stands at 0.0 0.0.
  EXPECT_EQ(Drill({}), "80 0.0 0.0 -0.5 5.0\r\n-999.0\r\n");
  EXPECT_EQ(postWindows_, 1);
  const DialogModel& shown = window_.DialogsShown().front();
  EXPECT_EQ(shown.caption, "Drill Selected Points/Arcs");
  EXPECT_EQ(shown.helpContext, 68);
  EXPECT_EQ(shown.At("Arad").text, "0.25");
  EXPECT_EQ(shown.ChosenOption(kSelectionGroup), "");
  // An OK without an option later keeps the method chosen before.
  Drill({S{"Bo1", std::nullopt}});
  // Clears the option in the dialog without choosing another. The method is remembered apart from
  // the option, so the next OK still drills points.
  DrillSelectedDialog().model.At("Bo1").checked = false;
  EXPECT_EQ(Drill({}), " 81 1.0 2.0 -0.5 5.0 0.1 0.25\r\n80 1.0 2.0 -0.5 5.0\r\n-999.0\r\n");
}

TEST_F(DrillSelectedTest, CancelOfTheDrillingParametersWritesNothing) {
  Point(1, 2);
  WriteBytes(toolpath::kToolpathFileName, "old");
  EXPECT_EQ(Drill({S{"Bo1", std::nullopt}}, false), "old");
  EXPECT_EQ(postWindows_, 0);
}

TEST_F(DrillSelectedTest, TheCloseBoxUnloadsButCancelOnlyHides) {
  // Leaves through the Cancel button after changing two settings. The dialog is only hidden, so
  // the next showing must still have Bo2 and 0.5.
  Dialog(false, {S{"Bo2", std::nullopt}, S{"Arad", "0.5"}, S{"Bcancel", std::nullopt}});
  DrillSelectedCommand(D(), window_);
  // No button is named, which stands for the window's close box. The dialog is unloaded, and the
  // third showing starts from the defaults again.
  Dialog(false);  // the close box
  DrillSelectedCommand(D(), window_);
  Dialog(false);
  DrillSelectedCommand(D(), window_);
  const auto& shown = window_.DialogsShown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].ChosenOption(kSelectionGroup), "Bo2");
  EXPECT_EQ(shown[1].At("Arad").text, "0.5");
  EXPECT_EQ(shown[2].ChosenOption(kSelectionGroup), "");
  EXPECT_EQ(shown[2].At("Arad").text, "0.25");
  EXPECT_EQ(postWindows_, 0);
}

TEST_F(DrillSelectedTest, FileThatCannotBeCreatedOpensNoPostWindow) {
  std::filesystem::create_directory(toolpath::kToolpathFileName);  // a folder in the way
  Point(1, 2);
  // The answers are queued here without Drill, which would go on to read the file back, and in
  // this test a folder stands in its place.
  Dialog(true, {S{"Bo1", std::nullopt}});
  Dialog(true);
  DrillSelectedCommand(D(), window_);
  EXPECT_EQ(prompter_.Messages(),
            std::vector<std::string>{"Can't create NCCODE.DAT: Is a directory"});
  EXPECT_EQ(postWindows_, 0);
}

}  // namespace
}  // namespace qbx::geometry::testing
