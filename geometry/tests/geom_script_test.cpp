// geom-script: commands, messages on standard output, errors with status 1.
#include <array>
#include <cstdio>
#include <memory>
#include <sys/wait.h>

#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {
namespace {

class GeomScriptTest : public GeometryTest {
 protected:
  // Runs the script; returns standard output, sets status.
  std::string Run(const std::string& script, int& status) {
    const auto file = Folder() / "script.txt";
    WriteBytes(file, script);
    const std::string command = "cd '" + Folder().string() + "' && '" GEOM_SCRIPT "' '" +
                                file.string() + "' 2>'" + (Folder() / "err.txt").string() + "'";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), got);
    status = WEXITSTATUS(::pclose(pipe));
    return out;
  }
  std::string Errors() { return ReadBytes(Folder() / "err.txt"); }
};

TEST_F(GeomScriptTest, RunsTheCommandsAgainstTheScriptedWindow) {
  WriteBytes(Folder() / "in.QBG", ReadBytes(QBG_CORPUS "/every_row.QBG"));
  int status = -1;
  const std::string out = Run(
      "# a comment\n"
      "mode lathe metric\n"
      "state\n"
      "open in.QBG   # the whole file\n"
      "dump\n"
      "extents\n"
      "save out\n"
      "file cancel\n"  // for a later dialog, not the export's
      "dxf part\n"
      "open out.QBG\n"
      "save again.QBG\n"
      "open missing.QBG\n",
      status);
  EXPECT_EQ(status, 0) << Errors();
  EXPECT_NE(out.find("ToolDiameter=1\n"), std::string::npos);
  EXPECT_NE(out.find("FeedRate=0.1\n"), std::string::npos);
  EXPECT_NE(out.find("ViewWindow.XMax=150\n"), std::string::npos);
  EXPECT_NE(out.find("E 1 1 0 0 0 -1.25 2.5 0 0 0 0 0 \"\" \"\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("E 5 4 11 0 0 1 1 0.25 0 0 0 0 \"Arial\" \"5\" DIA\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("M 1 0 12 1 0 0 0 0.1 0 0 0.1 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("extents "), std::string::npos);
  EXPECT_NE(out.find("MESSAGE: Can't Open File missing.QBG\n"), std::string::npos);
  const std::string saved = ReadBytes(Folder() / "out.QBG");
  EXPECT_EQ(saved.substr(0, 10), " 100  0  0");
  EXPECT_EQ(ReadBytes(Folder() / "again.QBG"), saved);
  EXPECT_TRUE(std::filesystem::exists(Folder() / "part.DXF"));
}

TEST_F(GeomScriptTest, ViewMouseAndPicks) {
  WriteBytes(Folder() / "in.QBG", ReadBytes(QBG_CORPUS "/every_row.QBG"));
  int status = -1;
  const std::string out = Run(
      "mode mill metric\n"
      "open in.QBG\n"
      "picture 200 100\n"
      "view\n"
      "run mnuzoom\n"
      "drag 3 1 1 4\n"       // a zoom: the window exactly as dragged
      "view\n"
      "run mnuzoom\n"
      "click 2 2\n"          // no drag: the view stays
      "view\n"
      "run mnuprevious\n"
      "scroll h 10\n"
      "view\n"
      "move 2 3.5\n"
      "move 900 0\n"
      "click -1.25 2.5\n"
      "pickentity\n"
      "key c\n"
      "click -1.25 2.5\n"
      "pickentity\n"         // only arcs and circles: the point is not taken
      "click -1.25 2.5 right\n"
      "pickentity\n"
      "esc\n"
      "pickentity\n",
      status);
  EXPECT_EQ(status, 0) << Errors();
  const char* expected[] = {
      // The file's own window, fitted into a picture twice as wide as high.
      "ViewWindow -6.8 10.8 -2.975 7.475\nPreviousWindow -150 150 -150 150\n",
      "ViewWindow 1 3 1 4\nPreviousWindow -6.8 10.8 -2.975 7.475\nVisibleWindow 1 7 1 4\n",
      "ViewWindow 1 3 1 4\nPreviousWindow 1 3 1 4\nVisibleWindow 1 7 1 4\n",
      "ViewWindow 1 3 1 4\nPreviousWindow 1 3 1 4\nVisibleWindow 1.6 7.6 1 4\n",
      "DRO: X2.0,Y3.5|Z-0.5\nDRO: (outside)\n",  // the tool's Z of the file
      "pick 1\npick none\npick none\npick none\n",
  };
  for (const char* e : expected) EXPECT_NE(out.find(e), std::string::npos) << e << "\n---\n" << out;
}

// Import DXF of files that cannot be imported, after opening a saved drawing:
// one message each naming the file (and the line and text where one applies);
// the drawing, caption and state read as before.
TEST_F(GeomScriptTest, RefusedImportsKeepTheOpenedDrawing) {
  WriteBytes(Folder() / "fake.dxf", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  WriteBytes(Folder() / "big39.dxf",
             "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1.5\n20\n2.5\n11\n4e39\n21\n2.5\n"
             "0\nENDSEC\n0\nEOF\n");
  WriteBytes(Folder() / "text.dxf",
             "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n1\n20\n1\n1\nHOLE\n0\nENDSEC\n0\nEOF\n");
  const std::string opened =
      "mode mill inch\n"
      "entity 2 1 1 0 2 2 0 0\n"
      "save one.QBG\n"
      "file one.QBG\n"
      "run mnuopen\n";
  const std::string look = "dump\ncaption\nstate\n";
  int status = -1;
  const std::string before = Run(opened + look, status);
  ASSERT_EQ(status, 0) << Errors();
  ASSERT_NE(before.find("caption QUILLBEX 2018 - MINI CAM [one.QBG]"), std::string::npos) << before;
  std::string imports;
  for (const char* file : {"fake.dxf", "big39.dxf", "text.dxf"}) {
    imports += std::string("file ") + file + "\ndialog ok\nrun inpdxf\n";
  }
  const std::string out = Run(opened + look + imports + look, status);
  EXPECT_EQ(status, 0) << Errors();
  EXPECT_EQ(out, before +
                     "MESSAGE: Can't import fake.dxf\r\n"
                     "Line 1: \"\\x89PNG\" where a group code was due\n"
                     "MESSAGE: Can't import big39.dxf\r\n"
                     "Line 14: \"4e39\" is not a number a drawing can hold\n"
                     "MESSAGE: No points, lines, arcs or circles were found in text.dxf: "
                     "nothing was imported\n" +
                     before);
}

// A file with more rows than the tables hold opens in part, with the count
// of what was left out, and a plain Save then asks for a name instead of
// writing the shorter drawing over the file.
TEST_F(GeomScriptTest, ADrawingReadOnlyInPartIsNeverSavedOverItsFile) {
  const std::string end = "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \r\n";
  const auto repeated = [](const std::string& row, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += row;
    return text;
  };
  const std::string line = " 2  11  0  0 0.0 0.0 0.0 1.0 1.0 0.0 0.0 \r\n";
  const std::string motion = " 1  12  1  0 1.0 1.0 -0.5 0.0 0.0 -0.5 5.0 \r\n";
  const struct {
    const char* name;
    std::string text;
    const std::string* row;
    const char* message;
  } cases[] = {
      {"lines.QBG", repeated(line, 15000) + end + end, &line,
       "lines.QBG was read only in part: 5000 entity rows were left out"},
      {"moves.QBG", line + end + repeated(motion, 12000) + end, &motion,
       "moves.QBG was read only in part: 2000 tool motion rows were left out"},
  };
  const auto count = [](const std::string& text, const std::string& row) {
    std::size_t n = 0;
    for (std::size_t at = text.find(row); at != std::string::npos; at = text.find(row, at + 1)) ++n;
    return n;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Folder() / c.name, c.text);
    int status = -1;
    const std::string out = Run(std::string("mode mill inch\nfile ") + c.name +
                                    "\nrun mnuopen\nfile kept.QBG\nrun mnusave\n",
                                status);
    EXPECT_EQ(status, 0) << Errors();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(ReadBytes(Folder() / c.name), c.text);
    // What was read went where the Save dialog was answered.
    EXPECT_EQ(count(ReadBytes(Folder() / "kept.QBG"), *c.row), 10000u);

    // The Save dialog answered with the file itself asks first; No keeps it.
    const std::string open = std::string("mode mill inch\nfile ") + c.name + "\nrun mnuopen\n";
    const std::string refused =
        Run(open + "file " + c.name + "\nanswer no\nrun mnusave\n", status);
    EXPECT_EQ(status, 0) << Errors();
    EXPECT_NE(refused.find("was read only in part: saving over it loses what was left out."),
              std::string::npos)
        << refused;
    EXPECT_EQ(ReadBytes(Folder() / c.name), c.text);
    Run(open + "file " + c.name + "\nanswer yes\nrun mnusave\n", status);
    EXPECT_EQ(status, 0) << Errors();
    EXPECT_EQ(count(ReadBytes(Folder() / c.name), *c.row), 10000u);
  }
}

// Generate NC-CODE asks (No the default) before posting a drawing whose
// file did not fit the tables: the program would stop where the read did.
TEST_F(GeomScriptTest, GeneratingADrawingReadOnlyInPartAsksFirst) {
  std::string text = " 2  11  0  0 0.0 0.0 0.0 1.0 1.0 0.0 0.0 \r\n";
  const std::string end = "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \r\n";
  text += end;
  for (int i = 0; i < 12001; ++i) text += " 1  12  1  0 1.0 1.0 -0.5 0.0 0.0 -0.5 5.0 \r\n";
  WriteBytes(Folder() / "moves.QBG", text + end);
  const std::string question =
      "MESSAGE: moves.QBG was read only in part: 2001 rows were left out, and the program would "
      "end where the part read ends.";
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    std::filesystem::remove(Folder() / "NCCODE.DAT");
    int status = -1;
    const std::string out = Run(std::string("mode mill inch\nfolder ") + Folder().string() +
                                    "\nfile moves.QBG\nrun mnuopen\nanswer " +
                                    (yes ? "yes" : "no") + "\nrun mnutpost\n",
                                status);
    EXPECT_EQ(status, 0) << Errors();
    EXPECT_NE(out.find(question), std::string::npos) << out;
    EXPECT_EQ(std::filesystem::exists(Folder() / "NCCODE.DAT"), yes);
  }
}

