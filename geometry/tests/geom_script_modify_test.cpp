// geom-script driving the Modify and Inquire commands: run NAME with queued
// clicks, message answers and dialog answers, and the results command.
#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {
namespace {

class GeomScriptModifyTest : public GeometryTest {
 protected:
  std::string Run(const std::string& script) {
    const auto file = Folder() / "script.txt";
    WriteBytes(file, script);
    const std::string command = "'" GEOM_SCRIPT "' '" + file.string() + "' 2>&1";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), got);
    EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 0) << out;
    return out;
  }
};

TEST_F(GeomScriptModifyTest, ColourTextEditEraseAndTheListing) {
  const std::string out = Run(
      "entity 1 1 1 0 0 0 0 0\n"
      "entity 2 0 0 0 2 0 0 0\n"
      "dialog ok Option3D1(2)\n"
      "click 1 0\n"
      "esc\n"
      "run mnumodcolor\n"
      "run mnuilistall\n"
      "results\n"
      "click 1 1\n"
      "esc\n"
      "run mnuerase\n"
      "state\n"
      "run mnudlgeom\n"
      "run mnudlgeom\n"
      "dump\n");
  EXPECT_NE(out.find("Point  X = 1.000000 Y = 1.000000\nLine   X = 0.000000 Y = 0.000000 XE= 2.000000 "
                     "YE= 0.000000\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Modified=-1\n"), std::string::npos);
  // Delete Last took back the line (added last); the second time says so.
  EXPECT_NE(out.find("MESSAGE: Last Geometry Already Deleted\n"), std::string::npos);
  EXPECT_EQ(out.find("E 1 "), std::string::npos) << out;
  EXPECT_EQ(out.find("E 2 "), std::string::npos) << out;
}

TEST_F(GeomScriptModifyTest, EditATextThroughTheTextRequest) {
  WriteBytes(Folder() / "text.QBG",
             " 4  9  0  0 1.0 1.0 0.25 0.0 0.0 0.0 0.0  \"Arial\" \"OLD\"\r\n"
             "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \r\n"
             "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \r\n");
  const std::string out = Run("open " + (Folder() / "text.QBG").string() +
                              "\n"
                              "click 1 1\n"
                              "dialog ok \"edittext=Hole 1\" Texthigh=0.5\n"
                              "esc\n"
                              "run mnuedcoords\n"
                              "dump\n");
  EXPECT_NE(out.find("E 1 4 9 0 0 1 1 0.5 0 0 0 0 \"Arial\" \"Hole 1\""), std::string::npos) << out;
}

// A script line is text in the locale's encoding (UTF-8): a text entity
// holds the characters typed, in the one byte a character of the geometry
// file, and one that the file cannot keep is refused as the window refuses it.
TEST_F(GeomScriptModifyTest, ATextIsTakenAsTyped) {
  const std::string out = Run(
      "click 1 1\n"
      "dialog ok \"edittext=Fr\xC3\xA4se \xC3\x98" "5\"\n"
      "run menuDrawtext\n"
      "click 2 2\n"
      "dialog ok \"edittext=5 \xE2\x82\xAC\"\n"
      "run menuDrawtext\n"
      "key \xC3\xA4\n"
      "dump\n");
  EXPECT_NE(out.find("\"Arial\" \"Fr\xE4se \xD8" "5\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("MESSAGE: The character \"\xE2\x82\xAC\" cannot be kept in a geometry file\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("E 2 "), std::string::npos) << out;  // the refused text made no entity
}

}  // namespace
}  // namespace qbx::geometry::testing
