// Lathe peck drilling, the ellipse and thread milling, through the files they
// write. Expected lines were worked out by hand and with a small float32
// script, not taken from the code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "generators/core/ellipse_path.h"
#include "generators/core/lathe_peck.h"
#include "generators/core/thread_mill.h"
#include "platform/toolpath/toolpath_file.h"
#include "platform/testing/temp_folder.h"

namespace qbx::generators {
namespace {

namespace fs = std::filesystem;
using toolpath::ToolpathOutcome;

// GoogleTest builds a new fixture object for each test, so each one writes into its own folder.
// The tests that only call the visitors or checks do not need it and use plain TEST.
class MotionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
  }
  fs::path File() const { return folder_ / "NCCODE.DAT"; }
  // Splits the file at CR LF. Text after the last CR LF is kept and marked, so a missing line end
  // makes the comparison fail instead of passing unseen. A file that cannot be read gives no lines
  // at all.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    const std::string text = toolpath::ReadWholeFile(File()).value_or("");
    std::size_t pos = 0;
    while (pos < text.size()) {
      const std::size_t end = text.find("\r\n", pos);
      if (end == std::string::npos) {
        out.push_back(text.substr(pos) + "<no CR LF>");
        break;
      }
      out.push_back(text.substr(pos, end - pos));
      // Skips both characters of the line end. After a final CR LF pos equals the size and the
      // loop stops, so no empty last line is added.
      pos = end + 2;
    }
    return out;
  }
  // Must stay declared before folder_: members are initialised in declaration order, and folder_
  // reads its path from temp_.
  qbx::tests::TempFolder temp_{"qbx-motion"};
  fs::path folder_ = temp_.Path();
};

// ---- lathe peck drilling ----------------------------------------------------

std::vector<std::pair<int, float>> PeckMoves(const LathePeck& p) {
  std::vector<std::pair<int, float>> out;
  // Collects the moves as raw floats, before they are turned into text, so the tests can compare
  // depths exactly. The code is widened to int to match std::make_pair(1, z).
  VisitLathePeck(p, [&](int16_t code, float z) { out.emplace_back(code, z); });
  return out;
}

// Each peck after the first takes three lines: out to the clearance, back in to 0.1 above the last
// depth, then feed. The pecks are 0.75, 0.375 and 0.1875; the next would be 0.09375 and is raised
// to 0.1. That makes 13 feeds and 1 + 1 + 12 x 3 + 1 = 39 moves.
TEST_F(MotionFiles, LathePeckDefaultsShrinkByPercentDownToTheTipAllowance) {
  ASSERT_EQ(WriteLathePeckDrill(File(), LathePeck{}), ToolpathOutcome::kWritten);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 40u);  // 39 moves and the end line
  EXPECT_EQ(lines[0], " 0  0.1 0.0 0.0 0.005");
  EXPECT_EQ(lines[1], " 1  -0.75 0.0 0.0 0.005");
  EXPECT_EQ(lines[2], " 0  0.1 0.0 0.0 0.005");
  EXPECT_EQ(lines[3], " 0  -0.65 0.0 0.0 0.005");
  EXPECT_EQ(lines[4], " 1  -1.125 0.0 0.0 0.005");  // 0.75 x 50 % off
  EXPECT_EQ(lines[7], " 1  -1.3125 0.0 0.0 0.005");
  EXPECT_EQ(lines[10], " 1  -1.4125 0.0 0.0 0.005");  // the 0.1 minimum
  // End Z -2 plus the tip allowance: half the diameter over the tangent of half the tip angle, 0.5
  // / tan(59) = 0.30043. The last peck is cut short to land there from -2.2125.
  EXPECT_EQ(lines[37], " 1  -2.30043 0.0 0.0 0.005");
  EXPECT_EQ(lines[38], " 0  0.1 0.0 0.0 0.005");
  EXPECT_EQ(lines[39], "-999.0");
}

