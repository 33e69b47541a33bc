// The geometry file: its bytes, the two readers, and write-read-write
// stability on random drawings.
#include "geometry/core/geometry_file.h"

#include <cmath>
#include <limits>
#include <random>

#include "platform/format/picture_format.h"
#include "geometry/core/file_names.h"
#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {
namespace {

// Fills the tables of one drawing, turns them into file text and compares the bytes, or feeds
// hand-written rows to a reader and checks which slots and state values come out. Two readers are
// exercised: the whole reader, which also takes settings and motions, and the append reader, which
// adds entities to a drawing that already has some. The fixture's drawing, scripted window and
// prompter last through a test, so cases that share a test clear the tables or the recorded calls
// before the next check. Messages, pointer changes and the Modified flag are checked along with
// the data, since callers see a refusal through them.
class GeometryFileTest : public GeometryTest {};

// The row that closes the entity part and, a second time, the motion part. It has a blank before
// the line end, as entity and motion rows do; settings rows have none there, so the two forms
// can't share a builder.
constexpr const char* kEnd = "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \r\n";

// Builds the eight settings rows from values given as printed text, so the expected digits don't
// pass through the number formatting under test. The setting number is the index plus one, and two
// blanks follow the value: values[0] = "0.5" gives " 100  0  0  1 0.5  0.0 ...". The array must
// hold eight strings.
std::string SettingsRows(const char* const values[8]) {
  std::string out;
  for (int i = 0; i < 8; ++i) {
    out += " 100  0  0  " + std::to_string(i + 1) + " " + values[i] +
           "  0.0 0.0 0.0 0.0 0.0 0.0\r\n";
  }
  return out;
}

TEST_F(GeometryFileTest, FreshDrawingsWriteSettingsEndStartBlockEnd) {
  struct Case {
    bool metric, lathe;
    // In setting order 1 to 8: tool diameter, stock allowance, feed rate, lathe compensation,
    // clearance Z, depth Z, show tool, spindle up. Index 4 is therefore setting 5, the clearance
    // plane.
    const char* settings[8];
  } cases[] = {
      // Setting 4, the lathe compensation, is None until one is chosen.
      {false, false, {"0.5", "0.0", "5.0", "0.0", "0.1", "-0.5", "-1.0", "-1.0"}},
      {false, true, {"0.0625", "0.0", "0.005", "0.0", "0.1", "-0.5", "-1.0", "-1.0"}},
      {true, false, {"10.0", "0.0", "12.0", "0.0", "2.0", "-10.0", "-1.0", "-1.0"}},
      {true, true, {"1.0", "0.0", "0.1", "0.0", "2.0", "-10.0", "-1.0", "-1.0"}},
  };
  // The machine is chosen before the drawing is reset because the defaults depend on it: the feed
  // is 5.0 on an inch mill, 0.005 on an inch lathe and 12.0 on a metric mill.
  for (const Case& c : cases) {
    shell::ResetProgramState();
    UseMachine(c.metric, c.lathe);
    ResetForWindowLoad(D());
    // The start block: above the origin, at the clearance plane on a mill.
    const std::string startZ = c.lathe ? "0.0" : c.settings[4];
    // With no entities the first end row follows the settings directly. The motion part still has
    // one row, because the start block is kind 0 and a free motion slot is -1; for entities kind 0
    // is the free one.
    const std::string want = SettingsRows(c.settings) + kEnd + " 0  12  0  0 0.0 0.0 " + startZ +
                             " 0.0 0.0 0.0 0.0 \r\n" + kEnd;
    EXPECT_EQ(GeometryFileText(D()), want) << c.metric << c.lathe;
  }
}

// Slots 2 and 5 stay free and leave no trace in the text, so the rows close up. The columns are
// kind, color, layer, mark, then seven reals; for entities these are X1, Y1, radius, X2, Y2 and
// the two angles.
TEST_F(GeometryFileTest, EveryRowKindIsWrittenInItsOwnForm) {
  D().Entities[1] = MakeEntity(entity_kind::kPoint, -1.25f, 2.5f, 0, 0, 0, 0, 0, 0);
  D().Entities[3] = MakeEntity(entity_kind::kLine, 0, 0, 0, 1234567.5f, -0.5f);
  D().Entities[3].Layer = 7;
  // A negative number puts its sign where a positive one has a second blank: the row reads "7
  // -100" here, but "0  0" for the neighbours.
  D().Entities[3].Mark = -100;
  // Angles are kept in radians and written in degrees: 6.2831855 times 57.29577951 prints as
  // 360.00001, because the float lies slightly above two pi.
  D().Entities[4] = MakeEntity(entity_kind::kArc, 5, 5, 2, 0, 0, 0, 6.2831855f, 15);
  D().Entities[6] = MakeEntity(entity_kind::kText, 1, 1, 0.25f);
  D().Entities[6].FontName = "Arial";
  // The inner quote is written as it is, neither doubled nor escaped, so a reader has to take the
  // last quote of the row as the end of the text.
  D().Entities[6].Text = "5\" DIA, R 2";
  D().ToolMotions[2] = MakeMotion(motion_kind::kLinear, 2, 1, -0.5f, 0, 0, 0.1f, 5);
  // An arc motion has its angles in the fourth and fifth reals, not the sixth and seventh as an
  // arc entity has. Here 4.712389 and 3.1415927 become 270.0000007 and 180.000005, while -0.5 and
  // 5 are a depth and a feed and stay unconverted.
  D().ToolMotions[3] = MakeMotion(motion_kind::kClockwise, 2, 2, 1, 4.712389f, 3.1415927f, -0.5f, 5);
  // Frees the start block, so the motion part begins with the row from slot 2.
  D().ToolMotions[1].Kind = motion_kind::kFree;
  const std::string text = GeometryFileText(D());
  // Cuts off the settings rows. The pattern can't match inside one of them, as their first column
  // is 100.
  const std::string rows = text.substr(text.find(" 1  0  0"));
  EXPECT_EQ(rows,
            " 1  0  0  0 -1.25 2.5 0.0 0.0 0.0 0.0 0.0 \r\n"
            " 2  11  7 -100 0.0 0.0 0.0 1234567.5 -0.5 0.0 0.0 \r\n"
            " 3  15  0  0 5.0 5.0 2.0 0.0 0.0 0.0 360.00001 \r\n"
            " 4  11  0  0 1.0 1.0 0.25 0.0 0.0 0.0 0.0  \"Arial\" \"5\" DIA, R 2\"\r\n"
            "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \r\n"
            " 1  12  1  0 2.0 1.0 -0.5 0.0 0.0 0.1 5.0 \r\n"
            " 2  12  1  0 2.0 2.0 1.0 270.0000007 180.000005 -0.5 5.0 \r\n"
            "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \r\n");
}

// The extension is looked for after the last slash, so the dot in "/a.b/PART" doesn't count. An
// extension that is already there wins over the default, whatever its case.
TEST_F(GeometryFileTest, WriteAppendsTheExtensionToTheFileNameOnly) {
  EXPECT_EQ(WithDefaultExtension("PART", ".QBG"), "PART.QBG");
  EXPECT_EQ(WithDefaultExtension("/a.b/PART", ".QBG"), "/a.b/PART.QBG");
  EXPECT_EQ(WithDefaultExtension("/a.b/PART.OUT", ".QBG"), "/a.b/PART.OUT");
  EXPECT_EQ(WithDefaultExtension("part.qbg", ".DXF"), "part.qbg");

  std::string path = (Folder() / "sub.d" / "PART").string();
  std::filesystem::create_directories(Folder() / "sub.d");
  D().State.Modified = true;
  // The path is passed by reference and comes back with the extension added; a caller that shows
  // or remembers the name has to use it after the call.
  EXPECT_TRUE(WriteGeometryFile(D(), window_, path));
  EXPECT_EQ(path, (Folder() / "sub.d" / "PART.QBG").string());
  EXPECT_EQ(ReadBytes(path), GeometryFileText(D()));
  EXPECT_FALSE(D().State.Modified);
  const auto pointers = window_.CallsOf(ScriptedWindow::Kind::Pointer);
  ASSERT_EQ(pointers.size(), 2u);
  EXPECT_EQ(pointers[0].pointer, Pointer::Busy);
  EXPECT_EQ(pointers[1].pointer, Pointer::Restore);
}

TEST_F(GeometryFileTest, RefusedWritesKeepTheOldFileAndTheModifiedFlag) {
  const auto file = Folder() / "OLD.QBG";
  WriteBytes(file, "old drawing");
  D().State.Modified = true;

  // A value no reader would take back.
  D().Entities[2] = MakeEntity(entity_kind::kLine, 0, std::numeric_limits<float>::infinity());
  // Slot 2 holds an infinite Y1. The write is refused with a message that names the slot, and the
  // bytes already on disk stay as they were.
  std::string path = file.string();
  EXPECT_FALSE(WriteGeometryFile(D(), window_, path));
  ASSERT_EQ(prompter_.Messages().size(), 1u);
  EXPECT_NE(prompter_.Messages()[0].find("Entity 2"), std::string::npos);
  EXPECT_EQ(ReadBytes(file), "old drawing");
  EXPECT_TRUE(D().State.Modified);

  // A folder that does not exist.
  D().Entities[2].Y1 = 1;
  // With a finite Y1 the drawing itself can be written again, leaving the folder as the reason for
  // the refusal. The old message is dropped so that the full list can be compared.
  window_.ClearCalls();
  prompter_.ClearCalls();
  std::string missing = (Folder() / "no" / "X.QBG").string();
  EXPECT_FALSE(WriteGeometryFile(D(), window_, missing));
  EXPECT_EQ(prompter_.Messages(),
            std::vector<std::string>{"Can't create " + missing + ": No such file or directory"});
  EXPECT_TRUE(D().State.Modified);
}

// Settings are taken row by row, mixed with entities and in no fixed order; number 9 is skipped
// without a message. Values for whole-number settings are converted: 2.6 gives 3, 0.5 gives 0 and
// -0.5 gives -1. The later 70000.0 for setting 4 leaves the 3 in place.
TEST_F(GeometryFileTest, WholeReaderTakesSettingsToolAndExtents) {
  const std::string text =
      " 100  0  0  1 0.25  0.0 0.0 0.0 0.0 0.0 0.0\r\n"
      " 100  0  0  2 0.01  0.0 0.0 0.0 0.0 0.0 0.0\r\n"
      " 100  0  0  3 7.5  0.0 0.0 0.0 0.0 0.0 0.0\r\n"
      " 100  0  0  4 2.6  0.0 0.0 0.0 0.0 0.0 0.0\r\n"
      " 100  0  0  5 0.2  0.0 0.0 0.0 0.0 0.0 0.0\r\n"
      " 100  0  0  6 -0.75  0.0 0.0 0.0 0.0 0.0 0.0\r\n"
      " 100  0  0  7 0.5  0.0 0.0 0.0 0.0 0.0 0.0\r\n"
      " 100  0  0  9 99.0  0.0 0.0 0.0 0.0 0.0 0.0\r\n"  // unknown setting
      " 100  0  0  8 -0.5  0.0 0.0 0.0 0.0 0.0 0.0\r\n"
      " 3  11  0  0 0.0 0.0 1.0 0.0 0.0 -90.0 360.00001 \r\n"
      " 100  0  0  4 70000.0  0.0 0.0 0.0 0.0 0.0 0.0\r\n"  // out of range: ignored
      " 2  11  0  0 0.0 0.0 0.0 10.0 2.0 0.0 0.0 \r\n"
      "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \r\n"
      " 0  12  1  0 1.0 1.0 0.2 0.0 0.0 0.2 0.0 \r\n"
      " 3  12  1  0 1.0 0.0 1.0 90.0 180.0 -0.25 7.5 \r\n"
      "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 \r\n";
  EXPECT_EQ(ReadGeometryText(D(), window_, text, "T.QBG"), ReadStatus::kRead);
  EXPECT_TRUE(prompter_.Messages().empty());
  const DrawingState& s = D().State;
  EXPECT_FLOAT_EQ(s.ToolDiameter, 0.25f);
  EXPECT_FLOAT_EQ(s.StockAllowance, 0.01f);
  EXPECT_FLOAT_EQ(s.FeedRate, 7.5f);
  EXPECT_EQ(s.LatheComp, 3);
  EXPECT_FLOAT_EQ(s.ZClear, 0.2f);
  EXPECT_FLOAT_EQ(s.ZDepth, -0.75f);
  EXPECT_EQ(s.ShowTool, 0);
  EXPECT_EQ(s.SpindleUp, -1);
  // The tool-path values follow the file's tool.
  EXPECT_FLOAT_EQ(s.ToolRadius, 0.135f);
  // Settings rows take no slot; the whole reader keeps a negative angle.
  EXPECT_EQ(D().Entities[1].Kind, 3);
  // -90 degrees stays -1.5707963 here, whereas the append reader would turn it into 4.712389.
  EXPECT_FLOAT_EQ(D().Entities[1].A1, -1.5707963f);
  EXPECT_EQ(D().Entities[1].A2, 6.2831855f);
  EXPECT_EQ(D().Entities[2].Kind, 2);
  EXPECT_EQ(D().Entities[3].Kind, 0);
  // The last motion is an arc: the tool stands at its end angle, at its Z.
  EXPECT_EQ(D().ToolMotions[2].Kind, 3);
  // The motion has its centre at (1, 0), radius 1 and end angle 180 degrees, so the tool ends at X
  // = 1 - 1 = 0 and Y = 0.
  EXPECT_NEAR(s.ToolX, 0, 1e-6);
  EXPECT_NEAR(s.ToolY, 0, 1e-6);
  EXPECT_EQ(s.ToolZ, -0.25f);
  EXPECT_EQ(D().ToolMotions[3].Kind, -1);
  // Extents of the arc's circle and the line and motions: X -1..10, Y -1..2.
  EXPECT_FLOAT_EQ(window_.View().ViewWindow.XMin, -1 - 0.55f);
  // The margin is a twentieth of the span: 11 wide gives 0.55, and 3 high gives 0.15.
  EXPECT_FLOAT_EQ(window_.View().ViewWindow.XMax, 10 + 0.55f);
  EXPECT_FLOAT_EQ(window_.View().ViewWindow.YMin, -1 - 0.15f);
  EXPECT_FLOAT_EQ(window_.View().ViewWindow.YMax, 2 + 0.15f);
  EXPECT_FALSE(s.Modified);
  const auto pointers = window_.CallsOf(ScriptedWindow::Kind::Pointer);
  ASSERT_FALSE(pointers.empty());
  EXPECT_EQ(pointers.back().pointer, Pointer::CrossHair);
}

TEST_F(GeometryFileTest, WholeReaderEdgeFiles) {
  // A plunge as the last motion; a zero tool gives no tool radius.
  ReadGeometryText(D(), window_,
                   " 100  0  0  1 0.0  0.0 0.0 0.0 0.0 0.0 0.0\r\n"
                   " 100  0  0  2 0.5  0.0 0.0 0.0 0.0 0.0 0.0\r\n" + std::string(kEnd) +
                       " 1  12  1  0 1.0 2.0 -0.5 1.0 2.0 0.1 5.0 \r\n" + kEnd,
                   "A");
  // A linear motion carries its end point in the first three reals and its start in the next
  // three, so the depth is the third value, -0.5, and not the 0.1 it started from.
  EXPECT_EQ(D().State.ToolZ, -0.5f);
  // Half the diameter plus the allowance would be 0.5; a diameter of zero overrides that sum.
  EXPECT_EQ(D().State.ToolRadius, 0);

  // Ending right after the entity end row: the start motion and the tool stay.
  ClearAll(D());
  ReadGeometryText(D(), window_, " 1  0  0  0 1.0 1.0 0.0 0.0 0.0 0.0 0.0 \r\n" + std::string(kEnd), "B");
  EXPECT_EQ(D().ToolMotions[1].Kind, 0);
  EXPECT_EQ(D().ToolMotions[2].Kind, -1);
  EXPECT_EQ(D().State.ToolX, 0);

  // Settings rows alone leave no entity behind.
  ClearAll(D());
  // The text has no end row either; running out of rows counts as a normal end.
  ReadGeometryText(D(), window_, " 100  0  0  1 0.3  0.0 0.0 0.0 0.0 0.0 0.0\r\n", "C");
  EXPECT_EQ(D().Entities[1].Kind, 0);
  EXPECT_FLOAT_EQ(D().State.ToolDiameter, 0.3f);

  // The DXF import's work file: six decimals, an end row, no motion part.
  ClearAll(D());
  EXPECT_EQ(ReadGeometryText(D(), window_, ReadBytes(QBG_CORPUS "/DXFTMP.QBG"), "DXFTMP.QBG"),
            ReadStatus::kRead);
  // Slot 4 filled and slot 5 free show that the end row closed the entities without taking a slot
  // itself.
  EXPECT_EQ(D().Entities[4].Kind, 1);
  EXPECT_EQ(D().Entities[5].Kind, 0);
  EXPECT_FLOAT_EQ(D().Entities[3].A2, -0.17453292f);
  EXPECT_EQ(D().ToolMotions[1].Kind, 0);

  // The engraver's work file without an end row.
  ClearAll(D());
  EXPECT_EQ(ReadGeometryText(D(), window_, ReadBytes(QBG_CORPUS "/INGQBG.TMP"), "ingqbg.tmp"),
            ReadStatus::kRead);
  EXPECT_EQ(D().Entities[3].Kind, 2);
  EXPECT_FLOAT_EQ(D().Entities[3].X2, 0.4f);
  EXPECT_TRUE(prompter_.Messages().empty());
}

// The point in slot 1 survives the whole reader, which means the file must be opened before the
// tables are cleared. Slot 2 staying free shows that the append reader added nothing.
TEST_F(GeometryFileTest, MissingFilesAreNamedAndLeaveTheTablesAlone) {
  D().Entities[1] = MakeEntity(entity_kind::kPoint, 1, 1);
  const std::string path = (Folder() / "NONE.QBG").string();
  EXPECT_EQ(ReadGeometryFile(D(), window_, path), ReadStatus::kNotOpened);
  EXPECT_EQ(AppendEntityFile(D(), window_, path), ReadStatus::kNotOpened);
  EXPECT_EQ(prompter_.Messages(),
            (std::vector<std::string>{"Can't Open File " + path, "Can't Open File " + path}));
  EXPECT_EQ(D().Entities[1].Kind, 1);
  EXPECT_EQ(D().Entities[2].Kind, 0);
}

// Slots 1 and 3 are taken, so the three new entities fill the gaps in order: arc in 2, text in 4,
// line in 5. The point after the end row is not read, which leaves slot 6 free.
TEST_F(GeometryFileTest, AppendTurnsAnglesIntoOneTurnAndAddsThroughAddEntity) {
  D().Entities[1] = MakeEntity(entity_kind::kPoint, 1, 1);
  D().Entities[3] = MakeEntity(entity_kind::kPoint, 3, 3);
  D().State.Modified = false;
  // These rows have single blanks and no blank at the end, unlike written ones, so fields must be
  // split at blanks and not by column.
  const std::string text =
      " 3 11 0 5 0.0 0.0 1.0 0.0 0.0 -90.0 -1e10\r\n"
      " 100 0 0 1 9.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n"  // no setting in an entity-only file
      " 4 11 0 0 1.0 1.0 0.5 0.0 0.0 0.0 0.0 \"Simplex\" \"A \"B\"\"  \r\n"
      " 2 11 0 0 0.0 0.0 0.0 1.0 1.0 0.0 0.0\r\n"
      "-999 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\r\n"
      " 1 11 0 0 9.0 9.0 0.0 0.0 0.0 0.0 0.0\r\n";
  EXPECT_EQ(AppendEntityText(D(), window_, text, "ingqbg.tmp"), ReadStatus::kRead);
  const Entity& arc = D().Entities[2];
  EXPECT_EQ(arc.Kind, 3);
  EXPECT_EQ(arc.Mark, 0);  // the Mark read is not kept
  EXPECT_FLOAT_EQ(arc.A1, 4.712389f);
  // -1e10 degrees is about -1.7e8 radians, where neighbouring floats are 16 apart. The check is
  // therefore on the range, from 0 to below one turn, and not on a value.
  EXPECT_GE(arc.A2, 0);
  EXPECT_LT(arc.A2, 6.2831855f);
  EXPECT_EQ(D().Entities[4].Kind, 4);
  EXPECT_EQ(D().Entities[4].FontName, "Simplex");
  // The text runs from its opening quote to the last quote in the row, with the blanks after it
  // ignored, so the inner pair around B is kept.
  EXPECT_EQ(D().Entities[4].Text, "A \"B\"");
  EXPECT_EQ(D().Entities[5].Kind, 2);
  EXPECT_EQ(D().Entities[6].Kind, 0);
  EXPECT_FLOAT_EQ(D().State.ToolDiameter, 0.5f);
  EXPECT_EQ(D().State.LastEntitySlot, 5);
  EXPECT_TRUE(D().State.Modified);
  EXPECT_EQ(window_.CallsOf(ScriptedWindow::Kind::DrawEntity).size(), 3u);
}

// One slot is left for 500 rows. The first row fills it, the second meets the full table and gives
// the message, and the reader must stop there: going on would repeat the message for the remaining
// rows.
TEST_F(GeometryFileTest, AppendStopsAtAFullTableWithOneMessage) {
  for (int i = 1; i < kTableSlots; ++i) D().Entities[i] = MakeEntity(entity_kind::kPoint, 0, 0);
  std::string text;
  for (int i = 0; i < 500; ++i) text += " 1 11 0 0 1.0 1.0 0.0 0.0 0.0 0.0 0.0\r\n";
  AppendEntityText(D(), window_, text, "ingqbg.tmp");
  EXPECT_EQ(D().Entities[kTableSlots].X1, 1);
  EXPECT_EQ(prompter_.Messages(),
            std::vector<std::string>{"Too Many Entities, No more may be defined"});
}

// Random drawings: gaps, texts with blanks and quotes, full circles, values
// from 1e-6 to 1e6. Written, read and written again, the bytes are the same.
TEST_F(GeometryFileTest, WriteReadWriteGivesTheSameBytes) {
  std::mt19937 rng(20181);
  std::uniform_real_distribution<float> exponent(-6, 6);
  std::uniform_int_distribution<int> coin(0, 3);
  // A quarter of the values are negative, three sixteenths are zero and the rest are positive,
  // with magnitudes spread evenly over the powers of ten.
  auto value = [&] {
    const float v = std::pow(10.0f, exponent(rng));
    return coin(rng) == 0 ? -v : (coin(rng) == 0 ? 0.0f : v);
  };
  const char* texts[] = {"", "PART 1", "5\" DIA", "\"quoted\"", "a \" b", "x\" ", "tab\there"};
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    ClearAll(D());
    // Steps of 1, 41, 81 or 121 slots leave gaps of varying width between entities.
    for (int slot = 1; slot <= kTableSlots; slot += 1 + coin(rng) * 40) {
      Entity e = MakeEntity(static_cast<int16_t>(1 + (slot % 4)), value(), value(), value(),
                            value(), value(), value(), value(), static_cast<int16_t>(slot % 16));
      if (slot % 7 == 0) {  // a full circle
        e.Kind = entity_kind::kArc;
        e.A1 = 0;
        e.A2 = 6.2831855f;
      }
      e.Layer = static_cast<int16_t>(slot % 256);
      e.Mark = slot % 5 == 0 ? 100 : 0;
      if (e.Kind == entity_kind::kText) {
        e.FontName = "Font " + std::to_string(slot % 3);
        e.Text = texts[slot % 7];
      }
      D().Entities[slot] = e;
    }
    for (int slot = 1; slot <= 3000; slot += 1 + coin(rng)) {
      D().ToolMotions[slot] = MakeMotion(static_cast<int16_t>(slot % 4), value(), value(), value(),
                                         value(), value(), value(), value());
    }
    D().State.ToolDiameter = value();
    D().State.FeedRate = value();
    const std::string first = GeometryFileText(D());
    ClearAll(D());
    ASSERT_EQ(ReadGeometryText(D(), window_, first, "first"), ReadStatus::kRead)
        << (prompter_.Messages().empty() ? "" : prompter_.Messages().back());
    // The comparison is on bytes, not on tables: reading closes the gaps, so entities and motions
    // come back in other slots, while free slots don't appear in the text.
    EXPECT_EQ(GeometryFileText(D()), first);
  }
}

