// The drawing as a document: caption, Open, Save, Save As, New, Exit, the
// recent drawings and the one offer to save.
#include <gtest/gtest.h>

#include "geometry/core/document_commands.h"
#include "geometry/core/machine_mode.h"
#include "geometry/core/tables.h"
#include "geometry/tests/document_test_support.h"
#include "platform/profile/profile.h"

namespace qbx::geometry::testing {
namespace {

using Kind = ScriptedWindow::Kind;
using AskKind = shell::ScriptedAnswers::Kind;

TEST_F(DocumentTest, OpenReadsFitsNamesAndListsTheFile) {
  const std::string path = SavedDrawing("part.QBG");
  Edit();
  prompter_.QueueMessage(shell::MessageAnswer::No);  // the changed drawing is given up
  prompter_.QueueFile(path);
  Run("mnuopen");

  const auto opens = prompter_.CallsOf(AskKind::OpenFile);
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].text, kOpenGeometryPrompt);
  EXPECT_EQ(opens[0].filters.at(0), "Geometry Files (*.QBG *.qbg)");
  EXPECT_EQ(opens[0].startPath, kUntitledFileName);
  EXPECT_EQ(UsedEntities(), 1);
  EXPECT_EQ(D().State.CurrentFileName, path);
  EXPECT_EQ(window_.Caption(), "QUILLBEX 2018 - MINI CAM [" + path + "]");
  EXPECT_FALSE(D().State.Modified);
  EXPECT_EQ(window_.CallsOf(Kind::Fit).size(), 1u);
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
  EXPECT_EQ(GeomRecentMenu().captions[0], path);
  EXPECT_EQ(profile::GetString("Recent Geom Files", "RecentFile1", "", "QBX2018.INI"), path);
}

TEST_F(DocumentTest, OpenOfAMissingFileStillTakesItsName) {
  const std::string path = (Folder() / "gone.QBG").string();
  Edit();
  D().State.Modified = false;
  prompter_.QueueFile(path);
  Run("mnuopen");
  EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{"Can't Open File " + path});
  EXPECT_EQ(UsedEntities(), 0);
  EXPECT_EQ(D().State.CurrentFileName, path);
  EXPECT_FALSE(D().State.Modified);
  EXPECT_EQ(GeomRecentMenu().captions[0], path);
}

TEST_F(DocumentTest, TheSaveOfferAsksOnceWithNoAsDefault) {
  Edit();
  prompter_.QueueMessage(shell::MessageAnswer::Cancel);
  EXPECT_EQ(AskSaveChanges(D(), window_, 0), 0);
  const auto asked = prompter_.CallsOf(AskKind::Message);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "File Has Been Modified\nDo you want to save the Changes");
  EXPECT_EQ(asked[0].buttons, shell::MessageButtons::YesNoCancel);
  EXPECT_EQ(asked[0].icon, shell::MessageIcon::Question);
  EXPECT_TRUE(D().State.Modified);

  prompter_.QueueMessage(shell::MessageAnswer::No);
  EXPECT_EQ(AskSaveChanges(D(), window_, 0), -1);
  EXPECT_FALSE(D().State.Modified);  // "No" gives the changes up
  EXPECT_TRUE(prompter_.CallsOf(AskKind::SaveFile).empty());
}

// A save that did not happen never counts as one: the name, the caption and
// the modified flag stay, and the old file keeps its bytes.
TEST_F(DocumentTest, AFailedSaveIsNotASave) {
  const std::string path = SavedDrawing("kept.QBG");
  const std::string before = ReadBytes(path);
  prompter_.QueueFile(path);
  Run("mnuopen");
  Edit();
  window_.SetCaption("unchanged");
  // A folder where the file should go: the write cannot succeed.
  const std::string target = (Folder() / "taken.QBG").string();
  std::filesystem::create_directories(target);
  prompter_.QueueMessage(shell::MessageAnswer::Yes);
  prompter_.QueueFile(target);
  EXPECT_EQ(AskSaveChanges(D(), window_, 0), 0);
  EXPECT_EQ(prompter_.Messages().back(), "Can't create " + target + ": Is a directory");
  EXPECT_EQ(D().State.CurrentFileName, path);
  EXPECT_EQ(window_.Caption(), "unchanged");
  EXPECT_TRUE(D().State.Modified);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(window_.PromptText(), kIdlePrompt);
}