TEST(LathePeck, EveryFeedStaysAboveTheEndAndTheLastIsExactlyThere) {
  struct Case {
    const char* name;
    LathePeck p;
    std::size_t moves;
  };
  LathePeck chip;
  // Without the full retract there is one move back between feeds instead of two, so the same 13
  // feeds take 1 + 1 + 12 x 2 + 1 = 27 moves.
  chip.fullRetract = false;
  LathePeck noReduction;
  // Four feeds, the last one only 0.05043 deep, give 1 + 1 + 3 x 3 + 1 = 12 moves.
  noReduction.reduction = 0;
  LathePeck bigMinimum;
  bigMinimum.minimumPeck = 1.0f;
  LathePeck negatives;
  // The same sizes as the defaults with the signs turned, so the count must again be 39.
  negatives.diameter = -1;
  negatives.tipAngle = -118;
  negatives.firstPeck = -0.75f;
  negatives.reduction = -50;
  negatives.clearance = -0.1f;
  LathePeck flatTip;
  // A flat tip needs no allowance and the end stays at -2.0. Ten feeds instead of 13 give 1 + 1 +
  // 9 x 3 + 1 = 30 moves.
  flatTip.tipAngle = 180;
  const Case cases[] = {
      {"chip break", chip, 27},
      {"no reduction", noReduction, 12},  // -0.75 -1.5 -2.25 then the end
      {"minimum above first", bigMinimum, 9},
      {"negatives as magnitudes", negatives, 39},
      {"flat tip", flatTip, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto moves = PeckMoves(c.p);
    const float zEnd = LathePeckEnd(c.p);
    ASSERT_EQ(moves.size(), c.moves);
    for (const auto& [code, z] : moves) {
      if (code == 1) {
        // Z falls as the drill goes in, so a feed below zEnd would cut too deep. There is no
        // tolerance here on purpose: the final peck has to be clamped, not merely come close.
        EXPECT_GE(z, zEnd);
      }
    }
    // The next to last move is the final feed, compared bit for bit with the computed end; the
    // last move is the rapid out.
    EXPECT_EQ(moves[moves.size() - 2], std::make_pair(1, zEnd));
    EXPECT_EQ(moves.back(), std::make_pair(0, c.p.startZ + std::fabs(c.p.clearance)));
  }
  EXPECT_NEAR(LathePeckEnd(flatTip), -2.0f, 1e-6f);
}

TEST(LathePeck, AFirstPeckBeyondTheEndDrillsStraightToIt) {
  LathePeck p;
  // The end becomes -0.3 - 0.30043 = -0.60043, which is above the first peck's -0.75. The peck is
  // clamped, leaving rapid, feed and rapid.
  p.endZ = -0.3f;
  const auto moves = PeckMoves(p);
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[0], std::make_pair(0, 0.1f));
  EXPECT_EQ(toolpath::ProgramNumberText(moves[1].second), "-0.60043");
  EXPECT_EQ(moves[1].first, 1);
  EXPECT_EQ(moves[2], std::make_pair(0, 0.1f));
}

