// The DXF bytes and the export command's flow.
#include "geometry/core/dxf_export.h"

#include <limits>

#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {
namespace {

// Drives the DXF export and compares whole outputs. The first two tests put entities straight into
// the drawing's slots and check the text that DxfText returns, byte for byte. The other two run
// ExportDxfCommand, with the file dialog's answer queued beforehand, and then look at the file on
// disk, the messages and the recorded window calls. The command asks for a name when it runs, so
// an answer has to be queued before each export.
class DxfExportTest : public GeometryTest {};

// Ends each entry with CR LF, the last one too, so results can be joined with + to make longer
// expected text. Lines({"  0", "EOF"}) gives "  0\r\nEOF\r\n".
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

TEST_F(DxfExportTest, AnEmptyDrawingIsEightLines) {
  // Tool motions never appear.
  EXPECT_EQ(DxfText(D().Entities),
            Lines({"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"}));
}

TEST_F(DxfExportTest, EveryKindInItsGroups) {
  D().Entities[1] = MakeEntity(entity_kind::kPoint, -0.5f, 12, 0, 0, 0, 0, 0, 0);
  // The text in slot 2 has no group in the expected output, and slot 3 is not filled. The entities
  // after them must still come out, in slot order.
  D().Entities[2] = MakeEntity(entity_kind::kText, 1, 1, 1);
  // The values test number formatting: -1234567.5 must come out in plain decimals, not with an
  // exponent, and the end X of 1e-9 must come out as "0.0".
  D().Entities[4] = MakeEntity(entity_kind::kLine, 0.125f, -1234567.5f, 0, 1e-9f, 2.5f, 0, 0, 15);
  // The layer number does not reach the output: group 8 is expected to be "QB" for this line as
  // for the other entities.
  D().Entities[4].Layer = 9;
  // A sweep from 0 to 6.2831855 radians is a full turn and becomes a CIRCLE without angle groups.
  // The next arc differs only in its end angle, 1.5707964, and becomes an ARC from 0.0 to 90.0
  // degrees.
  D().Entities[5] = MakeEntity(entity_kind::kArc, 1, 2, 3, 0, 0, 0, 6.2831855f, 11);
  D().Entities[6] = MakeEntity(entity_kind::kArc, 1, 2, 3, 0, 0, 0, 1.5707964f, 11);
  // This arc crosses zero: 6.1086526 radians is 350 degrees and 0.17453292 is 10. The start stays
  // larger than the end in groups 50 and 51; the angles are neither swapped nor raised by 360.
  D().Entities[7] = MakeEntity(entity_kind::kArc, 0, 0, 1, 0, 0, 6.1086526f, 0.17453292f, 11);
  const std::string head = Lines({"  0", "SECTION", "  2", "ENTITIES"});
  const std::string tail = Lines({"  0", "ENDSEC", "  0", "EOF"});
  EXPECT_EQ(DxfText(D().Entities),
            head +
                Lines({"  0", "POINT", "  8", "QB", " 62", " 0 ", " 10", "-0.5", " 20", "12.0",
                       " 30", "0.0"}) +
                Lines({"  0", "LINE", "  8", "QB", " 62", " 15 ", " 10", "0.125", " 20",
                       "-1234567.5", " 30", "0.0", " 11", "0.0", " 21", "2.5", " 31", "0.0"}) +
                Lines({"  0", "CIRCLE", "  8", "QB", " 62", " 11 ", " 10", "1.0", " 20", "2.0",
                       " 30", "0.0", " 40", "3.0"}) +
                Lines({"  0", "ARC", "  8", "QB", " 62", " 11 ", " 10", "1.0", " 20", "2.0",
                       " 30", "0.0", " 40", "3.0", " 50", "0.0", " 51", "90.0"}) +
                Lines({"  0", "ARC", "  8", "QB", " 62", " 11 ", " 10", "0.0", " 20", "0.0",
                       " 30", "0.0", " 40", "1.0", " 50", "350.0", " 51", "10.0"}) +
                tail);
}

TEST_F(DxfExportTest, TheCommandAsksForANameAndWritesThroughATemporaryFile) {
  D().Entities[1] = MakeEntity(entity_kind::kPoint, 1, 1);
  // The folder name has a dot but the file name has none. ".DXF" must still be added, so the
  // extension has to be looked for in the last path part only.
  const std::string bare = (Folder() / "a.b" / "PART").string();
  std::filesystem::create_directories(Folder() / "a.b");
  prompter_.QueueFile(bare);
  ExportDxfCommand(D(), window_);
  EXPECT_EQ(ReadBytes(bare + ".DXF"), DxfText(D().Entities));

  const auto saves = prompter_.CallsOf(shell::ScriptedAnswers::Kind::SaveFile);
  ASSERT_EQ(saves.size(), 1u);
  // An untitled drawing starts in the current folder.
  EXPECT_EQ(saves[0].startPath, (std::filesystem::current_path() / "QB4W.DXF").string());
  EXPECT_EQ(saves[0].filters, std::vector<std::string>{"Drawing Exchange (*.DXF *.dxf)"});
  const auto& calls = window_.Calls();
  // Stops the test here if there are too few calls, because the lines below index into the list
  // directly.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, ScriptedWindow::Kind::Prompt);
  EXPECT_EQ(calls[0].text, "Export Current Geometry as a DXF file");
  EXPECT_EQ(calls[1].pointer, Pointer::Busy);
  EXPECT_EQ(calls[2].pointer, Pointer::CrossHair);
  EXPECT_EQ(calls.back().text, kIdlePrompt);

  // A name with its own extension keeps it; a drawing with a file starts in
  // that file's folder.
  std::filesystem::create_directories(Folder() / "parts");
  D().State.CurrentFileName = (Folder() / "parts" / "BRACKET.QBG").string();
  // The extension .OUT is kept, so the path WriteDxf returns must equal the name that was typed.
  const std::string out = (Folder() / "PART.OUT").string();
  prompter_.QueueFile(out);
  EXPECT_EQ(WriteDxf(D(), window_), out);
  EXPECT_TRUE(std::filesystem::exists(out));
  // Index 1 is the second export: the prompter's calls were not cleared, and index 0 still holds
  // the first one.
  EXPECT_EQ(prompter_.CallsOf(shell::ScriptedAnswers::Kind::SaveFile).at(1).startPath,
            (Folder() / "parts" / "QB4W.DXF").string());
}

TEST_F(DxfExportTest, CancelAndFailuresWriteNothingAndKeepTheOldFile) {
  // No value stands for a cancelled file dialog. The command must then show no message and never
  // change the pointer, yet still bring back the idle prompt.
  prompter_.QueueFile(std::nullopt);
  ExportDxfCommand(D(), window_);
  EXPECT_TRUE(prompter_.Messages().empty());
  EXPECT_EQ(window_.CallsOf(ScriptedWindow::Kind::Pointer).size(), 0u);
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);

  // The folder "no" is never created, so opening the file for writing fails. The message gives the
  // full path.
  const std::string missing = (Folder() / "no" / "X.DXF").string();
  prompter_.QueueFile(missing);
  ExportDxfCommand(D(), window_);
  EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{"Can't open " + missing});

  const auto old = Folder() / "OLD.DXF";
  WriteBytes(old, "old");
  // A NaN coordinate in slot 3 has no DXF number. The export must name that entity in its one
  // message and leave the bytes of OLD.DXF as they were.
  D().Entities[3] = MakeEntity(entity_kind::kLine, 0, 0, 0, std::numeric_limits<float>::quiet_NaN(), 1);
  window_.ClearCalls();
  // Without this the "Can't open" message of the export before would be counted below as well.
  prompter_.ClearCalls();
  prompter_.QueueFile(old.string());
  ExportDxfCommand(D(), window_);
  ASSERT_EQ(prompter_.Messages().size(), 1u);
  EXPECT_NE(prompter_.Messages()[0].find("Entity 3"), std::string::npos);
  EXPECT_EQ(ReadBytes(old), "old");
}

}  // namespace
}  // namespace qbx::geometry::testing
