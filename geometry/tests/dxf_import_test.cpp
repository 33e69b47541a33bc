// File > Import DXF: the settings dialog, the library's statuses, the work
// file, and the name an imported drawing is saved under.
#include <gtest/gtest.h>

#include "geometry/core/dxf_import.h"
#include "geometry/core/work_files.h"
#include "geometry/tests/document_test_support.h"

namespace qbx::geometry::testing {
namespace {

using Kind = ScriptedWindow::Kind;
using AskKind = shell::ScriptedAnswers::Kind;

// Runs the import command "inpdxf" from end to end on small DXF texts built here and written to a
// temporary folder. A test queues the file name and the settings dialog's answer, runs the
// command, and then checks the messages, the number of used entities, the Modified flag, the
// caption and the recorded window calls. The converted drawing passes through the work file
// DXFTMP.QBG in the program folder, which stays there after an import, so several tests make sure
// that an old copy is not loaded by mistake.
std::string LinesDxf(int count) {
  std::string s = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < count; ++i) {
    // Line i runs from (i, 0) to (i, 4), so the lines all differ and none has zero length. The
    // count passed in is therefore the number of entities to expect.
    s += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n11\n" + std::to_string(i) +
         "\n21\n4\n";
  }
  return s + "0\nENDSEC\n0\nEOF\n";
}

// Gives each test fresh import settings and a plate.dxf of three lines. Tests that need other
// contents overwrite dxf_ before importing.
class DxfImportTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The settings model outlives a single use of the dialog. Without this reset a tolerance typed
    // in one test would be the starting value in the next.
    DxfInfoModel() = NewDxfInfoModel();
    dxf_ = (Folder() / "plate.dxf").string();
    WriteBytes(dxf_, LinesDxf(3));
  }
  // Import of path with the settings answered by answer.
  void Import(const std::string& path, ScriptedWindow::DialogAnswer answer = {true, {}}) {
    // Both answers must be waiting before Run, because the command asks for them while it runs.
    // The default answer is OK with no setting changed.
    prompter_.QueueFile(path);
    window_.QueueDialog(std::move(answer));
    Run("inpdxf");
  }
  std::string dxf_;
};

TEST_F(DxfImportTest, ImportLoadsTheDrawingUnderTheDxfCaptionAndMarksItChanged) {
  // A reset tool path has its start block in slot 1, so this motion takes slot 2. That slot must
  // be free again after the import.
  AddMotion(D(), window_, MakeMotion(1, 5, 5, -1));
  D().State.ToolDiameter = 3;
  // Cleared so that the true value checked at the end can only come from the import.
  D().State.Modified = false;
  Import(dxf_);
  const auto opens = prompter_.CallsOf(AskKind::OpenFile);
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].text, kDxfImportPrompt);
  EXPECT_EQ(opens[0].filters.at(0), "DXF Files (*.DXF *.dxf)");
  EXPECT_EQ(window_.DialogsShown().at(0).name, "DXFinfo");
  EXPECT_EQ(UsedEntities(), 3);
  EXPECT_EQ(std::as_const(D().ToolMotions)[2].Kind, motion_kind::kFree);  // the tool path was reset
  // The diameter of 3 set above is gone too: the import resets the tool settings along with the
  // tool path.
  EXPECT_FLOAT_EQ(D().State.ToolDiameter, 0.5f);
  EXPECT_EQ(window_.Caption(), "QUILLBEX 2018 GEOMETRY [" + dxf_ + "]");
  EXPECT_TRUE(D().State.Modified);
  EXPECT_EQ(window_.CallsOf(Kind::Fit).size(), 1u);
  // The work file is left in the program folder after a successful import.
  EXPECT_TRUE(std::filesystem::exists(program_ / "DXFTMP.QBG"));
  EXPECT_TRUE(prompter_.Messages().empty());
}