TEST(LathePeck, RefusesValuesThatNeverEndOrCutTheWrongWay) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. Each
    // one changes a fresh set of defaults.
    void (*change)(LathePeck&);
    LathePeckField field;
  };
  // kNone marks a refusal that no single field accounts for. Over budget: nearly 100 units at 1e-6
  // a peck is close to 100 million pecks. Lost in rounding: floats near 1000 lie about 6e-5 apart,
  // so subtracting 1e-9 leaves Z unchanged and the drilling would not advance.
  const Case cases[] = {
      {"min peck 0", [](LathePeck& p) { p.minimumPeck = 0; }, LathePeckField::kMinimumPeck},
      {"min peck negative", [](LathePeck& p) { p.minimumPeck = -0.1f; }, LathePeckField::kMinimumPeck},
      {"tip 0", [](LathePeck& p) { p.tipAngle = 0; }, LathePeckField::kTipAngle},
      {"tip above 180", [](LathePeck& p) { p.tipAngle = 181; }, LathePeckField::kTipAngle},
      {"clearance 0", [](LathePeck& p) { p.clearance = 0; }, LathePeckField::kClearance},
      {"diameter 0", [](LathePeck& p) { p.diameter = 0; }, LathePeckField::kDiameter},
      {"first peck 0", [](LathePeck& p) { p.firstPeck = 0; }, LathePeckField::kFirstPeck},
      {"feed 0", [](LathePeck& p) { p.feed = 0; }, LathePeckField::kFeed},
      {"feed negative", [](LathePeck& p) { p.feed = -0.005f; }, LathePeckField::kFeed},
      // Start 0, end 2: the drill would feed away from the work to +1.7.
      {"end above the start", [](LathePeck& p) { p.endZ = 2; }, LathePeckField::kEndZ},
      {"end at the start", [](LathePeck& p) { p.endZ = 0; }, LathePeckField::kEndZ},
      {"over budget", [](LathePeck& p) { p.minimumPeck = 1e-6f; p.endZ = -100; }, LathePeckField::kNone},
      {"peck lost in rounding", [](LathePeck& p) { p.minimumPeck = 1e-9f; p.startZ = 1000; p.endZ = 0; p.firstPeck = 1; p.reduction = 100; }, LathePeckField::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LathePeck p;
    c.change(p);
    const auto refusal = CheckLathePeck(p);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->field, c.field);
  }
  LathePeck flat;
  // 180 is the upper limit and still allowed; the table refuses 181.
  flat.tipAngle = 180;
  EXPECT_FALSE(CheckLathePeck(flat).has_value());
  // The folded fields take either sign.
  LathePeck folded;
  // Only these four are taken as magnitudes here. The minimum peck and the feed are refused when
  // negative, as the table shows.
  folded.diameter = -1.0f;
  folded.tipAngle = -118.0f;
  folded.firstPeck = -0.75f;
  folded.clearance = -0.1f;
  EXPECT_FALSE(CheckLathePeck(folded).has_value());
  // The untouched defaults must pass, otherwise the refusals in the table would say nothing about
  // the field that was changed.
  EXPECT_FALSE(CheckLathePeck(LathePeck{}).has_value());
}

// ---- ellipse ------------------------------------------------------------------

std::vector<float> Angles(const EllipsePath& p) {
  std::vector<float> out;
  // Returns the angles in radians, in the order they are visited.
  VisitEllipseAngles(p, [&](float t) { out.push_back(t); }, 1000000);
  return out;
}

TEST(Ellipse, PointCountsAndTheFarLimit) {
  // Uses the same shortened degree factor as the other expected values in these tests, not M_PI.
  const float full = static_cast<float>(360 * 0.0174532925);
  struct Case {
    const char* name;
    bool ccw;
    float increment;
    std::size_t points;
    float last;  // the last angle, radians
  };
  // A full turn has 360 / increment steps and one point more: 360 / 5 + 1 = 73, 360 / 7.5 + 1 =
  // 49. Clockwise runs from the end angle down to the start, so its last angle is near 0.
  const Case cases[] = {
      {"cw by 5", false, 5, 73, 0.0f},       // just above 0
      {"ccw by 5", true, 5, 73, full},       // just below 360
      {"ccw by 7.5", true, 7.5f, 49, full},  // the far limit added
      {"cw by 7.5", false, 7.5f, 49, 0.0f},
      {"ccw by 1", true, 1, 361, full},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EllipsePath p;
    p.ccw = c.ccw;
    p.increment = c.increment;
    const auto angles = Angles(p);
    ASSERT_EQ(angles.size(), c.points);
    // The tolerance leaves room for the rounding that builds up when the angle is stepped in
    // floats.
    EXPECT_NEAR(angles.back(), c.last, 1e-4);
    // Two records come on top of the points: the rapid to the first point at clearance and the
    // rapid up from the last one.
    EXPECT_EQ(CountEllipsePath(p), static_cast<long long>(c.points) + 2);
  }
  EllipsePath same;
  same.startAngle = same.endAngle = 90;
  EXPECT_TRUE(Angles(same).empty());
}

