// geom-script: commands, messages on standard output, errors with status 1.
#include <array>
#include <cstdio>
#include <memory>
#include <sys/wait.h>

#include "test_support.h"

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

TEST_F(GeomScriptTest, BadCommandsStopWithStatusOne) {
  for (const char* script : {"frobnicate\n", "mode mill\n", "open\n", "answer maybe\n"}) {
    int status = 0;
    Run(script, status);
    EXPECT_EQ(status, 1) << script;
    EXPECT_NE(Errors().find("line 1"), std::string::npos) << script;
  }
}

}  // namespace
}  // namespace qbx::geometry::testing
