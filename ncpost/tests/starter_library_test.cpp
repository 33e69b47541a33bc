/*
 * Checks that a folder without a machine library gets a starter one, and that its machines can be
 * used for posting at once. The tests write the library first and then load the machines back by
 * name, so what is checked is the file and not the built-in table. A second group of checks puts a
 * file in place beforehand and compares its bytes after the call. The tests share the folder and
 * the library reader of their base fixture.
 */
#include "ncpost/core/starter_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ncpost/tests/fixtures.h"
#include "ncpost/tests/ini_fixture.h"
#include "ncpost/core/post_processor.h"
#include "platform/profile/profile.h"

namespace qbx::ncpost {
namespace {

class StarterLibraryTest : public IniFolderTest {};

// The keys the machine library editor shows: nothing else may be written.
const std::set<std::string> kEditorKeys = {"MTYPE",   "FORMAT",  "ABSINC",   "DIGL",    "DIGR",
                                           "LXFORMAT", "ARCTYPE", "RAPCODE",  "LINCODE", "CWCODE",
                                           "CCWCODE", "SEQOUT",  "STARTSEQ", "FDIGITS", "REDUN"};

// The returned name is that of the first machine, and all three lists must show the machines in
// the order of the starter table.
TEST_F(StarterLibraryTest, AFreshFolderGetsFourMachinesWithTheEditorsKeysOnly) {
  const std::optional<std::string> mill = WriteStarterLibraryIfMissing();
  ASSERT_TRUE(mill.has_value());
  EXPECT_EQ(*mill, StarterMachines().front().name);
  EXPECT_EQ(LoadMachineSettings(*mill).MTYPE, kMill);

  std::vector<std::string> names;
  for (const StarterMachine& m : StarterMachines()) names.push_back(m.name);
  EXPECT_EQ(ListLibraryMachines(), names);
  EXPECT_EQ(ListPostMachines(), names);
  EXPECT_EQ(ListPickerMachines(), names);

  std::vector<int> types;
  for (const StarterMachine& m : StarterMachines()) {
    SCOPED_TRACE(m.name);
    types.push_back(m.fields.MTYPE);
    // Each key found must be one of the editor's, and the count below must match. Together they
    // make the two sets equal, as long as a key is listed once.
    for (const std::string& key : profile::GetKeys(m.name, kMachineLibraryFile)) {
      EXPECT_TRUE(kEditorKeys.count(key)) << key;
    }
    EXPECT_EQ(profile::GetKeys(m.name, kMachineLibraryFile).size(), kEditorKeys.size());
    // What the editor loads is what was meant: saving it again changes nothing.
    const std::string before = ReadLibrary();
    // Loads the fields and saves them unchanged; the file must stay the same byte for byte.
    SaveMachineSection(m.name, LoadMachineFields(m.name));
    EXPECT_EQ(ReadLibrary(), before);
  }
  EXPECT_EQ(types, (std::vector<int>{kMill, kLathe, kDxfFile, kPrintFile}));
  // Nothing is left beside the library.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                          std::filesystem::directory_iterator()),
            1);
}

// A file counts as an existing library whatever it holds: empty, unreadable, or under a lower-case
// name. The call then returns no name and leaves the bytes alone.
TEST_F(StarterLibraryTest, AnExistingLibraryIsNeverTouched) {
  // The second content is given with its length because it starts with a zero byte, which would
  // otherwise end the string at once.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"WPOSTS.INI", ""},
      {"WPOSTS.INI", std::string("\x00\xff[Machine Names\r\nrubbish", 23)},
      {"wposts.ini", "[Machine Names]\r\nMachine1=Mine\r\n"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name + " holding " + std::to_string(bytes.size()) + " bytes");
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_FALSE(WriteStarterLibraryIfMissing().has_value());
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              bytes);
    // Matters for the lower-case case only: no second library may appear beside it under the
    // capital name.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "WPOSTS.INI") && name != "WPOSTS.INI");
    // Clears the folder for the next case and, after the last one, for the write below that must
    // succeed.
    std::filesystem::remove(path);
  }
  ASSERT_TRUE(WriteStarterLibraryIfMissing().has_value());
  const std::string written = ReadLibrary();
  // A library the call wrote itself is treated like any other existing one.
  EXPECT_FALSE(WriteStarterLibraryIfMissing().has_value());
  EXPECT_EQ(ReadLibrary(), written);
}

// The machines are loaded by name, so the library has to be written first. Lathes get the lathe
// paths; the DXF and listing machines share the mill's.
TEST_F(StarterLibraryTest, EveryStarterMachinePostsTheFixturesWithoutAStop) {
  ASSERT_TRUE(WriteStarterLibraryIfMissing().has_value());
  const std::vector<std::string_view> mill = {fixtures::kRapidAndFeed, fixtures::kArcs,
                                              fixtures::kDrilling, fixtures::kDrillSeries};
  const std::vector<std::string_view> lathe = {fixtures::kLathe, fixtures::kLatheArcs,
                                               fixtures::kLatheDrilling};
  for (const StarterMachine& m : StarterMachines()) {
    const MachineSettings settings = LoadMachineSettings(m.name);
    // An empty result means that the settings check found nothing to refuse.
    EXPECT_FALSE(UnusableSetting(settings).has_value()) << m.name;
    for (std::string_view path : settings.MTYPE == kLathe ? lathe : mill) {
      const PostOutput out = RunPost(settings, path, 0.001f);
      EXPECT_TRUE(out.result.complete) << m.name << ": " << out.result.Describe();
      EXPECT_FALSE(out.text.empty()) << m.name;
    }
  }
}

}  // namespace
}  // namespace qbx::ncpost