TEST_F(MotionFiles, EllipseDefaultsRunFromTheClearanceRoundAndUp) {
  ASSERT_EQ(WriteEllipsePath(File(), EllipsePath{}), ToolpathOutcome::kWritten);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 76u);  // 75 records and the end line
  // X is the half axis plus the tool radius: 1.5 + 0.25 = 1.75.
  EXPECT_EQ(lines[0], " 0  1.75 0.0 0.1 7.5");
  EXPECT_EQ(lines[1], " 1  1.75 0.0 -0.5 7.5");
  // The last step lands 1.4e-6 rad above 0: the contour closes there.
  EXPECT_EQ(lines[73], " 1  1.75 0.000002 -0.5 7.5");
  // Y follows from that small angle: 0.75 x 1.4e-6 on the ellipse plus 0.25 x 2 x 1.4e-6 along its
  // normal is about 1.75e-6, shown as 0.000002. The retract keeps this X and Y and changes only Z.
  EXPECT_EQ(lines[74], " 0  1.75 0.000002 0.1 7.5");
  EXPECT_EQ(lines[75], "-999.0");

  EllipsePath none;
  // The writer accepts an empty sweep and writes just the end line, although CheckEllipsePath
  // refuses equal angles.
  none.startAngle = none.endAngle = 45;
  ASSERT_EQ(WriteEllipsePath(File(), none), ToolpathOutcome::kWritten);
  EXPECT_EQ(Lines(), std::vector<std::string>{"-999.0"});
}

TEST(Ellipse, TheOffsetIsTrueAndTheVerticesStay) {
  // At 38 degrees the old a + r, b + r form lies 0.0116 too close to the part.
  EllipsePath p;
  const float theta = static_cast<float>(38 * 0.0174532925);
  const PlanePoint q = EllipsePoint(p, theta);
  // Searches the part outline for the point nearest to the tool centre, independently of the
  // offset formula. The 200000 samples lie less than 5e-5 apart, so the error in the distance
  // stays far below the 1e-5 allowed.
  double best = 1e9;
  for (int i = 0; i < 200000; ++i) {
    const double t = 2 * M_PI * i / 200000;
    best = std::min(best, std::hypot(q.x - 1.5 * std::cos(t), q.y - 0.75 * std::sin(t)));
  }
  EXPECT_NEAR(best, 0.25, 1e-5);
  // Vertices: a + r on X, b + r on Y; inside a - r and b - r.
  EXPECT_FLOAT_EQ(EllipsePoint(p, 0).x, 1.75f);
  // 0.75 + 0.25 = 1.0 outside; on the inside the same radius is subtracted, giving 1.25 on X and
  // 0.5 on Y.
  EXPECT_NEAR(EllipsePoint(p, static_cast<float>(M_PI / 2)).y, 1.0f, 1e-6);
  p.inside = true;
  EXPECT_FLOAT_EQ(EllipsePoint(p, 0).x, 1.25f);
  EXPECT_NEAR(EllipsePoint(p, static_cast<float>(M_PI / 2)).y, 0.5f, 1e-6);
  // A tilt of 90 turns the major axis onto Y.
  p.inside = false;
  // The tilt is applied before the move to the centre: 1.75, 0 turns to 0, 1.75 and then shifts to
  // 1, 3.75. Turning after the shift would give -2, 2.75.
  p.tilt = 90;
  p.centerX = 1;
  p.centerY = 2;
  const PlanePoint v = EllipsePoint(p, 0);
  EXPECT_NEAR(v.x, 1.0f, 1e-6);
  EXPECT_NEAR(v.y, 3.75f, 1e-6);
}