TEST_F(DocumentTest, AFailedSaveKeepsTheWindowAndTheDrawing) {
  Edit();
  const std::string path = (Folder() / "no-such-folder" / "part.QBG").string();
  prompter_.QueueMessage(shell::MessageAnswer::Yes);
  prompter_.QueueFile(path);
  Run("mnuexit");
  EXPECT_FALSE(window_.Closed());
  EXPECT_EQ(prompter_.Messages().back(), "Can't create " + path + ": No such file or directory");
  EXPECT_EQ(D().State.CurrentFileName, kUntitledFileName);
  EXPECT_TRUE(D().State.Modified);
  EXPECT_TRUE(GeomRecentMenu().captions[0] == std::nullopt);
}

TEST_F(DocumentTest, SaveWritesTheNamedFileOrAsksForAName) {
  struct Case {
    const char* name;
    bool asks;
  };
  for (const Case c : {Case{"UNTITLED.QBG", true}, Case{"untitled.qbg", false}, Case{"part", false}}) {
    SCOPED_TRACE(c.name);
    const std::string path = (Folder() / c.name).string();
    D().State.CurrentFileName = c.name == std::string("UNTITLED.QBG") ? c.name : path;
    Edit();
    window_.ClearCalls();
    prompter_.ClearCalls();
    prompter_.QueueFile(std::nullopt);  // the Save As dialog, if shown, is cancelled
    Run("mnusave");
    EXPECT_EQ(prompter_.CallsOf(AskKind::SaveFile).size(), c.asks ? 1u : 0u);
    EXPECT_EQ(D().State.Modified, c.asks);
    if (!c.asks) {
      const std::string written = c.name == std::string("part") ? path + ".QBG" : path;
      EXPECT_TRUE(std::filesystem::exists(written));
      EXPECT_EQ(D().State.CurrentFileName, written);
      EXPECT_EQ(GeomRecentMenu().captions[0], written);
    }
  }
}

TEST_F(DocumentTest, SaveAsReplacesAFileAndNamesTheDrawing) {
  const std::string path = SavedDrawing("other.QBG");
  Edit();
  Edit();
  prompter_.QueueFile(path);
  Run("mnusaveas");
  EXPECT_TRUE(prompter_.CallsOf(AskKind::Message).empty());  // no question before replacing
  const auto saves = prompter_.CallsOf(AskKind::SaveFile);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].text, kSaveGeometryPrompt);
  Drawing back;
  ClearAll(back);
  ReadGeometryFile(back, window_, path);
  int lines = 0;
  for (int slot = 1; slot <= kTableSlots; ++slot) lines += std::as_const(back.Entities)[slot].Used();
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(window_.Caption(), DocumentCaption(path));
  EXPECT_FALSE(D().State.Modified);
}

// Every command that gives the drawing up offers to save it first; Cancel
// leaves everything as it was.
TEST_F(DocumentTest, EveryWayOfDiscardingAsksAndCancelKeepsTheDrawing) {
  const std::string listed = SavedDrawing("listed.QBG");
  AddRecentGeomFile(listed);
  for (const char* command : {"Menunew", "mnuopen", "mnurecentfile1", "inpdxf", "mnuexit"}) {
    SCOPED_TRACE(command);
    Edit();
    const int before = UsedEntities();
    window_.ClearCalls();
    prompter_.ClearCalls();
    prompter_.QueueMessage(shell::MessageAnswer::Cancel);
    prompter_.QueueFile(listed);
    Run(command);
    ASSERT_EQ(prompter_.Messages().size(), 1u);
    EXPECT_EQ(prompter_.Messages()[0], kSaveChangesQuestion);
    EXPECT_EQ(UsedEntities(), before);
    EXPECT_TRUE(D().State.Modified);
    EXPECT_FALSE(window_.Closed());
    EXPECT_TRUE(prompter_.CallsOf(AskKind::OpenFile).empty());
    EXPECT_EQ(window_.PromptText(), kIdlePrompt);
  }
}