// Save after an import asks for the name, preset to the DXF's with ".QBG":
// the DXF itself is never written over.
TEST_F(DxfImportTest, SavingAnImportAsksForTheNameAndLeavesTheDxfAlone) {
  const std::string before = ReadBytes(dxf_);
  Import(dxf_);
  // Both commands must end in the same Save As dialog: mnusave directly, Menunew by way of its
  // offer to save, which is answered with Yes.
  for (const char* command : {"mnusave", "Menunew"}) {
    SCOPED_TRACE(command);
    window_.ClearCalls();
    prompter_.ClearCalls();
    prompter_.QueueFile(std::nullopt);                  // the Save As dialog is cancelled
    prompter_.QueueMessage(shell::MessageAnswer::Yes);  // the save offer of New
    Run(command);
    const auto saves = prompter_.CallsOf(AskKind::SaveFile);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].startPath, (Folder() / "plate.QBG").string());
    // Cancelling Save As must leave the drawing marked as changed. For New this also means that
    // the imported drawing has not been dropped.
    EXPECT_TRUE(D().State.Modified);
  }
  // This time the offered name is accepted. The save clears Modified, leaves the DXF's bytes alone
  // and puts the .QBG name first in the recent menu.
  prompter_.QueueFile((Folder() / "plate.QBG").string());
  Run("mnusave");
  EXPECT_FALSE(D().State.Modified);
  EXPECT_EQ(ReadBytes(dxf_), before);
  EXPECT_EQ(GeomRecentMenu().captions[0], (Folder() / "plate.QBG").string());
  // Confirmed now: the next Save writes without asking.
  window_.ClearCalls();
  // Drops the Save As calls recorded above, so that an empty list below speaks for the last Save
  // alone.
  prompter_.ClearCalls();
  Run("mnusave");
  EXPECT_TRUE(prompter_.CallsOf(AskKind::SaveFile).empty());
}

// A failed conversion leaves the drawing as it was and loads nothing stale.
TEST_F(DxfImportTest, AFailedConversionLeavesTheDrawingUntouched) {
  Import(dxf_);  // leaves a DXFTMP.QBG of three lines behind
  D().State.Modified = false;
  // Changes the drawing so that it no longer matches the three lines in the old work file. If that
  // file were loaded after the failure, the entity count would show it.
  Edit();
  // Cleared again after the edit, so that a true value at the end could only come from the failed
  // import.
  D().State.Modified = false;
  const int before = UsedEntities();
  const std::string caption = window_.Caption();
  window_.ClearCalls();
  prompter_.ClearCalls();
  const std::string missing = (Folder() / "missing.dxf").string();
  Import(missing);
  EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{"Can't Open File " + missing});
  EXPECT_EQ(UsedEntities(), before);
  // The old work file must be gone even though the conversion failed. Were it still there, its
  // three lines could be taken for the result.
  EXPECT_FALSE(std::filesystem::exists(program_ / "DXFTMP.QBG"));
  EXPECT_EQ(window_.Caption(), caption);
  EXPECT_FALSE(D().State.Modified);
}

TEST_F(DxfImportTest, SettingsKeepTheirValuesAndRefuseANonPositiveTolerance) {
  // The first OK is refused and the dialog stays open for the second answer.
  prompter_.QueueFile(dxf_);
  // Two answers for one showing of the dialog: a tolerance of 0 is refused with a message, then
  // 0.01 is accepted. That is why only one dialog is counted below, with one message.
  window_.QueueDialog({true, {{"CTOL_TEXT", "0"}}});
  // A setting without a value acts on the control itself; here it ticks Barcfit, as the second
  // showing confirms.
  window_.QueueDialog({true, {{"CTOL_TEXT", "0.01"}, {"Barcfit", std::nullopt}}});
  Run("inpdxf");
  EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{kToleranceNotPositive});
  EXPECT_EQ(UsedEntities(), 3);
  EXPECT_EQ(window_.DialogsShown().size(), 1u);
  // Shown again with the last values.
  D().State.Modified = false;
  prompter_.QueueFile(dxf_);
  // Cancelled, since this run is only there to record what the dialog holds when it opens.
  window_.QueueDialog({false, {}});
  Run("inpdxf");
  const DialogModel& shown = window_.DialogsShown().back();
  EXPECT_EQ(shown.At("CTOL_TEXT").text, "0.01");
  EXPECT_TRUE(shown.At("Barcfit").checked);
  // Each recorded dialog is a copy of its state when shown, so the first one still has the initial
  // 0.005 although the model has changed since.
  EXPECT_EQ(window_.DialogsShown().at(0).At("CTOL_TEXT").text, "0.005");
}