TEST(Ellipse, Refusals) {
  struct Case {
    const char* name;
    void (*change)(EllipsePath&);
    EllipseField field;
  };
  // The end must lie above the start in both directions; ccw changes the order of travel, not how
  // the sweep is entered. From -10 to 360.5 is 370.5 degrees, more than a turn. An increment of
  // 1e-4 needs 3.6 million points, beyond the record budget.
  const Case cases[] = {
      {"increment 0", [](EllipsePath& p) { p.increment = 0; }, EllipseField::kIncrement},
      {"increment negative", [](EllipsePath& p) { p.increment = -5; }, EllipseField::kIncrement},
      {"major 0", [](EllipsePath& p) { p.majorAxis = 0; }, EllipseField::kMajorAxis},
      {"minor negative", [](EllipsePath& p) { p.minorAxis = -1; }, EllipseField::kMinorAxis},
      // min(A,B)^2/max(A,B) = 0.75^2/1.5 = 0.375
      {"inside at the curvature", [](EllipsePath& p) { p.inside = true; p.toolDiameter = 0.75f; }, EllipseField::kToolDiameter},
      {"clearance at depth", [](EllipsePath& p) { p.clearance = -0.5f; }, EllipseField::kClearance},
      // A negative tool puts the cutter inside the outline it should clear.
      {"tool negative", [](EllipsePath& p) { p.toolDiameter = -0.5f; }, EllipseField::kToolDiameter},
      {"tool 0", [](EllipsePath& p) { p.toolDiameter = 0; }, EllipseField::kToolDiameter},
      {"tool negative inside", [](EllipsePath& p) { p.inside = true; p.toolDiameter = -0.5f; }, EllipseField::kToolDiameter},
      {"feed 0", [](EllipsePath& p) { p.feed = 0; }, EllipseField::kFeed},
      {"end before start", [](EllipsePath& p) { p.startAngle = 270; p.endAngle = 90; }, EllipseField::kEndAngle},
      {"end before start ccw", [](EllipsePath& p) { p.ccw = true; p.startAngle = 270; p.endAngle = 90; }, EllipseField::kEndAngle},
      {"end at start", [](EllipsePath& p) { p.startAngle = 90; p.endAngle = 90; }, EllipseField::kEndAngle},
      {"more than a turn", [](EllipsePath& p) { p.startAngle = -10; p.endAngle = 360.5f; }, EllipseField::kEndAngle},
      {"over budget", [](EllipsePath& p) { p.increment = 1e-4f; }, EllipseField::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EllipsePath p;
    c.change(p);
    const auto refusal = CheckEllipsePath(p);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->field, c.field);
  }
  EllipsePath fits;
  fits.inside = true;
  // A radius of 0.37 is just below the 0.375 curvature limit, where the table's 0.75 tool sits
  // exactly on it and is refused.
  fits.toolDiameter = 0.74f;
  EXPECT_FALSE(CheckEllipsePath(fits).has_value());
}

// ---- thread milling -----------------------------------------------------------

TEST(ThreadMill, SegmentsPerTurnAndTheExactLead) {
  struct Case {
    float step;
    long long n;
  };
  // The quotient is cut down to a whole number: 360 / 7 = 51.4 gives 51. The float 0.1 is slightly
  // above 0.1, so its quotient falls just short of 3600 and gives 3599. A step of 400 leaves no
  // whole segment and gives 360.
  for (const Case c : {Case{1, 360}, Case{3, 120}, Case{7, 51}, Case{0.1f, 3599}, Case{400, 360}}) {
    SCOPED_TRACE(c.step);
    EXPECT_EQ(SegmentsPerTurn(c.step), c.n);
  }
  // Steps that divide 360 advance by the step itself, bit for bit.
  EXPECT_EQ(SegmentAngle(1), static_cast<float>(1.0f * 0.0174532925));
  EXPECT_EQ(SegmentAngle(3), static_cast<float>(3.0f * 0.0174532925));
  // The angle is spread again over the whole segments. 51 steps of 7 degrees would reach only 357,
  // while 51 steps of 360 / 51 = 7.0588 close the turn, so each turn keeps its full lead.
  EXPECT_FLOAT_EQ(SegmentAngle(7), static_cast<float>(360.0 / 51 * 0.0174532925));
  EXPECT_FLOAT_EQ(SegmentAngle(0.1f), static_cast<float>(360.0 / 3599 * 0.0174532925));
}