// No gives the changes up only to what replaces the drawing: an Open or an
// Import that ends with the drawing still there leaves it changed, and the
// next way out asks again. A drawing saved on Yes stays saved.
TEST_F(DocumentTest, AnOpenOrImportThatReplacesNothingKeepsTheChangedMark) {
  const std::string missing = (Folder() / "missing.dxf").string();
  const std::string saved = (Folder() / "kept.QBG").string();
  struct Case {
    const char* name;
    const char* command;
    shell::MessageAnswer answer;
    std::optional<std::string> file;  // the Open or DXF file dialog
    std::optional<bool> settingsOk;   // the DXF settings, when shown
    bool changed;                     // after the command
  } cases[] = {
      {"Open cancelled", "mnuopen", shell::MessageAnswer::No, std::nullopt, std::nullopt, true},
      {"Import cancelled", "inpdxf", shell::MessageAnswer::No, std::nullopt, std::nullopt, true},
      {"Import settings cancelled", "inpdxf", shell::MessageAnswer::No, missing, false, true},
      {"Import refused", "inpdxf", shell::MessageAnswer::No, missing, true, true},
      {"saved, then Open cancelled", "mnuopen", shell::MessageAnswer::Yes, std::nullopt, std::nullopt,
       false},
      {"saved, then Import refused", "inpdxf", shell::MessageAnswer::Yes, missing, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Edit();
    const int before = UsedEntities();
    window_.ClearCalls();
    prompter_.ClearCalls();
    prompter_.QueueMessage(c.answer);
    if (c.answer == shell::MessageAnswer::Yes) prompter_.QueueFile(saved);
    prompter_.QueueFile(c.file);
    if (c.settingsOk) window_.QueueDialog({*c.settingsOk, {}});
    Run(c.command);
    EXPECT_EQ(UsedEntities(), before);
    EXPECT_EQ(D().State.Modified, c.changed);
    EXPECT_EQ(window_.PromptText(), kIdlePrompt);

    prompter_.ClearCalls();
    if (c.changed) prompter_.QueueMessage(shell::MessageAnswer::Cancel);
    Run("Menunew");
    EXPECT_EQ(prompter_.Messages().size(), c.changed ? 1u : 0u);
    EXPECT_EQ(UsedEntities(), c.changed ? before : 0);
  }
}

TEST_F(DocumentTest, AnUnchangedDrawingIsGivenUpWithoutAQuestion) {
  const std::string path = SavedDrawing("plain.QBG");
  prompter_.QueueFile(path);
  Run("mnuopen");
  Run("Menunew");
  EXPECT_TRUE(prompter_.Messages().empty());
  EXPECT_EQ(UsedEntities(), 0);
  Run("mnuexit");
  EXPECT_TRUE(prompter_.Messages().empty());
  EXPECT_TRUE(window_.Closed());
}

// A new drawing never saves over the file opened before it.
TEST_F(DocumentTest, NewForgetsTheOldFileName) {
  const std::string path = SavedDrawing("first.QBG");
  const std::string before = ReadBytes(path);
  prompter_.QueueFile(path);
  Run("mnuopen");
  Run("Menunew");
  EXPECT_EQ(D().State.CurrentFileName, kUntitledFileName);
  EXPECT_EQ(window_.Caption(), "QUILLBEX 2018 - MINI CAM [UNTITLED.QBG]");
  Edit();
  window_.ClearCalls();
  prompter_.ClearCalls();
  prompter_.QueueFile(std::nullopt);
  Run("mnusave");
  EXPECT_EQ(prompter_.CallsOf(AskKind::SaveFile).size(), 1u);
  EXPECT_EQ(ReadBytes(path), before);
}

// The view is the window's, not the drawing's: a drawing started afresh must
// still take the zoom and rubber bands off and show the reset window.
TEST_F(DocumentTest, NewAndAnOpenThatFindsNoFileStartTheViewAfresh) {
  const std::string missing = (Folder() / "gone.QBG").string();
  struct Case {
    const char* command;
    std::optional<std::string> file;
  } cases[] = {{"Menunew", std::nullopt}, {"mnuopen", missing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    WindowView& view = window_.View();
    view.ViewWindow = WorldWindow{1, 0, 1, 0, 0, 0};
    view.PreviousWindow = view.ViewWindow;
    view.ZoomMode = view.RubberLine = view.RubberCircle = true;
    if (c.file) prompter_.QueueFile(*c.file);
    Run(c.command);
    EXPECT_FALSE(view.ZoomMode);
    EXPECT_FALSE(view.RubberLine);
    EXPECT_FALSE(view.RubberCircle);
    EXPECT_EQ(view.ViewWindow.XMin, -5.0f);
    EXPECT_EQ(view.ViewWindow.YMax, 5.0f);
    EXPECT_EQ(view.PreviousWindow.XMax, 5.0f);
  }
}

TEST_F(DocumentTest, ExitWithNoClosesAtOnceAndCancelInTheDialogKeepsTheWindow) {
  Edit();
  prompter_.QueueMessage(shell::MessageAnswer::Yes);
  prompter_.QueueFile(std::nullopt);
  Run("mnuexit");
  EXPECT_FALSE(window_.Closed());
  EXPECT_TRUE(D().State.Modified);

  window_.ClearCalls();
  prompter_.ClearCalls();
  prompter_.QueueMessage(shell::MessageAnswer::No);
  Run("mnuexit");
  EXPECT_TRUE(window_.Closed());
  EXPECT_EQ(prompter_.Messages().size(), 1u);
  EXPECT_FALSE(D().State.Modified);  // the close request finds nothing to ask
}

TEST_F(DocumentTest, RecentListKeepsFourNewestFirstAndListedFilesInPlace) {
  std::vector<std::string> paths;
  for (int i = 1; i <= 5; ++i) paths.push_back(SavedDrawing("d" + std::to_string(i) + ".QBG"));
  for (int i = 0; i < 5; ++i) {
    prompter_.QueueFile(paths[static_cast<std::size_t>(i)]);
    Run("mnuopen");
  }
  auto expectList = [&](std::vector<std::string> want) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(profile::GetString("Recent Geom Files", "RecentFile" + std::to_string(i + 1),
                                   "Not Used", "QBX2018.INI"),
                want[static_cast<std::size_t>(i)]);
      EXPECT_EQ(GeomRecentMenu().captions[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)]);
    }
  };
  expectList({paths[4], paths[3], paths[2], paths[1]});
  // Opened again through Open or through its entry: the order stays.
  prompter_.QueueFile(paths[2]);
  Run("mnuopen");
  Run("mnurecentfile4");
  EXPECT_EQ(D().State.CurrentFileName, paths[1]);
  expectList({paths[4], paths[3], paths[2], paths[1]});
}

