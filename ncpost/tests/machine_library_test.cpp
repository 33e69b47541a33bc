/*
 * Checks how the machine library is listed, loaded, saved and edited, against a real INI file in
 * the test's own folder. Tests either put raw bytes in place and read them through the library
 * functions, or save through those functions and compare the bytes, keys or reloaded values.
 * Machine settings come in two shapes: numbers and flags for posting, and the editor's fields,
 * where digit counts and the start number stay text. The macro tests build on numbered keys (M1N
 * for a name, M1L1 for a line), whose unbroken run decides what is read back.
 */
#include "ncpost/core/machine_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ncpost/tests/ini_fixture.h"
#include "platform/profile/profile.h"

namespace qbx::ncpost {
namespace {

using Names = std::vector<std::string>;

class MachineLibraryTest : public IniFolderTest {};

TEST_F(MachineLibraryTest, WithoutAFileNothingIsListedAndEverythingReadsAsDefault) {
  EXPECT_TRUE(ListPostMachines().empty());
  EXPECT_TRUE(ListPickerMachines().empty());
  EXPECT_TRUE(ListLibraryMachines().empty());
  EXPECT_EQ(StoredMachineCount(), 20);

  const MachineSettings s = LoadMachineSettings("");
  EXPECT_EQ(s.MTYPE, 1);
  // The posting form turns two choices into flags: the default ABSINC of 1 becomes -1 here and
  // ABSINC 2 becomes 0, while SEQOUT likewise gives -1 or 0.
  EXPECT_EQ(s.Absolute, -1);
  EXPECT_EQ(s.FORMAT, 1);
  EXPECT_EQ(s.DIGL, 3);
  EXPECT_EQ(s.DIGR, 4);
  EXPECT_EQ(s.LXFORMAT, 3);
  EXPECT_EQ(s.ARCTYPE, 5);
  EXPECT_EQ(s.RAPCODE, "G00");
  EXPECT_EQ(s.LINCODE, "G01");
  EXPECT_EQ(s.CWCODE, "G02");
  EXPECT_EQ(s.CCWCODE, "G03");
  EXPECT_EQ(s.SequenceOn, -1);
  EXPECT_EQ(s.STARTSEQ, 10);
  EXPECT_EQ(s.FDIGITS, 2);
  EXPECT_EQ(s.REDUN, 0);

  const MachineFields f = LoadMachineFields("Anything");
  EXPECT_EQ(f.MTYPE, 1);
  EXPECT_EQ(f.ABSINC, 1);
  EXPECT_EQ(f.FORMAT, 1);
  // The editor's number texts keep the leading space that the file puts before numbers, so the
  // default is " 3" and not "3".
  EXPECT_EQ(f.DIGL, " 3");
  EXPECT_EQ(f.DIGR, " 4");
  EXPECT_EQ(f.LXFORMAT, 3);
  EXPECT_EQ(f.ARCTYPE, 5);
  EXPECT_EQ(f.SEQOUT, 1);
  EXPECT_EQ(f.STARTSEQ, " 10");
  EXPECT_EQ(f.FDIGITS, " 2");
  EXPECT_EQ(f.REDUN, 0);
  // Loading must not create the library as a side effect.
  EXPECT_FALSE(std::filesystem::exists(Library()));
}

TEST_F(MachineLibraryTest, EachListHasItsOwnRangeAndSkipsFreeAndEmptySlots) {
  PutLibrary(
      "[Machine Names]\r\nNumber= 6\r\n"
      "Machine1=Mill A\r\nMachine2=Not Used\r\nMachine3=Not Used by anyone\r\n"
      "Machine4=\r\nMachine5=not used\r\nMachine6=Lathe B\r\n"
      "Machine20=Slot 20\r\nMachine21=Slot 21\r\nMachine50=Slot 50\r\nMachine51=Slot 51\r\n");
  // This list stops at the stored Number, 6. The free-slot mark is matched as a prefix and with
  // case, so slots 2 and 3 drop out but "not used" stays; the empty slot 4 is skipped without
  // ending the list.
  EXPECT_EQ(ListLibraryMachines(), (Names{"Mill A", "not used", "Lathe B"}));
  // The picker reads slots 1 to 20 whatever Number says, and the post list reads up to 50, so slot
  // 51 appears in neither.
  EXPECT_EQ(ListPickerMachines(), (Names{"Mill A", "not used", "Lathe B", "Slot 20"}));
  EXPECT_EQ(ListPostMachines(),
            (Names{"Mill A", "not used", "Lathe B", "Slot 20", "Slot 21", "Slot 50"}));
  EXPECT_EQ(StoredMachineCount(), 6);
}

// A name written in double quotes reads back without them; its settings,
// macros and later saves still go to the section the file holds.
TEST_F(MachineLibraryTest, QuotedNameFindsItsSectionAsWrittenInTheFile) {
  // The quotes also protect a leading space: slot 2 must read back as " Okuma", and that spaced
  // name must still lead to its section.
  PutLibrary(
      "[Machine Names]\r\nNumber= 2\r\nMachine1=\"FADAL\"\r\nMachine2=\" Okuma\"\r\n"
      "[\"FADAL\"]\r\nABSINC= 2\r\nARCTYPE= 1\r\nM1N=Home\r\nM1L1=G28\r\n"
      "[\" Okuma\"]\r\nMTYPE= 2\r\n");
  EXPECT_EQ(ListPostMachines(), (Names{"FADAL", " Okuma"}));
  for (const char* name : {"FADAL", "\"FADAL\""}) {
    SCOPED_TRACE(name);
    const MachineSettings s = LoadMachineSettings(name);
    EXPECT_EQ(s.Absolute, 0);
    EXPECT_EQ(s.ARCTYPE, 1);
  }
  EXPECT_EQ(LoadMachineSettings(" Okuma").MTYPE, 2);
  EXPECT_EQ(ReadMacroNames("FADAL"), Names{"Home"});

  // Saving under the bare name has to land in the quoted section. A new [FADAL] section would take
  // precedence on the next load and hide the macros stored under the quoted one.
  MachineFields f = LoadMachineFields("FADAL");
  f.RAPCODE = "G0";
  SaveMachineSection("FADAL", f);
  EXPECT_EQ(profile::GetString("\"FADAL\"", "RAPCODE", "", kMachineLibraryFile), "G0");
  EXPECT_EQ(ReadLibrary().find("[FADAL]"), std::string::npos);  // no second section
  // A name with a section of its own keeps it.
  PutLibrary("[Machine Names]\r\nMachine1=Mill\r\n[Mill]\r\nMTYPE= 5\r\n[\"Mill\"]\r\nMTYPE= 2\r\n");
  // Both sections exist here, and the exact name wins: MTYPE is 5, not the 2 of the quoted
  // section.
  EXPECT_EQ(LoadMachineSettings("Mill").MTYPE, 5);
}

TEST_F(MachineLibraryTest, TypedNamesPickListedMachinesAsSectionsCompare) {
  // The result is a zero-based index into this list. Case and outer spaces are ignored, but the
  // whole name must match: "Fanuc" does not find "Fanuc Mill", and typed quotes are not removed.
  const Names names{"Fanuc Mill", "FADAL", "Lathe"};
  struct Case {
    const char* typed;
    std::optional<std::size_t> found;
  } cases[] = {{"FADAL", 1}, {"fadal", 1}, {"  Lathe ", 2}, {"FADALc", std::nullopt},
               {"", std::nullopt}, {"Fanuc", std::nullopt}, {"\"FADAL\"", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(FindListedMachine(names, c.typed), c.found);
  }
}

TEST_F(MachineLibraryTest, SettingsAreReadAsSixteenBitNumbersAndCutTexts) {
  // Longer than the 254 characters a text setting keeps, so the loaded CWCODE must come back cut.
  const std::string longCode(300, 'G');
  PutLibrary(
      "[Lathe B]\r\nMTYPE= 2\r\nFORMAT= 3\r\nABSINC= 2\r\nDIGL= 65539\r\nDIGR= 3\r\n"
      "LXFORMAT= 0\r\nARCTYPE= 1\r\nRAPCODE=G0\r\nLINCODE=G1\r\nCWCODE=" +
      longCode +
      "\r\nCCWCODE=\r\nSEQOUT= 0\r\nSTARTSEQ= 5\r\nFDIGITS= 1\r\nREDUN= 7\r\n");
  const MachineSettings s = LoadMachineSettings("lathe b");  // sections match without case
  EXPECT_EQ(s.MTYPE, 2);
  EXPECT_EQ(s.Absolute, 0);
  EXPECT_EQ(s.FORMAT, 3);
  EXPECT_EQ(s.DIGL, 3);  // the low 16 bits of 65539
  EXPECT_EQ(s.DIGR, 3);
  EXPECT_EQ(s.LXFORMAT, 0);
  EXPECT_EQ(s.ARCTYPE, 1);
  EXPECT_EQ(s.RAPCODE, "G0");
  EXPECT_EQ(s.LINCODE, "G1");
  EXPECT_EQ(s.CWCODE, std::string(254, 'G'));
  // A key that is present but empty stays empty; the default G03 applies only when the key is
  // missing.
  EXPECT_EQ(s.CCWCODE, "");
  EXPECT_EQ(s.SequenceOn, 0);
  EXPECT_EQ(s.STARTSEQ, 5);
  EXPECT_EQ(s.FDIGITS, 1);
  EXPECT_EQ(s.REDUN, 7);
}

TEST_F(MachineLibraryTest, SectionIsWrittenInTheEditorsOrderAndValueForms) {
  MachineFields f;
  f.MTYPE = 5;
  f.FORMAT = 2;
  f.ABSINC = 2;
  f.DIGL = "2";
  f.DIGR = " 4";
  f.LXFORMAT = 0;
  f.ARCTYPE = 6;
  f.RAPCODE = "G0";
  f.SEQOUT = 0;
  f.STARTSEQ = "100";
  f.FDIGITS = "x";
  f.REDUN = 1;
  SaveMachineSection("Bendix", f);
  // Number fields are written with a space after the equals sign, text fields exactly as held:
  // DIGL "2" gives "DIGL=2" and DIGR " 4" gives "DIGR= 4". The codes not set above come out with
  // their defaults.
  EXPECT_EQ(ReadLibrary(),
            "[Bendix]\r\nMTYPE= 5\r\nFORMAT= 2\r\nABSINC= 2\r\nDIGL=2\r\nDIGR= 4\r\n"
            "LXFORMAT= 0\r\nARCTYPE= 6\r\nRAPCODE=G0\r\nLINCODE=G01\r\nCWCODE=G02\r\n"
            "CCWCODE=G03\r\nSEQOUT= 0\r\nSTARTSEQ=100\r\nFDIGITS=x\r\nREDUN= 1\r\n");
  const MachineSettings s = LoadMachineSettings("Bendix");
  EXPECT_EQ(s.MTYPE, 5);
  EXPECT_EQ(s.DIGL, 2);
  EXPECT_EQ(s.STARTSEQ, 100);
  EXPECT_EQ(s.FDIGITS, 0);  // "x" reads as 0
  EXPECT_EQ(s.SequenceOn, 0);
}

TEST_F(MachineLibraryTest, EditorValuesFoldOutOfRangeChoices) {
  PutLibrary("[M]\r\nMTYPE= 9\r\nABSINC= 3\r\nFORMAT= 7\r\nDIGL=-2\r\nLXFORMAT= 8\r\n"
             "ARCTYPE= 0\r\nSEQOUT= 2\r\nREDUN=-1\r\n");
  const MachineFields f = LoadMachineFields("M");
  // MTYPE and LXFORMAT pass through unchanged. The two-way and listed choices fold instead: ABSINC
  // 3 to 2, FORMAT 7 to 1, ARCTYPE 0 to 6, SEQOUT 2 to 0 and REDUN -1 to 1.
  EXPECT_EQ(f.MTYPE, 9);
  EXPECT_EQ(f.ABSINC, 2);
  EXPECT_EQ(f.FORMAT, 1);
  EXPECT_EQ(f.DIGL, "-2");
  EXPECT_EQ(f.LXFORMAT, 8);
  EXPECT_EQ(f.ARCTYPE, 6);
  EXPECT_EQ(f.SEQOUT, 0);
  EXPECT_EQ(f.REDUN, 1);
}

TEST_F(MachineLibraryTest, DecisionSavingAShorterListDeletesTheSlotsBeyondIt) {
  // Slot keys are recognised without case and with a padded number, so machine3, Machine07 and
  // Machine30 all go. MachineX has no number and must survive, as must the machine sections
  // themselves.
  PutLibrary(
      "[Machine Names]\r\nNumber= 4\r\nMachine1=A\r\nMachine2=B\r\nmachine3=C\r\n"
      "Machine4=D\r\nMachine30=Far\r\nMachine07=Padded\r\nMachineX=kept\r\nOther=kept\r\n"
      "[A]\r\nMTYPE= 1\r\n");
  SaveMachineList({"B", "A"});
  EXPECT_EQ(ReadLibrary(),
            "[Machine Names]\r\nNumber= 2\r\nMachine1=B\r\nMachine2=A\r\nMachineX=kept\r\n"
            "Other=kept\r\n[A]\r\nMTYPE= 1\r\n");
  EXPECT_EQ(ListPostMachines(), (Names{"B", "A"}));
  EXPECT_EQ(ListPickerMachines(), (Names{"B", "A"}));

  // An empty list still writes Number as 0; without the key the count would read as its default of
  // 20.
  SaveMachineList({});
  EXPECT_EQ(profile::GetString(kMachineNamesSection, "Number", "", kMachineLibraryFile), "0");
  EXPECT_TRUE(ListPostMachines().empty());
}

TEST_F(MachineLibraryTest, MacroTextIsSplitAtCarriageReturnsAndReadBack) {
  // The blank line must be stored as a line of its own, and the last line counts although no
  // carriage return ends it.
  SaveMacro("Mill", 1, "Start", "G90 G54\r\n\r\nM03 S#\r\nlast");
  SaveMacro("Mill", 2, "", "T#\r\nM06\r\n");
  EXPECT_EQ(ReadMacroNames("Mill"), (Names{"Start", ""}));
  EXPECT_EQ(ReadMacroLines("Mill", 1), (Names{"G90 G54", "", "M03 S#", "last"}));
  // The closing line end does not add an empty third line, so the text returns unchanged.
  EXPECT_EQ(ReadMacroText("Mill", 2), "T#\r\nM06\r\n");
  EXPECT_EQ(ReadMacroText("Mill", 3), "");
  // A value that starts with NOMORE counts as missing.
  profile::WriteString("Mill", "M3N", "NOMORE here", kMachineLibraryFile);
  // Macro 4 has a proper name, but reading stops at the gap left by macro 3, so it is not reached.
  profile::WriteString("Mill", "M4N", "hidden", kMachineLibraryFile);
  EXPECT_EQ(ReadMacroNames("Mill").size(), 2u);
  // Without a machine nothing is read or written.
  SaveMacro("", 1, "x", "y\r");
  EXPECT_TRUE(ReadMacroNames("").empty());
  EXPECT_EQ(profile::GetKeys("", kMachineLibraryFile).size(), 0u);
}

TEST_F(MachineLibraryTest, DecisionSavingAShorterMacroLeavesNoStaleLines) {
  std::string text;
  for (int j = 1; j <= 30; ++j) text += "G01 X" + std::to_string(j) + "\r\n";
  SaveMacro("Mill", 1, "Long", text);
  EXPECT_EQ(ReadMacroLines("Mill", 1).size(), 30u);
  SaveMacro("Mill", 1, "Short", "A\r\nB\r\n");
  EXPECT_EQ(ReadMacroLines("Mill", 1), (Names{"A", "B"}));
  // Checks the raw keys, since reading lines alone would not show leftovers: M1L3 to M1L30 of the
  // first save must be gone.
  EXPECT_EQ(profile::GetKeys("Mill", kMachineLibraryFile), (Names{"M1N", "M1L1", "M1L2"}));
  RemoveMacro("Mill", 1);
  EXPECT_TRUE(profile::GetKeys("Mill", kMachineLibraryFile).empty());
}

TEST_F(MachineLibraryTest, DeletingAMacroMovesTheLaterOnesDown) {
  // Macro k holds k letters x, so each body shows which macro it came from after the move.
  for (int k = 1; k <= 4; ++k) {
    SaveMacro("Mill", k, "Macro" + std::to_string(k),
              "line " + std::to_string(k) + "\r\n" + std::string(k, 'x') + "\r\n");
  }
  // Removes macro 2 of 4: macro 3 moves to slot 2 and 4 to slot 3, names and lines together, and
  // the old slot 4 must be cleared or the last macro would appear twice.
  DeleteMacro("Mill", 2, 4);
  EXPECT_EQ(ReadMacroNames("Mill"), (Names{"Macro1", "Macro3", "Macro4"}));
  EXPECT_EQ(ReadMacroLines("Mill", 2), (Names{"line 3", "xxx"}));
  EXPECT_EQ(ReadMacroLines("Mill", 3), (Names{"line 4", "xxxx"}));
  EXPECT_TRUE(ReadMacroLines("Mill", 4).empty());
}

}  // namespace
}  // namespace qbx::ncpost