TEST_F(MotionFiles, ThreadMillDefaultsStartTheHelixAtFirstZ) {
  ThreadMill p;
  ASSERT_EQ(WriteThreadMill(File(), p), ToolpathOutcome::kWritten);
  const auto lines = Lines();
  // 5 threads of 360 segments are 1800 moves; three moves in, two moves out and the end line make
  // 1806.
  ASSERT_EQ(lines.size(), 1806u);
  const std::vector<std::string> head = {
      " 0  0.0 0.0 0.1 5.0",
      " 1  0.0 0.0 0.0 5.0",
      " 1  0.25 0.0 0.0 5.0",
      " 1  0.25 0.0 -0.000174 5.0",
      " 1  0.249962 -0.004363 -0.000347 5.0",
      " 1  0.249848 -0.008725 -0.000521 5.0",
  };
  // The depth is 5 x 0.0625 = 0.3125. The helix moves start at angle 0, so the last one lies one
  // segment short of it before the tool returns to the centre.
  const std::vector<std::string> tail = {
      " 1  0.249963 0.004276 -0.3125 5.0",
      " 1  0.0 0.0 -0.3125 5.0",
      " 0  0.0 0.0 0.1 5.0",
      "-999.0",
  };
  // The helix radius is (1.0 - 0.5) / 2 = 0.25, and each segment goes down by 0.0625 / 360 =
  // 0.000174. The first helix move already descends while X and Y are still at the entry point.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), head);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), tail);
  // The box is not changed by the run: a second run writes the same file.
  EXPECT_TRUE(p.clockwise);
  // Writes from the same object again, so a value altered by the first run would show up as
  // different lines.
  ASSERT_EQ(WriteThreadMill(File(), p), ToolpathOutcome::kWritten);
  EXPECT_EQ(Lines(), lines);
}

TEST(ThreadMill, ExternalRunsTheOtherWayAndLeavesClearOfTheCrests) {
  struct Move {
    int code;
    float x, y, z;
  };
  auto moves = [](const ThreadMill& p) {
    std::vector<Move> out;
    // Keeps the raw floats of each move, so positions can be checked without going through the
    // file's text.
    VisitThreadMill(p, [&](int16_t c, float x, float y, float z) { out.push_back({c, x, y, z}); });
    return out;
  };
  ThreadMill ext;
  ext.internal = false;
  auto m = moves(ext);
  // One move fewer than the internal thread: outside, the tool starts at its radius and needs no
  // move out from the centre.
  ASSERT_EQ(m.size(), 1804u);
  EXPECT_FLOAT_EQ(m[0].x, 0.75f);
  EXPECT_FLOAT_EQ(m[0].z, 0.1f);
  // Index 3 is the second helix move. The first one is still at angle 0 with Y 0, so it could not
  // show the direction.
  EXPECT_GT(m[3].y, 0.0f);  // counter-clockwise from 0
  // The helix radius is (1.0 + 0.5) / 2 = 0.75 and the exit adds the clearance of 0.1, which is
  // larger than the pitch of 0.0625.
  EXPECT_FLOAT_EQ(m[m.size() - 2].x, 0.85f);
  EXPECT_FLOAT_EQ(m[m.size() - 2].z, -0.3125f);
  // A coarse pitch moves out by the pitch instead of the clearance.
  ext.pitch = 0.25;
  m = moves(ext);
  // Here the pitch of 0.25 is the larger of the two: 0.75 + 0.25 = 1.0.
  EXPECT_FLOAT_EQ(m[m.size() - 2].x, 1.0f);
  // Below one thread: the entry and the exit at first Z.
  ThreadMill none;
  // Half a thread holds no whole turn, so the helix is empty and only the three moves in and two
  // moves out remain. The visitor accepts this although CheckThreadMill refuses it.
  none.threads = 0.5f;
  m = moves(none);
  ASSERT_EQ(m.size(), 5u);
  EXPECT_FLOAT_EQ(m[3].z, 0.0f);
}