TEST_F(DocumentTest, ARecentPathWithAnAmpersandOpensIntact) {
  std::filesystem::create_directories(Folder() / "R&D");
  const std::string path = SavedDrawing("R&D/part.QBG");
  AddRecentGeomFile(path);
  Run("mnurecentfile1");
  EXPECT_EQ(D().State.CurrentFileName, path);
  EXPECT_EQ(UsedEntities(), 1);
}

// A drawing's feed belongs to the machine its file was set up for, not to
// the machine that opened it: the switch question names that one, and a
// feed already of the new machine is not questioned at all.
TEST_F(DocumentTest, AFilesFeedIsTakenForTheMachineItWasSetFor) {
  const struct {
    bool openedInLathe;
    float feed;
    bool switchToLathe;  // always the other machine
    bool asked;
  } cases[] = {
      {true, 10, false, false},      // a mill file opened on the lathe, to the mill
      {false, 0.004f, true, false},  // a lathe file opened on the mill, to the lathe
      {false, 10, true, true},       // a mill file on the mill, to the lathe
      {true, 0.004f, false, true},   // a lathe file on the lathe, to the mill
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.openedInLathe) + " " + std::to_string(c.feed));
    Drawing saved;
    ResetForWindowLoad(saved);
    saved.State.FeedRate = c.feed;
    AddEntity(saved, window_, MakeEntity(2, 0, 0, 0, 3, 4));
    std::string path = (Folder() / "feed.QBG").string();
    ASSERT_TRUE(WriteGeometryFile(saved, window_, path));

    UseMachine(false, c.openedInLathe);
    ResetForWindowLoad(D());
    LoadDrawingFile(D(), window_, path);
    prompter_.ClearCalls();
    prompter_.QueueChoice(shell::MessageAnswer::No);
    SwitchMachineMode(D(), window_, c.openedInLathe, c.switchToLathe);
    const std::vector<std::string> asked = prompter_.Messages();
    EXPECT_EQ(!asked.empty(), c.asked);
    if (!asked.empty()) {
      EXPECT_EQ(asked.front(), ReplaceFeedQuestion(path, c.feed, c.switchToLathe));
    }
  }
}

TEST_F(DocumentTest, AppendsPastTheTablesEndSayOncePerCall) {
  for (int slot = 1; slot <= kTableSlots; ++slot) D().Entities[slot].Kind = 2;
  D().State.Modified = false;
  EXPECT_EQ(AddEntity(D(), window_, MakeEntity(2, 0, 0)), 0);
  EXPECT_EQ(AddEntity(D(), window_, MakeEntity(2, 0, 0)), 0);
  EXPECT_EQ(prompter_.Messages(), (std::vector<std::string>{kTooManyEntities, kTooManyEntities}));
  EXPECT_FALSE(D().State.Modified);
}

TEST_F(DocumentTest, AnArcMotionLeavesTheToolAtItsEndAngleAndZ) {
  // Centre (1, 2), radius 2, from 0 to 90 degrees, Z -0.25.
  AddMotion(D(), window_, MakeMotion(3, 1, 2, 2, 0, 1.57079633f, -0.25f));
  EXPECT_NEAR(D().State.ToolX, 1, 1e-5);
  EXPECT_NEAR(D().State.ToolY, 4, 1e-5);
  EXPECT_FLOAT_EQ(D().State.ToolZ, -0.25f);
}

}  // namespace
}  // namespace qbx::geometry::testing