TEST_F(DxfImportTest, CancelInTheFileDialogOrTheSettingsChangesNothing) {
  Edit();
  D().State.Modified = false;
  // A cancel here must end the command before the settings dialog appears, as the empty list below
  // shows.
  prompter_.QueueFile(std::nullopt);
  Run("inpdxf");
  EXPECT_TRUE(window_.DialogsShown().empty());
  Import(dxf_, {false, {}});
  // The one entity is the one Edit made. An import that went ahead would have left the three lines
  // of plate.dxf instead.
  EXPECT_EQ(UsedEntities(), 1);
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
}

std::string BlocksDxf(int blocks) {
  std::string s = "0\nSECTION\n2\nBLOCKS\n";
  for (int b = 0; b < blocks; ++b) {
    // Block Bn holds one line from (0, 0) to (1, 0) and is inserted once at (n, 0). The number of
    // lines loaded thus tells how many blocks were converted.
    s += "0\nBLOCK\n2\nB" + std::to_string(b) + "\n10\n0\n20\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n";
  }
  s += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int b = 0; b < blocks; ++b) {
    s += "0\nINSERT\n8\n0\n2\nB" + std::to_string(b) + "\n10\n" + std::to_string(b) + "\n20\n0\n";
  }
  return s + "0\nENDSEC\n0\nEOF\n";
}

// Blocks nested three deep: 200 x 200 x 100 lines.
std::string ExpandingDxf() {
  std::string s = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n10\n0\n20\n0\n";
  // Block A has 200 lines. B inserts A 200 times, which makes 40,000, and C inserts B 100 times,
  // which makes 4,000,000. The text stays short, so the size only shows when the blocks are
  // expanded.
  for (int i = 0; i < 200; ++i) s += "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
  s += "0\nENDBLK\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n";
  for (int i = 0; i < 200; ++i) s += "0\nINSERT\n8\n0\n2\nA\n10\n0\n20\n0\n";
  s += "0\nENDBLK\n0\nBLOCK\n2\nC\n10\n0\n20\n0\n";
  for (int i = 0; i < 100; ++i) s += "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n";
  s += "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nC\n10\n0\n20\n0\n";
  return s + "0\nENDSEC\n0\nEOF\n";
}

// The library's statuses: the work file not written and a drawing that
// expands too far leave the drawing untouched; too many blocks loads what
// was converted and says so.
TEST_F(DxfImportTest, LibraryStatusesAreReported) {
  // blockWorkFile makes the work file impossible to create. loads tells whether the converted
  // drawing replaces the old one or the old one must stay.
  struct Case {
    const char* what;
    std::string dxf;
    bool blockWorkFile;
    std::string message;
    bool loads;
  };
  const std::vector<Case> cases = {
      {"work file not written", LinesDxf(2), true, "Can't create " + (program_ / "DXFTMP.QBG").string(), false},
      {"expands too far", ExpandingDxf(), false, kDxfTooLarge, false},
      {"more than 50 blocks", BlocksDxf(53), false, kTooManyBlocks, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAll(D());
    // Leaves exactly one entity in the drawing, so an untouched drawing counts 1 and the partly
    // converted one 50.
    Edit();
    D().State.Modified = false;
    window_.ClearCalls();
    prompter_.ClearCalls();
    // The round before may have left a folder with contents here, which a plain remove would
    // refuse to delete.
    std::filesystem::remove_all(program_ / "DXFTMP.QBG");
    if (c.blockWorkFile) {
      // A folder in the work file's place, which cannot be removed or written.
      std::filesystem::create_directories(program_ / "DXFTMP.QBG" / "inside");
    }
    WriteBytes(dxf_, c.dxf);
    Import(dxf_);
    EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{c.message});
    if (c.loads) {
      // Of the 53 blocks with one line each, 50 are converted; the other three are dropped and the
      // message says so.
      EXPECT_EQ(UsedEntities(), 50);
      EXPECT_TRUE(D().State.Modified);
    } else {
      EXPECT_EQ(UsedEntities(), 1);
      EXPECT_FALSE(D().State.Modified);
    }
  }
  std::filesystem::remove_all(program_ / "DXFTMP.QBG");
}