TEST(ThreadMill, Refusals) {
  struct Case {
    const char* name;
    void (*change)(ThreadMill&);
    ThreadMillField field;
  };
  // A step of 0.01 needs about 36000 segments, beyond the 16-bit limit, and is blamed on the step.
  // A step of 0.02 gives about 18000, which fits, but 200 threads make about 3.6 million records;
  // neither value alone is at fault, hence kNone.
  const Case cases[] = {
      {"tool as wide as the thread", [](ThreadMill& p) { p.toolDiameter = 1.0f; }, ThreadMillField::kToolDiameter},
      {"step 0", [](ThreadMill& p) { p.step = 0; }, ThreadMillField::kStep},
      {"step negative", [](ThreadMill& p) { p.step = -1; }, ThreadMillField::kStep},
      {"step above 360", [](ThreadMill& p) { p.step = 361; }, ThreadMillField::kStep},
      {"N beyond 32767", [](ThreadMill& p) { p.step = 0.01f; }, ThreadMillField::kStep},
      {"threads beyond 32767", [](ThreadMill& p) { p.threads = 40000; }, ThreadMillField::kThreads},
      {"clearance at first Z", [](ThreadMill& p) { p.clearance = 0; }, ThreadMillField::kClearance},
      {"over budget", [](ThreadMill& p) { p.step = 0.02f; p.threads = 200; }, ThreadMillField::kNone},
      // Helix at radius 0.75 in a 1.0 hole: the cutter would remove the thread.
      {"tool negative", [](ThreadMill& p) { p.toolDiameter = -0.5f; }, ThreadMillField::kToolDiameter},
      {"tool negative external", [](ThreadMill& p) { p.internal = false; p.toolDiameter = -0.5f; }, ThreadMillField::kToolDiameter},
      {"tool 0 external", [](ThreadMill& p) { p.internal = false; p.toolDiameter = 0; }, ThreadMillField::kToolDiameter},
      {"diameter 0", [](ThreadMill& p) { p.diameter = 0; }, ThreadMillField::kDiameter},
      {"pitch 0: flat circles", [](ThreadMill& p) { p.pitch = 0; }, ThreadMillField::kPitch},
      {"pitch negative: climbs", [](ThreadMill& p) { p.pitch = -0.0625; }, ThreadMillField::kPitch},
      {"no turn", [](ThreadMill& p) { p.threads = 0.9f; }, ThreadMillField::kThreads},
      {"feed 0", [](ThreadMill& p) { p.feed = 0; }, ThreadMillField::kFeed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThreadMill p;
    c.change(p);
    const auto refusal = CheckThreadMill(p);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->field, c.field);
  }
  ThreadMill ext;
  ext.internal = false;
  ext.toolDiameter = 2.0f;  // outside, a wide tool is fine
  EXPECT_FALSE(CheckThreadMill(ext).has_value());
  ThreadMill one;
  // One thread is the smallest count allowed; the table refuses 0.9.
  one.threads = 1;
  EXPECT_FALSE(CheckThreadMill(one).has_value());
}

}  // namespace
}  // namespace qbx::generators
