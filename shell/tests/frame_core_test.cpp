// The frame's and editor's rules that need no window: the slot table, NC
// program files, the recent-file list, the restored frame size, the Delete
// rule, the Time/Date text, the command table and registry, and where the
// companion programs are found.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <set>
#include <string>
#include <variant>

#include "shell/core/command_registry.h"
#include "shell/core/table_notices.h"
#include "shell/core/command_table.h"
#include "shell/core/companion_programs.h"
#include "shell/core/document_table.h"
#include "shell/core/editor_rules.h"
#include "shell/core/nc_program_file.h"
#include "shell/core/recent_files.h"
#include "platform/profile/profile.h"
#include "platform/testing/temp_folder.h"

namespace qbx::shell {
namespace {

namespace fs = std::filesystem;

using tests::TempFolder;

// Opened in binary so that CR and LF come back as stored. A file that can't be opened reads as an
// empty string, so a comparison with the expected bytes fails instead of throwing.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is closed on return, so a read right afterwards sees
// all the bytes.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// ---------------------------------------------------------------------------
// The slot table.

TEST(DocumentTable, NewWindowTakesTheLowestClosedSlotClean) {
  // Slots are numbered from 1, and Reset(1) leaves slot 1 open, so the first allocation gives 2.
  DocumentTable t;
  t.Reset(1);
  EXPECT_EQ(t.AllocateDocumentSlot(), 2);
  EXPECT_EQ(t.AllocateDocumentSlot(), 3);
  // Marked as changed before it is closed, so the reuse below has something to clear.
  t.State(2).Modified = -1;
  t.State(2).Closed = -1;
  EXPECT_EQ(t.AllocateDocumentSlot(), 2);
  EXPECT_EQ(t.State(2).Closed, 0);
  EXPECT_EQ(t.State(2).Modified, 0);  // a reused slot is not taken for changed
  // Still 3: slot 2 was taken again, not added.
  EXPECT_EQ(t.Count(), 3);
  EXPECT_EQ(t.AllocateDocumentSlot(), 4);  // none free: the table grows
}

TEST(DocumentTable, HasOpenDocumentsUntilEverySlotIsClosed) {
  DocumentTable t;
  t.Reset(2);
  EXPECT_EQ(t.HasOpenDocuments(), -1);
  t.State(1).Closed = -1;
  EXPECT_EQ(t.HasOpenDocuments(), -1);
  t.State(2).Closed = -1;
  EXPECT_EQ(t.HasOpenDocuments(), 0);
  // A table without slots counts as having nothing open.
  t.Reset(0);
  EXPECT_EQ(t.HasOpenDocuments(), 0);
}

// ---------------------------------------------------------------------------
// NC program files.

TEST(NcProgramFile, TapeExtensionOnlyWhenTheFileNameHasNoDot) {
  // Only the part after the last slash is looked at, and a dot anywhere in it counts, even as its
  // first or last character: "PART1." and ".profile" stay as they are.
  const struct {
    const char* path;
    const char* saved;
  } cases[] = {
      {"/nc/PART1", "/nc/PART1.TAP"},
      {"/nc.old/PART1", "/nc.old/PART1.TAP"},  // a dot in a folder does not count
      {"/nc.old/PART1.nc", "/nc.old/PART1.nc"},
      {"PART1", "PART1.TAP"},
      {"/nc/part1.tap", "/nc/part1.tap"},
      {"/nc/PART1.", "/nc/PART1."},
      {"/nc/.profile", "/nc/.profile"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithTapeExtension(c.path), c.saved) << c.path;
}

// Each LF becomes CR LF, and a final CR LF is added only where the text does not already end in a
// line break. "G0\n\n" therefore keeps its blank line and gains nothing, while empty text becomes
// one line break.
TEST(NcProgramFile, SavedBytesEndWithOneLineBreak) {
  const struct {
    const char* text;
    const char* bytes;
  } cases[] = {
      {"", "\r\n"},
      {"G0 X1", "G0 X1\r\n"},
      {"G0 X1\n", "G0 X1\r\n"},  // no second line break at each save
      {"G0\nX1", "G0\r\nX1\r\n"},
      {"G0\n\n", "G0\r\n\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(NcProgramBytes(c.text), c.bytes) << c.text;
}

TEST(NcProgramFile, ReadsEveryLineBreakAsLfAndMissingFilesAsNothing) {
  TempFolder dir;
  // After D comes a CR alone and then a CR LF: two breaks, not one and not three, hence the blank
  // line before E.
  WriteBytes(dir.Path() / "mixed.tap", "A\r\nB\nC\rD\r\r\nE");
  EXPECT_EQ(ReadNcProgram(dir.Path() / "mixed.tap"), "A\nB\nC\nD\n\nE");
  // The last row holds a NUL inside the text, and its length of 6 also takes in the literal's own
  // closing NUL. Both must survive, so neither the reader nor the comparison may stop at a NUL.
  const struct {
    std::string bytes;
    std::string text;
  } ends[] = {{"", ""}, {"\r", "\n"}, {"\r\r\n\r", "\n\n\n"}, {"A\r", "A\n"},
              {std::string("N1\0X\xB0", 6), std::string("N1\0X\xB0", 6)}};
  for (const auto& c : ends) {
    WriteBytes(dir.Path() / "ends.tap", c.bytes);
    EXPECT_EQ(ReadNcProgram(dir.Path() / "ends.tap"), c.text) << testing::PrintToString(c.bytes);
  }
  EXPECT_EQ(ReadNcProgram(dir.Path() / "missing.tap"), std::nullopt);
  // On Linux a folder can be opened like a file and fails only when it is read, so a check of the
  // open alone would not give nothing here.
  EXPECT_EQ(ReadNcProgram(dir.Path()), std::nullopt);  // a folder
}

TEST(NcProgramFile, EightBitFileWithCrLfRoundTripsByteForByte) {
  TempFolder dir;
  std::string bytes;
  // CR and LF are left out as single bytes because reading turns a lone one into a line break,
  // which would be saved as CR LF. They go in only as pairs, after each byte value divisible by
  // 16.
  for (int c = 1; c < 256; ++c) {
    if (c == '\r' || c == '\n') continue;
    bytes.push_back(static_cast<char>(c));
    if (c % 16 == 0) bytes += "\r\n";
  }
  // The file has to end in a line break to come back unchanged, since saving adds one where it is
  // missing.
  bytes += "\r\n";
  WriteBytes(dir.Path() / "in.tap", bytes);
  const auto text = ReadNcProgram(dir.Path() / "in.tap");
  ASSERT_TRUE(text.has_value());
  // An empty result means the file was written.
  ASSERT_EQ(WriteFileAtomically(dir.Path() / "out.tap", NcProgramBytes(*text)), std::nullopt);
  EXPECT_EQ(ReadBytes(dir.Path() / "out.tap"), bytes);
}

// ---------------------------------------------------------------------------
// The recent-file list.

class RecentFilesTest : public ::testing::Test {
 protected:
  // Points the profile at this test's own folder, so the settings of whoever runs the tests are
  // neither read nor changed. It must be set before the first profile call of a test.
  void SetUp() override { ::setenv("QBX_WINDOWS_DIR", dir_.Path().c_str(), 1); }
  void TearDown() override { ::unsetenv("QBX_WINDOWS_DIR"); }

  // Reads the stored value directly instead of through ReadRecentFiles, which would turn "Not
  // Used" into nothing. A key that is not there shows as "(none)".
  static std::string Slot(int i) {
    return profile::GetString("Recent Files", "RecentFile" + std::to_string(i), "(none)",
                              "QBX2018.INI");
  }
  void WriteIni(const std::string& text) { WriteBytes(dir_.Path() / "QBX2018.INI", text); }

  TempFolder dir_;
};

// Four slots, shifted from the bottom up: when /e.TAP comes in, /b.TAP moves from 3 to 4 over
// /a.TAP, which is lost.
TEST_F(RecentFilesTest, PushShiftsDownAndTheFifthDropsTheFourth) {
  for (const char* p : {"/a.TAP", "/b.TAP", "/c.TAP", "/d.TAP", "/e.TAP"}) PushRecentFile(p);
  EXPECT_EQ(Slot(1), "/e.TAP");
  EXPECT_EQ(Slot(2), "/d.TAP");
  EXPECT_EQ(Slot(3), "/c.TAP");
  EXPECT_EQ(Slot(4), "/b.TAP");
}

TEST_F(RecentFilesTest, EmptySlotsAreNotCopiedAndNotUsedCountsAsEmpty) {
  WriteIni("[Recent Files]\r\nRecentFile1=/a\r\nRecentFile2=Not Used\r\nRecentFile3=/c\r\n");
  PushRecentFile("/x");
  // 3 moves to 4; 2 is empty and not copied, so 3 keeps its value; 1 moves to 2.
  EXPECT_EQ(Slot(1), "/x");
  EXPECT_EQ(Slot(2), "/a");
  EXPECT_EQ(Slot(3), "/c");
  EXPECT_EQ(Slot(4), "/c");

  // Three forms of an empty slot: a key without a value, a value that begins with "Not Used" and
  // goes on, and a key that is absent (3). values counts from 0, so values[3] is RecentFile4.
  WriteIni("[Recent Files]\r\nRecentFile1=\r\nRecentFile2=Not Used here\r\nRecentFile4=/d\r\n");
  const auto values = ReadRecentFiles();
  EXPECT_FALSE(values[0]);
  EXPECT_FALSE(values[1]);
  EXPECT_FALSE(values[2]);
  EXPECT_EQ(values[3], "/d");
}

TEST(RecentMenu, LoadShowsFilledSlotsAndNeverHidesAgain) {
  RecentMenu menu;
  EXPECT_FALSE(menu.separatorVisible);
  menu.Load({std::nullopt, std::string("/b"), std::nullopt, std::nullopt});
  EXPECT_TRUE(menu.separatorVisible);
  EXPECT_FALSE(menu.captions[0]);
  EXPECT_EQ(menu.captions[1], "/b");
  menu.Load({std::string("/a"), std::nullopt, std::nullopt, std::nullopt});
  EXPECT_EQ(menu.captions[0], "/a");
  EXPECT_EQ(menu.captions[1], "/b");  // an empty value leaves the entry as it was
  EXPECT_TRUE(menu.IsRecentFile("/b"));
  EXPECT_FALSE(menu.IsRecentFile("/B"));  // letter case counts
  EXPECT_FALSE(menu.IsRecentFile("RecentFile3"));  // hidden entries hold no file
}

// ---------------------------------------------------------------------------
// Frame size, Delete, Time/Date.

TEST(EditorRules, RestoredFrameIsCentredAtNinetyFiveBySeventyFivePercent) {
  // Width 1024 * 0.95 = 972.8 and height 768 * 0.75 = 576. Half of what remains goes before the
  // frame: (1024 - 972.8) / 2 = 25.6 and (768 - 576) / 2 = 96. The left edge is compared with a
  // tolerance because 972.8 has no exact binary form.
  const ScreenRect r = RestoredFrameGeometry(1024, 768);
  EXPECT_DOUBLE_EQ(r.width, 972.8);
  EXPECT_DOUBLE_EQ(r.height, 576);
  EXPECT_NEAR(r.left, 25.6, 1e-9);
  EXPECT_DOUBLE_EQ(r.top, 96);
}

// The positions in "G0\r\nX1" are CR at 2, LF at 3 and a size of 6. A caret at 2 takes both bytes
// of the break, so no half of it is left behind. A selection is removed exactly as given.
TEST(EditorRules, DeleteRange) {
  const std::string text = "G0\r\nX1";
  const auto at = [&](std::size_t i) { return text[i]; };
  const struct {
    std::size_t start, length;
    std::optional<TextRange> removed;
  } cases[] = {
      {6, 0, std::nullopt},        // caret at the end: nothing
      {0, 0, TextRange{0, 1}},     // one character
      {2, 0, TextRange{2, 2}},     // CR LF goes as one
      {1, 3, TextRange{1, 3}},     // the selection
      {5, 0, TextRange{5, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeleteRange(text.size(), c.start, c.length, at), c.removed) << c.start;
  }
  const std::string lastCr = "A\r";
  EXPECT_EQ(DeleteRange(lastCr.size(), 1, 0, [&](std::size_t i) { return lastCr[i]; }),
            (TextRange{1, 1}));  // cut at the end of the text
}

TEST(EditorRules, DateTimeTextIsShortDateBlankLongTime) {
  EXPECT_EQ(DateTimeText({2026, 12, 12, 6, 45, 12}), "12/12/2026 6:45:12 AM");
  // Month, day and hour have no leading zero, minutes and seconds do: 18:05:03 becomes 6:05:03 PM.
  // Hour 0 is written as 12.
  EXPECT_EQ(DateTimeText({2026, 1, 2, 18, 5, 3}), "1/2/2026 6:05:03 PM");
  EXPECT_EQ(DateTimeText({2026, 1, 2, 0, 0, 0}), "1/2/2026 12:00:00 AM");  // midnight kept
}

// ---------------------------------------------------------------------------
// The command table.

const MenuItem* TopMenu(const char* name) {
  // The pointer handed back is used after this loop, so EditorMenuTree must return a reference to
  // a lasting tree, not a fresh copy.
  for (const MenuItem& m : EditorMenuTree()) {
    if (m.Name() == name) return &m;
  }
  return nullptr;
}

TEST(CommandTable, CalculatorMenusHoldTheirEntriesAndSubmenus) {
  const MenuItem* am = TopMenu("mnuquill");
  const MenuItem* nz = TopMenu("mnuqb2");
  ASSERT_TRUE(am && nz);
  // Only direct items count: a submenu is one item however many entries it holds.
  EXPECT_EQ(am->items.size(), 18u);
  EXPECT_EQ(nz->items.size(), 15u);
  int submenus = 0;
  for (const MenuItem& m : am->items) {
    if (!m.IsSubmenu()) continue;
    ++submenus;
    EXPECT_EQ(m.items.size(), m.Name() == "mnudrilling" ? 6u : 2u) << m.Name();
  }
  EXPECT_EQ(submenus, 2);
}

TEST(CommandTable, EveryHandlerNameIsUnique) {
  std::set<std::string> seen;
  // A std::function, because the lambda has to call itself by name to go down into submenus.
  // Separators and entries with an index of 0 or more are not held to the rule.
  std::function<void(const std::vector<MenuItem>&)> walk = [&](const auto& items) {
    for (const MenuItem& m : items) {
      if (m.IsSubmenu()) {
        walk(m.items);
      } else if (!m.IsSeparator() && m.index < 0) {
        EXPECT_TRUE(seen.insert(m.Handler()).second) << m.Handler();
      }
    }
  };
  walk(EditorMenuTree());
}

TEST(CommandTable, EveryToolbarButtonRunsAnExistingHandler) {
  // The counts also guard the loop below, which would pass without checking anything if a table
  // were empty.
  EXPECT_EQ(TopToolbarButtons().size(), 11u);
  EXPECT_EQ(LeftToolbarButtons().size(), 39u);
  for (const auto* table : {&TopToolbarButtons(), &LeftToolbarButtons()}) {
    for (const ToolbarButton& b : *table) {
      const auto* command = std::get_if<EditorCommand>(&b.command);
      if (command == nullptr) continue;  // the frame's own New and Open
      EXPECT_NE(FindEditorMenuItem(*command), nullptr) << b.key << " " << *command;
    }
  }
}

TEST(CommandTable, ToolbarKeysCompareExactly) {
  ASSERT_NE(FindToolbarButton(LeftToolbarButtons(), "G76"), nullptr);
  EXPECT_EQ(FindToolbarButton(LeftToolbarButtons(), "g76"), nullptr);
  EXPECT_EQ(FindToolbarButton(TopToolbarButtons(), "new"), nullptr);
  EXPECT_EQ(FindToolbarButton(TopToolbarButtons(), "New "), nullptr);
  EXPECT_EQ(FindToolbarButton(LeftToolbarButtons(), "drlrect")->tooltip,
            "Drilll a Rectangle of Holes");
}

TEST(CommandTable, CaptionsWithoutAccessKeys) {
  // "&&" stands for one "&", and a single "&" is dropped while the character after it stays. In
  // the last row nothing follows the "&", so the function must not look beyond the end.
  const struct {
    const char* caption;
    const char* shown;
  } cases[] = {
      {"&Angle Conversions", "Angle Conversions"},
      {"Speed && &Feed Calculator", "Speed & Feed Calculator"},
      {"B && W Only", "B & W Only"},
      {"Countersink Geometr&y", "Countersink Geometry"},
      {"Trailing &", "Trailing "},
  };
  for (const auto& c : cases) EXPECT_EQ(CaptionWithoutAccessKeys(c.caption), c.shown);
}

TEST(CommandRegistry, OpenersByCommandAndTheMessageWithoutOne) {
  // The registry is shared by the whole process, so openers left by another test are removed
  // first.
  ClearOpeners();
  EXPECT_EQ(FindOpener(EditorCommand::NcCodeSetup), nullptr);
  int runs = 0;
  RegisterOpener(EditorCommand::NcCodeSetup, [&] { ++runs; });
  ASSERT_NE(FindOpener(EditorCommand::NcCodeSetup), nullptr);
  (*FindOpener(EditorCommand::NcCodeSetup))();
  EXPECT_EQ(runs, 1);
  // Registering an empty function removes the opener. It has to go before the test returns, as it
  // holds a reference to the local runs.
  RegisterOpener(EditorCommand::NcCodeSetup, nullptr);
  EXPECT_EQ(FindOpener(EditorCommand::NcCodeSetup), nullptr);
  EXPECT_EQ(NotAvailableMessage("Speed && &Feed Calculator"),
            "Speed & Feed Calculator is not available yet");
}

TEST(CommandRegistry, ThePostWindowHasASlotOfItsOwnThatClearingEmpties) {
  ClearOpeners();
  EXPECT_FALSE(ShowPostWindow());
  int posts = 0;
  RegisterOpener(kPostWindowOpener, [&] { ++posts; });
  // The post window's opener is not listed among the commands, so code that walks
  // RegisteredCommands does not meet it.
  EXPECT_TRUE(RegisteredCommands().empty());
  EXPECT_TRUE(ShowPostWindow());
  EXPECT_EQ(posts, 1);
  ClearOpeners();
  EXPECT_FALSE(ShowPostWindow());
  EXPECT_EQ(posts, 1);
}

TEST(CommandRegistry, ExitHooksRunInOrderUntilOneCancels) {
  // With no hooks set, nothing can object to the exit.
  EXPECT_TRUE(ExitHooksAllowExit());
  std::string asked;
  bool organizerAllows = true;
  SetGeometryExitHook([&] { asked += "g"; return true; });
  SetExitHook("appointments", [&] { asked += "a"; return organizerAllows; });
  SetExitHook("addresses", [&] {
    asked += "p";
    // The hook removes itself while ExitHooksAllowExit is still going through the hooks, so that
    // walk must survive a change of the list and of the function it is running.
    SetExitHook("addresses", nullptr);  // the window closes and removes its hook
    return true;
  });
  EXPECT_TRUE(ExitHooksAllowExit());
  EXPECT_EQ(asked, "gap");
  organizerAllows = false;
  asked.clear();
  // Set again because the hook removed itself above; it now stands last, behind appointments,
  // which cancels.
  SetExitHook("addresses", [&] { asked += "p"; return true; });
  EXPECT_FALSE(ExitHooksAllowExit());
  EXPECT_EQ(asked, "ga");  // a cancel stops the exit before later hooks
  // Had the new hook gone to the end instead, appointments would be asked first and cancel, and
  // asked would read "a".
  SetGeometryExitHook([&] { asked += "G"; return false; });  // replaced in its place
  asked.clear();
  EXPECT_FALSE(ExitHooksAllowExit());
  EXPECT_EQ(asked, "G");
  // These hooks refer to locals of this test and must be gone before it returns. An empty function
  // takes a hook out, and the check below shows that none is left to cancel.
  SetGeometryExitHook(nullptr);
  SetExitHook("appointments", nullptr);
  SetExitHook("addresses", nullptr);
  EXPECT_TRUE(ExitHooksAllowExit());
  ClearExitHooks();
}

// ---------------------------------------------------------------------------
// Companion programs.

void MakeProgram(const fs::path& p, bool executable) {
  // The tests only look for the file and never start it; what matters is the executable bit, set
  // after writing so that the umask has no say in it.
  WriteBytes(p, "#!/bin/sh\n");
  ::chmod(p.c_str(), executable ? 0755 : 0644);
}

TEST(CompanionPrograms, ProgramFolderFirstUnderEitherNameThenPath) {
  TempFolder dir;
  const fs::path program = dir.Path() / "program";
  const fs::path onPath = dir.Path() / "bin";
  fs::create_directories(program);
  fs::create_directories(onPath);
  const char* oldPath = std::getenv("PATH");
  // Copied before PATH is replaced, since setenv may invalidate the pointer from getenv. The
  // checks below are EXPECT, not ASSERT, so a failure still reaches the line that puts PATH back.
  const std::string savedPath = oldPath ? oldPath : "";
  ::setenv("PATH", onPath.c_str(), 1);

  EXPECT_EQ(FindCompanion(SpreadsheetProgram(), program), std::nullopt);
  MakeProgram(onPath / "qbxss", true);
  EXPECT_EQ(FindCompanion(SpreadsheetProgram(), program), onPath / "qbxss");
  MakeProgram(program / "QbxSS.exe", false);  // not executable: passed over
  EXPECT_EQ(FindCompanion(SpreadsheetProgram(), program), onPath / "qbxss");
  ::chmod((program / "QbxSS.exe").c_str(), 0755);
  // The folder outranks the name: once executable, the second name in the program folder wins over
  // the first name on PATH.
  EXPECT_EQ(FindCompanion(SpreadsheetProgram(), program), program / "QbxSS.exe");
  MakeProgram(program / "qbxss", true);  // the Linux name comes first
  EXPECT_EQ(FindCompanion(SpreadsheetProgram(), program), program / "qbxss");
  EXPECT_EQ(FindCompanion(PlannerProgram(), program), std::nullopt);

  ::setenv("PATH", savedPath.c_str(), 1);
}

TEST(CompanionPrograms, FailureMessages) {
  EXPECT_EQ(CompanionFailureMessage(SpreadsheetProgram()),
            "Error, QUILLBEX SpreadSheet not found\r\nTry RE-Installing QUILLBEX");
  EXPECT_EQ(CompanionFailureMessage(PlannerProgram()),
            "Error, QUILLBEX P.I.M. not found\r\nTry RE-Installing QUILLBEX");
}

}  // namespace
}  // namespace qbx::shell

namespace qbx::shell {
namespace {

TEST(TableNotices, EveryOpenListenerHearsAReplacement) {
  int appointments = 0, addresses = 0;
  // Listening lasts as long as the returned handle, so it must be kept: p stops at the end of its
  // block, a at Reset.
  auto a = OnTablesReplaced([&] { ++appointments; });
  {
    auto p = OnTablesReplaced([&] { ++addresses; });
    NotifyTablesReplaced();
  }
  NotifyTablesReplaced();
  a.Reset();
  NotifyTablesReplaced();
  // Of three notices, appointments hears the two before Reset and addresses only the one inside
  // the block.
  EXPECT_EQ(appointments, 2);
  EXPECT_EQ(addresses, 1);
}

}  // namespace
}  // namespace qbx::shell