TEST_F(DxfImportTest, MoreThanTheTableHoldsLoadsTheFirstTenThousandWithOneMessage) {
  // Five lines more than there are slots, which gives the "5 entity rows were left out" in the
  // message.
  WriteBytes(dxf_, LinesDxf(kTableSlots + 5));
  Import(dxf_);
  EXPECT_EQ(UsedEntities(), kTableSlots);
  const std::vector<std::string> messages = prompter_.Messages();
  ASSERT_EQ(messages.size(), 1u);
  // Finding the text at position 0 with rfind(..., 0) means that the message begins with it.
  EXPECT_EQ(messages[0].rfind("Too Many Entities, No more may be defined\r\n", 0), 0u);
  EXPECT_NE(messages[0].find("read only in part: 5 entity rows were left out"), std::string::npos);
  // The name stays unconfirmed, so a later Save asks for one instead of writing the shortened
  // drawing unasked.
  EXPECT_FALSE(D().State.FileNameConfirmed);
}

}  // namespace
}  // namespace qbx::geometry::testing

namespace qbx::geometry::testing {
namespace {

// Files the library refuses, and DXFs without one point, line or arc: one
// message each, and the drawing, its tool path, view, caption and name stay
// exactly as they were.
TEST_F(DxfImportTest, RefusedOrEmptyFilesKeepTheDrawing) {
  const std::string saved = (Folder() / "plate.QBG").string();
  Edit();
  AddMotion(D(), window_, MakeMotion(1, 5, 5, -1));
  D().State.CurrentFileName = saved;
  // A window limit set to a recognisable value. If a refused import reset or refitted the view,
  // the 7 would be lost.
  window_.View().ViewWindow.XMax = 7;
  D().State.Modified = false;
  window_.SetCaption("QUILLBEX 2018 - MINI CAM [" + saved + "]");
  // Turns the used rows of both tables into strings so that they can be compared in one step.
  // Slots count from 1. A row shows its kind and first value only, so a change in another field
  // would not be noticed.
  const auto tables = [this] {
    std::vector<std::string> rows;
    for (int slot = 1; slot <= kTableSlots; ++slot) {
      const auto& e = std::as_const(D().Entities)[slot];
      const auto& m = std::as_const(D().ToolMotions)[slot];
      if (e.Used()) rows.push_back("E " + std::to_string(e.Kind) + " " + std::to_string(e.X1));
      if (m.Used()) rows.push_back("M " + std::to_string(m.Kind) + " " + std::to_string(m.P1));
    }
    return rows;
  };
  const std::vector<std::string> before = tables();
  // The length of 16 is needed because the bytes contain zeros: built from the pointer alone, the
  // string would end at the first of them.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  // 4e39 is a valid number but lies above the largest float, about 3.4e38. It is the 14th line of
  // the text, which is the line the message must name.
  const std::string big39 =
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1.5\n20\n2.5\n11\n4e39\n21\n2.5\n0\nENDSEC\n0\nEOF\n";
  // Valid DXF with an entity of a kind the import does not take, so it ends like the file with no
  // entities at all.
  const std::string textOnly =
      "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n1\n20\n1\n40\n0.2\n1\nHOLE\n0\nENDSEC\n0\nEOF\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;  // after the path
  } cases[] = {
      {"fake.dxf", png, "\r\nLine 1: \"\\x89PNG\" where a group code was due"},
      {"big39.dxf", big39, "\r\nLine 14: \"4e39\" is not a number a drawing can hold"},
      {"text.dxf", textOnly, ": nothing was imported"},
      {"empty.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", ": nothing was imported"},
  };
  // The drawing is set up once, before the loop. Each round compares with the same copy, so damage
  // done by one case also fails the later ones.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (Folder() / c.name).string();
    WriteBytes(path, c.bytes);
    window_.ClearCalls();
    prompter_.ClearCalls();
    Import(path);
    // An ending that starts with a colon marks a file that was read but held nothing usable; the
    // others were refused. For text.dxf the whole message is "No points, lines, arcs or circles
    // were found in ", the path, then ": nothing was imported".
    const std::string lead = c.message.starts_with(":")
                                 ? "No points, lines, arcs or circles were found in "
                                 : "Can't import ";
    EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{lead + path + c.message});
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(window_.View().ViewWindow.XMax, 7);
    EXPECT_EQ(D().State.CurrentFileName, saved);
    EXPECT_FALSE(D().State.Modified);
    EXPECT_EQ(window_.Caption(), "QUILLBEX 2018 - MINI CAM [" + saved + "]");
    EXPECT_TRUE(window_.CallsOf(Kind::Fit).empty());
  }
}