// Tool Path > Settings never takes a clearance plane that would send the
// rapids through the part: at or below the cutting depth it is refused, at
// or below the top (Z0) taken only when the user says so.
TEST_F(GeomScriptTest, AClearanceBelowTheCutIsRefusedAndOneBelowTheTopAsked) {
  const struct {
    const char* typed;
    const char* answer;
    const char* message;
    const char* kept;
  } cases[] = {
      {"-1", "", "MESSAGE: Error, -Z- Clearance Plane must be above the -Z- Cutting Depth\n",
       "ZClear=0.1\n"},
      {"-0.5", "", "MESSAGE: Error, -Z- Clearance Plane must be above the -Z- Cutting Depth\n",
       "ZClear=0.1\n"},
      {"-0.1", "answer no\n", "MESSAGE: The -Z- Clearance Plane -0.1 is not above the top",
       "ZClear=0.1\n"},
      {"0", "answer no\n", "MESSAGE: The -Z- Clearance Plane 0.0 is not above the top",
       "ZClear=0.1\n"},
      {"-0.1", "answer yes\n", "MESSAGE: The -Z- Clearance Plane -0.1 is not above the top",
       "ZClear=-0.1\n"},
      {"0.25", "", "", "ZClear=0.25\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + c.answer);
    int status = -1;
    // A refused value brings the dialog back; the script then cancels it.
    const std::string out = Run(std::string("mode mill inch\ndialog ok Tzclear=") + c.typed +
                                    "\n" + c.answer + "run mnutsettings\nstate\n",
                                status);
    EXPECT_EQ(status, 0) << Errors();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(out.find("MESSAGE:") == std::string::npos, *c.message == '\0') << out;
    EXPECT_NE(out.find(c.kept), std::string::npos) << out;
  }
}

// A new drawing's start block stands at the clearance plane, and follows it
// when Tool Path > Settings changes it; a file's own start block, or one the
// user placed, stays where it is.
TEST_F(GeomScriptTest, ANewDrawingsStartFollowsTheClearance) {
  WriteBytes(Folder() / "start.QBG",
             " 2  11  0  0 0.0 0.0 0.0 1.0 1.0 0.0 0.0 \r\n"
             "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \r\n"
             " 0  12  1  0 0.0 0.0 0.1 0.0 0.0 0.0 0.0 \r\n"
             "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \r\n");
  const struct {
    const char* before;
    const char* start;
    const char* toolZ;
  } cases[] = {
      {"", "M 1 0 12 0 0 0 0 1 0 0 0 0\n", "ToolZ=1\n"},
      {"file start.QBG\nrun mnuopen\n", "M 1 0 12 1 0 0 0 0.1 0 0 0 0\n", "ToolZ=0.1\n"},
      {"dialog ok Text1=0 Text2=0 Text3=0.1\nrun mnutstart\n", "M 1 0 12 1 0 0 0 0.1 0 0 0 0\n",
       "ToolZ=0.1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    int status = -1;
    const std::string out = Run(std::string("mode mill inch\n") + c.before +
                                    "dialog ok Tzclear=1.0 tzdepth=-0.25\nrun mnutsettings\ndump\nstate\n",
                                status);
    EXPECT_EQ(status, 0) << Errors();
    EXPECT_NE(out.find(c.start), std::string::npos) << out;
    EXPECT_NE(out.find(c.toolZ), std::string::npos) << out;
  }
}

// Tool Path > Start Position never takes a start the first rapid would run
// through the part from: at or below the cutting depth it is refused, at or
// below the top (Z0) taken only when the user says so.
TEST_F(GeomScriptTest, AStartBelowTheCutIsRefusedAndOneBelowTheTopAsked) {
  const struct {
    const char* typed;
    const char* answer;
    const char* message;
    const char* start;
  } cases[] = {
      {"-1", "", "MESSAGE: Error, the start position's Z must be above the -Z- Cutting Depth\n",
       "M 1 0 12 0 0 0 0 1 0 0 0 0\n"},
      {"-0.25", "", "MESSAGE: Error, the start position's Z must be above the -Z- Cutting Depth\n",
       "M 1 0 12 0 0 0 0 1 0 0 0 0\n"},
      {"-0.1", "answer no\n", "MESSAGE: The start position's Z -0.1 is not above the top",
       "M 1 0 12 0 0 0 0 1 0 0 0 0\n"},
      {"0", "answer yes\n", "MESSAGE: The start position's Z 0.0 is not above the top",
       "M 1 0 12 1 0 0 0 0 0 0 0 0\n"},
      {"0.5", "", "", "M 1 0 12 1 0 0 0 0.5 0 0 0 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + c.answer);
    int status = -1;
    // A refused start brings the dialog back; the script then cancels it.
    const std::string out =
        Run(std::string("mode mill inch\ndialog ok Tzclear=1.0 tzdepth=-0.25\nrun mnutsettings\n"
                        "dialog ok Text1=0 Text2=0 Text3=") +
                c.typed + "\n" + c.answer + "run mnutstart\ndump\n",
            status);
    EXPECT_EQ(status, 0) << Errors();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(out.find("MESSAGE:") == std::string::npos, *c.message == '\0') << out;
    EXPECT_NE(out.find(c.start), std::string::npos) << out;
  }
}

// Modify > Scale Entities refuses a factor too small to tell from zero:
// every entity would collapse onto the origin.
TEST_F(GeomScriptTest, AScaleFactorOfZeroIsRefused) {
  const std::string drawn = "mode mill inch\nentity 2 1 1 0 3 2 0 0\nentity 3 2 2 1 0 0 0 1.5\n";
  for (const char* factor : {"0", "1e-9", "-0.0009"}) {
    SCOPED_TRACE(factor);
    int status = -1;
    const std::string before = Run(drawn + "dump\n", status);
    const std::string out =
        Run(drawn + "dialog ok Text1=" + factor + " Babs\nrun mnuscale\ndump\n", status);
    EXPECT_EQ(status, 0) << Errors();
    EXPECT_EQ(out, "MESSAGE: Error, Scale Cannot be Zero\n" + before);
  }
  int status = -1;
  const std::string halved =
      Run(drawn + "dialog ok Text1=0.5 Babs\nrun mnuscale\ndump\n", status);
  EXPECT_EQ(halved.find("MESSAGE:"), std::string::npos) << halved;
  EXPECT_NE(halved.find(" 0.5 0.5 0 1.5 1 0 0 "), std::string::npos) << halved;
}

TEST_F(GeomScriptTest, BadCommandsStopWithStatusOne) {
  for (const char* script : {"frobnicate\n", "mode mill\n", "open\n", "answer maybe\n",
                             "picture 0 5\n", "click 1\n", "scroll x 5\n", "run mnufoo\n",
                             "drag 1 2 3\n", "key ab\n"}) {
    int status = 0;
    Run(script, status);
    EXPECT_EQ(status, 1) << script;
    EXPECT_NE(Errors().find("line 1"), std::string::npos) << script;
  }
}

// A question that no answer line answers ends the run with status 3 and its
// text on standard error; nothing is taken as "Yes".
TEST_F(GeomScriptTest, AnUnansweredQuestionEndsTheRunWithStatusThree) {
  const std::string changed = "entity 2 0 0 0 1 1 0 0\n";
  struct Case {
    const char* answer;
    int status;
  };
  for (const Case& c : {Case{"", 3}, Case{"answer no\n", 0}, Case{"answer cancel\n", 0}}) {
    SCOPED_TRACE(c.answer);
    int status = -1;
    const std::string out = Run(changed + c.answer + "run Menunew\nstate\n", status);
    EXPECT_EQ(status, c.status) << Errors();
    EXPECT_NE(out.find("MESSAGE: File Has Been Modified"), std::string::npos) << out;
    // The run goes on after an answered question only.
    EXPECT_EQ(out.find("FeedRate=") != std::string::npos, c.status == 0) << out;
    EXPECT_EQ(Errors().find("Do you want to save the Changes") != std::string::npos, c.status == 3);
  }
}

}  // namespace
}  // namespace qbx::geometry::testing