// Whole values and zero take a short way; they must read as the picture
// writes them.
TEST_F(GeometryFileTest, RealsAreWrittenAsThePictureWritesThem) {
  // 1e-7 is the last place that seven decimals can show, and -0.00000005 is half of it. The last
  // two values land in the angle fields and are multiplied before they are formatted.
  const float values[7] = {-0.0f, -3, 999999995904.0f, 1e-7f, -0.00000005f, 0.49999997f, -1e20f};
  Entity e = MakeEntity(entity_kind::kLine, 0, 0);
  // Overwrites seven reals starting at X1, so the order of these members in Entity has to match
  // the order of the columns in a row.
  std::copy(values, values + 7, &e.X1);
  D().Entities[1] = e;
  const std::string text = GeometryFileText(D());
  std::string want = " 2  11  0  0 ";
  for (int i = 0; i < 5; ++i) want += format::FormatNumber(values[i], "###0.0######") + " ";
  // The factor is applied in double precision; a float product could differ in the printed digits.
  for (int i = 5; i < 7; ++i) {
    want += format::FormatNumber(static_cast<double>(values[i]) * 57.29577951, "###0.0######") + " ";
  }
  EXPECT_NE(text.find(want + "\r\n"), std::string::npos) << want;
}

TEST_F(GeometryFileTest, AFullCircleKeepsItsSingleValue) {
  D().Entities[1] = MakeEntity(entity_kind::kArc, 0, 0, 1, 0, 0, 0, 6.2831855f);
  const std::string text = GeometryFileText(D());
  EXPECT_NE(text.find(" 0.0 360.00001 \r\n"), std::string::npos);
  ClearAll(D());
  ReadGeometryText(D(), window_, text, "x");
  // Compared exactly, since EXPECT_FLOAT_EQ would accept a neighbouring float.
  EXPECT_EQ(D().Entities[1].A2, 6.2831855f);
}

}  // namespace
}  // namespace qbx::geometry::testing