// The file dialog starts in the drawing's folder with no name: the drawing
// itself is never offered as the DXF.
TEST_F(DxfImportTest, TheFileDialogStartsInTheDrawingsFolder) {
  std::filesystem::create_directories(Folder() / "jobs");
  D().State.CurrentFileName = (Folder() / "jobs" / "plate.QBG").string();
  prompter_.QueueFile(std::nullopt);
  Run("inpdxf");
  // A name without a folder, so the dialog has to fall back on the current folder.
  D().State.CurrentFileName = "UNTITLED.QBG";
  prompter_.QueueFile(std::nullopt);
  Run("inpdxf");
  const auto opens = prompter_.CallsOf(AskKind::OpenFile);
  ASSERT_EQ(opens.size(), 2u);
  // Joining an empty name adds only the trailing separator: the start path is the folder itself,
  // with no file name filled in.
  EXPECT_EQ(opens[0].startPath, (Folder() / "jobs" / "").string());
  EXPECT_EQ(opens[1].startPath, (std::filesystem::current_path() / "").string());
  for (const auto& open : opens) {
    EXPECT_TRUE(std::filesystem::is_directory(open.startPath));
    EXPECT_EQ(open.filters.at(0), "DXF Files (*.DXF *.dxf)");
  }
}

// An import that stands says in one message what it left out; the lines are
// imported all the same. With more than 50 blocks both go in that message.
TEST_F(DxfImportTest, EntitiesLeftOutAreNamedInOneMessage) {
  const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n4\n21\n3\n";
  const std::string spline =
      "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n8\n73\n4\n40\n0\n40\n1\n10\n0\n20\n0\n10\n1\n20\n1\n";
  const std::string ellipse = "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0.5\n";
  std::string blocks = BlocksDxf(53);
  // "0\nENDSEC\n0\nEOF" occurs only at the end of the text, as the BLOCKS section's ENDSEC is
  // followed by another SECTION. The spline therefore becomes the last record in ENTITIES.
  blocks.insert(blocks.find("0\nENDSEC\n0\nEOF"), spline);
  // message is the complete text expected and entities the number loaded. In the second case the
  // line from (1, 1) to (1, 1) counts in neither: it is not loaded, and the message does not name
  // it.
  struct Case {
    const char* what;
    std::string dxf;
    std::string message;
    int entities;
  } cases[] = {
      {"a line and two splines", "0\nSECTION\n2\nENTITIES\n" + line + spline + spline +
                                     "0\nENDSEC\n0\nEOF\n",
       "2 SPLINE entities were not imported", 1},
      {"a spline, ellipses and a zero-length line",
       "0\nSECTION\n2\nENTITIES\n" + spline + line + ellipse + ellipse +
           "0\nLINE\n8\n0\n10\n1\n20\n1\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n",
       "1 SPLINE and 2 ELLIPSE entities were not imported", 1},
      {"more than 50 blocks and a spline", blocks,
       std::string(kTooManyBlocks) + "\r\n1 SPLINE entity was not imported", 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAll(D());
    D().State.Modified = false;
    prompter_.ClearCalls();
    WriteBytes(dxf_, c.dxf);
    Import(dxf_);
    EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(UsedEntities(), c.entities);
    EXPECT_TRUE(D().State.Modified);
  }
  EXPECT_EQ(std::as_const(D().Entities)[1].Kind, entity_kind::kLine);
}

// Kinds keep the order they are given in, with commas between them and "and" before the last. One
// entity in total takes "entity was", more take "entities were", and an empty list gives an empty
// message.
TEST(SkippedEntitiesMessageTest, NamesEachKindWithItsCount) {
  using S = shell::lib::DxfSkipped;
  const std::pair<std::vector<S>, std::string> cases[] = {
      {{}, ""},
      {{{"SPLINE", 1}}, "1 SPLINE entity was not imported"},
      {{{"SPLINE", 2}, {"ELLIPSE", 5}}, "2 SPLINE and 5 ELLIPSE entities were not imported"},
      {{{"TEXT", 3}, {"HATCH", 1}, {"SPLINE", 2}},
       "3 TEXT, 1 HATCH and 2 SPLINE entities were not imported"},
  };
  for (const auto& [skipped, message] : cases) EXPECT_EQ(SkippedEntitiesMessage(skipped), message);
}

}  // namespace
}  // namespace qbx::geometry::testing
