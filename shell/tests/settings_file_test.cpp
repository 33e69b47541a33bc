// The settings file QBX2018.INI, section DEFAULTS: defaults, value forms, key
// order, range fallbacks, and that the rest of the file is left alone.
#include "shell/core/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shell/core/program_state.h"
#include "platform/testing/temp_folder.h"

namespace qbx::shell {
namespace {

namespace fs = std::filesystem;

// Each test gets a temporary folder as its settings folder, so the file it loads and saves is one
// it made itself. The values behind Program() outlive a test, so they are reset both before and
// after it. The environment variables stay set, but SetUp writes them again, which also undoes a
// folder changed inside a test.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("QBX_WINDOWS_DIR", folder_.c_str(), 1);
    ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
    ResetProgramState();
  }
  void TearDown() override {
    ResetProgramState();
  }

  fs::path File() const { return folder_ / "QBX2018.INI"; }

  void WriteFile(const std::string& bytes) const {
    // Binary mode keeps the CR LF pairs as given. The stream closes at the end of the function, so
    // the bytes are in the file before a load reads it.
    std::ofstream out(File(), std::ios::binary);
    out << bytes;
  }
  std::string ReadFile() const {
    std::ifstream in(File(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Values that differ from every default, so a load that forgets a key shows.
  static void Scramble() {
    ProgramState& p = Program();
    p.EditorFontName = "Stale";
    p.EditorFontSize = 99;
    p.EntityColor = p.MotionColor = p.ViewerColor = 1;
    p.BWPrintMode = p.MetricUnits = true;
    p.GeomListDigits = 2;
  }

  // A settings file of one key, loaded over scrambled values.
  void LoadOneKey(const std::string& key, const std::string& text) const {
    WriteFile("[DEFAULTS]\r\n" + key + "=" + text + "\r\n");
    // Scrambling has to come before the load. A key the load failed to set would then keep a value
    // such as 99 instead of the expected one. Keys missing from the file take their defaults.
    Scramble();
    LoadSettings();
  }

  // Must stay declared above folder_: members are initialised in the order of their declaration,
  // and folder_ takes its path from this one.
  qbx::tests::TempFolder temp_{"qbx-settings"};
  fs::path folder_ = temp_.Path();
};

// The blank after the equals sign belongs to the number: a value of zero or more has a blank where
// a negative one has its minus, so METRIC= 0 stands against METRIC=-1. The font name is text and
// has no such blank.
constexpr const char* kDefaultsFile =
    "[DEFAULTS]\r\n"
    "FONTNAME=SYSTEM\r\n"
    "FONTSIZE= 10\r\n"
    "ECOLOR= 11\r\n"
    "MCOLOR= 12\r\n"
    "VCOLOR= 13\r\n"
    "METRIC= 0\r\n"
    "BWPRINT= 0\r\n"
    "GEOMLISTDIG= 6\r\n";

TEST_F(SettingsFileTest, FirstRunLoadsDefaultsAndFirstSaveWritesThemExactly) {
  // There is no file yet, so the load itself must replace these values with the defaults.
  Scramble();
  LoadSettings();
  const ProgramState& p = Program();
  EXPECT_EQ(p.EditorFontName, "SYSTEM");
  EXPECT_EQ(p.EditorFontSize, 10);
  EXPECT_EQ(p.EntityColor, 11);
  EXPECT_EQ(p.MotionColor, 12);
  EXPECT_EQ(p.ViewerColor, 13);
  EXPECT_FALSE(p.BWPrintMode);
  EXPECT_EQ(p.GeomListDigits, 6);
  EXPECT_FALSE(p.MetricUnits);
  EXPECT_FALSE(fs::exists(File())) << "loading must not create the file";

  SaveSettings();
  EXPECT_EQ(ReadFile(), kDefaultsFile);
}

TEST_F(SettingsFileTest, MetricFlagRoundTripsAndOtherSectionsStay) {
  const std::string before =
      "[Recent Files]\r\n"
      "RecentFile1=/home/shop/PART1.TAP\r\n"
      "\r\n"
      "[DEFAULTS]\r\n"
      "METRIC=-1\r\n"
      "FONTNAME=Courier New\r\n"
      "\r\n"
      "[Recent Geom Files]\r\n"
      "RecentFile1=Not Used\r\n";
  WriteFile(before);
  LoadSettings();
  EXPECT_TRUE(Program().MetricUnits);
  EXPECT_EQ(Program().EditorFontName, "Courier New");

  SaveSettings();
  // Keys already in the section keep their place, here METRIC before FONTNAME. Missing keys are
  // added after them, in the order a new file has, but ahead of the blank line that ends the
  // section. The other sections come back byte for byte.
  EXPECT_EQ(ReadFile(),
            "[Recent Files]\r\n"
            "RecentFile1=/home/shop/PART1.TAP\r\n"
            "\r\n"
            "[DEFAULTS]\r\n"
            "METRIC=-1\r\n"
            "FONTNAME=Courier New\r\n"
            "FONTSIZE= 10\r\n"
            "ECOLOR= 11\r\n"
            "MCOLOR= 12\r\n"
            "VCOLOR= 13\r\n"
            "BWPRINT= 0\r\n"
            "GEOMLISTDIG= 6\r\n"
            "\r\n"
            "[Recent Geom Files]\r\n"
            "RecentFile1=Not Used\r\n");
}

// One key at a time, its text in the file and the value the program keeps.
TEST_F(SettingsFileTest, IntegersAreSixteenBitAndRangeCheckedWhereUsed) {
  struct Case {
    const char* key;
    const char* text;
    int16_t ProgramState::*field;
    int16_t expected;
  };
  // A value is cut to its low 16 bits first and range checked afterwards. FONTSIZE=65546 leaves
  // 10, which is also the default, so the row with 65548 giving 12 shows that the low bits really
  // are used. Colours outside 0 to 15 fall back to 11, 12 or 13 by key, while digits are clamped
  // to 0 to 9. Text without a number reads as 0, which is a valid colour but not a valid font
  // size, so red gives 0 and big gives 10.
  for (const Case& c : {
           Case{"FONTSIZE", "14", &ProgramState::EditorFontSize, 14},
           Case{"FONTSIZE", "  8pt", &ProgramState::EditorFontSize, 8},
           Case{"FONTSIZE", "0", &ProgramState::EditorFontSize, 10},
           Case{"FONTSIZE", "-5", &ProgramState::EditorFontSize, 10},
           Case{"FONTSIZE", "65546", &ProgramState::EditorFontSize, 10},  // low 16 bits: 10
           Case{"FONTSIZE", "65548", &ProgramState::EditorFontSize, 12},  // low 16 bits: 12
           Case{"FONTSIZE", "big", &ProgramState::EditorFontSize, 10},    // reads 0
           Case{"ECOLOR", "0", &ProgramState::EntityColor, 0},
           Case{"ECOLOR", "15", &ProgramState::EntityColor, 15},
           Case{"ECOLOR", "16", &ProgramState::EntityColor, 11},
           Case{"ECOLOR", "-1", &ProgramState::EntityColor, 11},
           Case{"MCOLOR", "99", &ProgramState::MotionColor, 12},
           Case{"MCOLOR", "65540", &ProgramState::MotionColor, 4},
           Case{"VCOLOR", "-3", &ProgramState::ViewerColor, 13},
           Case{"VCOLOR", "red", &ProgramState::ViewerColor, 0},
           Case{"GEOMLISTDIG", "4", &ProgramState::GeomListDigits, 4},
           Case{"GEOMLISTDIG", "0", &ProgramState::GeomListDigits, 0},
           Case{"GEOMLISTDIG", "9", &ProgramState::GeomListDigits, 9},
           Case{"GEOMLISTDIG", "12", &ProgramState::GeomListDigits, 9},
           Case{"GEOMLISTDIG", "-3", &ProgramState::GeomListDigits, 0},
           Case{"GEOMLISTDIG", "65539", &ProgramState::GeomListDigits, 3},
       }) {
    LoadOneKey(c.key, c.text);
    EXPECT_EQ(Program().*c.field, c.expected) << c.key << "=" << c.text;
  }
}

// The on/off keys: on for any value but 0 in its low 16 bits, written back
// as -1 or 0 whatever the file held.
TEST_F(SettingsFileTest, FlagsAreOnForAnyValueButZeroAndSavedAsMinusOneOrZero) {
  struct Case {
    const char* key;
    const char* text;
    bool ProgramState::*field;
    bool expected;
    const char* saved;
  };
  // 70000 leaves 70000 - 65536 = 4464 in its low 16 bits, so the flag is on, while 65536 leaves 0.
  // The row with -4294967297 needs wrapping, not clamping: its low 16 bits are all set, whereas
  // clamping to the lowest 32-bit value would leave 0 there and turn the flag off.
  for (const Case& c : {
           Case{"BWPRINT", "-1", &ProgramState::BWPrintMode, true, "BWPRINT=-1"},
           Case{"BWPRINT", "5", &ProgramState::BWPrintMode, true, "BWPRINT=-1"},
           Case{"BWPRINT", "65535", &ProgramState::BWPrintMode, true, "BWPRINT=-1"},
           Case{"BWPRINT", "0", &ProgramState::BWPrintMode, false, "BWPRINT= 0"},
           Case{"METRIC", "1", &ProgramState::MetricUnits, true, "METRIC=-1"},
           Case{"METRIC", "70000", &ProgramState::MetricUnits, true, "METRIC=-1"},
           Case{"METRIC", "-4294967297", &ProgramState::MetricUnits, true, "METRIC=-1"},
           Case{"METRIC", "65536", &ProgramState::MetricUnits, false, "METRIC= 0"},  // low 16 bits: 0
           Case{"METRIC", "yes", &ProgramState::MetricUnits, false, "METRIC= 0"},    // reads 0
       }) {
    LoadOneKey(c.key, c.text);
    EXPECT_EQ(Program().*c.field, c.expected) << c.key << "=" << c.text;
    SaveSettings();
    // The line breaks on both sides make this match a whole line. The key is never the first line
    // of the file, since the section header stands above it.
    EXPECT_NE(ReadFile().find(std::string("\r\n") + c.saved + "\r\n"), std::string::npos)
        << c.key << "=" << c.text << "\n" << ReadFile();
  }
}

TEST_F(SettingsFileTest, FontNameIsCutAt254Characters) {
  const std::string longName(300, 'F');
  WriteFile("[DEFAULTS]\r\nFONTNAME=" + longName + "\r\n");
  LoadSettings();
  // The first 254 of the 300 characters are kept; a name that is too long does not fall back to
  // SYSTEM.
  EXPECT_EQ(Program().EditorFontName, std::string(254, 'F'));
}

TEST_F(SettingsFileTest, FallbacksAndClampedDigitsAreWhatGetsSaved) {
  WriteFile(
      "[DEFAULTS]\r\n"
      "FONTNAME=Mono\r\n"
      "FONTSIZE=-2\r\n"
      "ECOLOR=20\r\n"
      "MCOLOR=3\r\n"
      "VCOLOR=-1\r\n"
      "METRIC=0\r\n"
      "BWPRINT=-1\r\n"
      "GEOMLISTDIG=40\r\n");
  // The clamped digits go to the library; with the real library in place the
  // load succeeds.
  ASSERT_NO_THROW(LoadSettings());
  // Saving writes the values in memory, not the text that was read, so numbers out of range are
  // replaced in the file: -2 becomes 10, 20 becomes 11, -1 becomes 13 and 40 digits become 9. The
  // valid MCOLOR=3 changes just in its form, gaining the blank.
  SaveSettings();
  EXPECT_EQ(ReadFile(),
            "[DEFAULTS]\r\n"
            "FONTNAME=Mono\r\n"
            "FONTSIZE= 10\r\n"
            "ECOLOR= 11\r\n"
            "MCOLOR= 3\r\n"
            "VCOLOR= 13\r\n"
            "METRIC= 0\r\n"
            "BWPRINT=-1\r\n"
            "GEOMLISTDIG= 9\r\n");
}

TEST_F(SettingsFileTest, AFailedSaveIsSilentAndKeepsTheValues) {
  // The settings folder cannot be made: a plain file stands where its parent
  // should be.
  const fs::path blocker = folder_ / "not-a-folder";
  { std::ofstream(blocker) << "x"; }
  ::setenv("QBX_WINDOWS_DIR", (blocker / "sub").c_str(), 1);
  // Set to a value that is not the default, so a failed save that reset the state would be noticed
  // below.
  Program().MetricUnits = true;
  // The caller gets no exception to tell it that nothing was written; the values live on in memory
  // alone.
  EXPECT_NO_THROW(SaveSettings());
  EXPECT_TRUE(Program().MetricUnits);
  EXPECT_FALSE(fs::exists(blocker / "sub"));
}

}  // namespace
}  // namespace qbx::shell
