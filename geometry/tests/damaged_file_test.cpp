// Damaged and hostile files: no reader hangs, writes outside a table or
// drops rows without saying so; what came before the damage is kept.
#include <algorithm>
#include <chrono>

#include "geometry/core/file_round_trip.h"
#include "geometry/core/geometry_file.h"
#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {
namespace {

class DamagedFileTest : public GeometryTest {};

int UsedEntities(const Drawing& d) {
  int n = 0;
  // Slots run from 1 to kTableSlots inclusive.
  for (int i = 1; i <= kTableSlots; ++i) n += d.Entities[i].Used() ? 1 : 0;
  return n;
}
int UsedMotions(const Drawing& d) {
  int n = 0;
  for (int i = 1; i <= kTableSlots; ++i) n += d.ToolMotions[i].Used() ? 1 : 0;
  return n;
}

TEST_F(DamagedFileTest, EachFaultStopsAtItsRowAndKeepsTheRowsBefore) {
  struct Case {
    const char* file;
    ReadStatus status;
    // One motion is in use in every case, even where no entity was read, so a count of 1 does not
    // show that a motion row came from the file.
    int entities, motions;
    const char* message;  // part of the one message; empty: no message
  } cases[] = {
      {"not_a_number.QBG", ReadStatus::kStopped, 2, 1, "line 3, Y1: \"1.2.3\" is not a number"},
      {"nan_value.QBG", ReadStatus::kStopped, 1, 1, "line 2, X1: \"nan\" is not a number"},
      {"float_overflow.QBG", ReadStatus::kStopped, 2, 1, "line 3, X1: \"1e39\" is too large"},
      {"color_out_of_range.QBG", ReadStatus::kStopped, 1, 1, "line 4, Color: \"70000\" is out of range"},
      {"mark_out_of_range.QBG", ReadStatus::kStopped, 1, 1, "line 2, Mark"},
      {"truncated_row.QBG", ReadStatus::kStopped, 2, 1, "line 3, X2: is missing"},
      {"text_missing.QBG", ReadStatus::kStopped, 1, 1, "are missing"},
      {"text_unterminated.QBG", ReadStatus::kRead, 3, 1, ""},
      {"binary.QBG", ReadStatus::kStopped, 0, 1, "line 1, Kind"},
      {"empty.QBG", ReadStatus::kRead, 0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // All cases share one drawing, window and prompter, so each case clears them; otherwise the
    // counts and the single message would include those of the case before.
    ClearAll(D());
    window_.ClearCalls();
    prompter_.ClearCalls();
    const std::string path = std::string(GEOMETRY_FIXTURES) + "/damaged/" + c.file;
    EXPECT_EQ(ReadGeometryFile(D(), window_, path), c.status);
    EXPECT_EQ(UsedEntities(D()), c.entities);
    EXPECT_EQ(UsedMotions(D()), c.motions);
    const auto messages = prompter_.Messages();
    if (c.message[0] == '\0') {
      EXPECT_TRUE(messages.empty());
    } else {
      // Must be an ASSERT, since messages[0] is read next. A failure here ends the whole test, so
      // the remaining cases do not run.
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
      EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
    }
    // Whatever was read writes and reads back the same.
    EXPECT_EQ(RoundTripFault(D(), ReadBytes(path), ReaderUnderTest::kWholeFile), "");
    // The result is the fault as text, so an empty string is a pass. The same damaged bytes go
    // through the entity-only reader as well.
    EXPECT_EQ(RoundTripFault(D(), ReadBytes(path), ReaderUnderTest::kEntityOnly), "");
  }
}

TEST_F(DamagedFileTest, AnUnterminatedTextRunsToItsLineEnd) {
  ReadGeometryFile(D(), window_, GEOMETRY_FIXTURES "/damaged/text_unterminated.QBG");
  EXPECT_EQ(D().Entities[2].Text, "no end");
  // The row after the open text is still an entity of its own, so the text took in its own line
  // and no more.
  EXPECT_EQ(D().Entities[3].Kind, 2);
}

TEST_F(DamagedFileTest, RowsBeyondTheTablesAreCountedInOneMessage) {
  // Builds a file's text: the entity rows, a -999 row that ends them, the motion rows, and a
  // second -999 row. Every motion row ends at X 3, which the ToolX check below relies on.
  const auto rows = [](int entities, int motions) {
    std::string text;
    for (int i = 0; i < entities; ++i) text += " 1 11 0 0 1.0 2.0 0.0 0.0 0.0 0.0 0.0\r\n";
    text += "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n";
    for (int i = 0; i < motions; ++i) text += " 1 12 1 0 3.0 4.0 0.0 0.0 0.0 0.0 5.0\r\n";
    return text + "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n";
  };
  // Each table's notice ends in a line break, so the notices and the closing summary join into one
  // message, entities first.
  const std::string entities = "Too Many Entities, No more may be defined\r\n";
  const std::string motions = "Too Many Tool Moves, No more may be defined\r\n";
  const struct {
    int entityRows, motionRows;
    std::string message;
  } cases[] = {
      {kTableSlots + 25, kTableSlots + 3,
       entities + motions +
           "BIG.QBG was read only in part: 25 entity rows and 3 tool motion rows were left out; "
           "Save asks for a new name."},
      {kTableSlots + 1, 2,
       entities + "BIG.QBG was read only in part: 1 entity row was left out; "
                  "Save asks for a new name."},
      {3, kTableSlots + 2000,
       motions + "BIG.QBG was read only in part: 2000 tool motion rows were left out; "
                 "Save asks for a new name."},
  };
  for (const auto& c : cases) {
    ClearAll(D());
    prompter_.ClearCalls();
    EXPECT_EQ(ReadGeometryText(D(), window_, rows(c.entityRows, c.motionRows), "BIG.QBG"),
              ReadStatus::kPartly);
    // The table fills up and only the surplus is dropped: kTableSlots + 25 rows leave kTableSlots
    // entities and 25 counted as left out. In the third case all 3 entity rows fit.
    EXPECT_EQ(UsedEntities(D()), std::min(c.entityRows, kTableSlots));
    EXPECT_EQ(UsedMotions(D()), std::min(c.motionRows, kTableSlots));
    // Exactly one message is expected, even in the first case, where both tables overflow.
    EXPECT_EQ(prompter_.Messages(), std::vector<std::string>{c.message});
    // Surplus entity rows must not stop the reader from reaching the motions: ToolX is 3 only if
    // the motion rows were read.
    EXPECT_EQ(D().State.ToolX, 3);
  }
  // A table filled exactly is a whole read.
  prompter_.ClearCalls();
  // The tables still hold the rows of the last case, as ClearAll is not called here. A full read
  // without a message therefore also shows that reading replaces the old rows instead of adding to
  // them.
  EXPECT_EQ(ReadGeometryText(D(), window_, rows(kTableSlots, kTableSlots), "BIG.QBG"),
            ReadStatus::kRead);
  EXPECT_TRUE(prompter_.Messages().empty());
}

TEST_F(DamagedFileTest, AHugeNegativeAngleDoesNotHangTheAppend) {
  const auto start = std::chrono::steady_clock::now();
  // At a large enough magnitude a float does not change when one turn is added, so bringing the
  // angle into range by adding turns in a loop would never end.
  EXPECT_EQ(AppendEntityFile(D(), window_, GEOMETRY_FIXTURES "/damaged/huge_negative_angle.TMP"),
            ReadStatus::kRead);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_GE(D().Entities[1].A1, 0);
  // The upper bound is 2 pi as a float and is excluded, so a full turn must come out as 0.
  EXPECT_LT(D().Entities[1].A1, 6.2831855f);
}

// Every kept fuzz finding and every seed passes the round trip.
TEST_F(DamagedFileTest, FuzzSeedsAndRegressionsReadAndRoundTrip) {
  int files = 0;
  for (const char* folder : {QBG_CORPUS, QBG_REGRESSIONS}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      // Only regular files are inputs; .keep is passed over and not counted.
      if (!entry.is_regular_file() || entry.path().filename() == ".keep") continue;
      SCOPED_TRACE(entry.path().string());
      ++files;
      const std::string bytes = ReadBytes(entry.path());
      EXPECT_EQ(RoundTripFault(D(), bytes, ReaderUnderTest::kWholeFile), "");
      EXPECT_EQ(RoundTripFault(D(), bytes, ReaderUnderTest::kEntityOnly), "");
    }
  }
  // Without this count, empty folders would let the test pass with nothing read.
  EXPECT_GE(files, 3);
}

}  // namespace
}  // namespace qbx::geometry::testing
