// Spline cutting: statuses and the file they leave, the records on the curve
// and offset to either side, and the curve tolerance kept by the library.
#include "geomlib/core/spline_cut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geomlib/core/library_state.h"
#include "geomlib/tests/toolpath_fixture.h"

namespace qbx::geomlib {
namespace {

using qbxtest::ReadRecords;
using qbxtest::Rec;
using qbxtest::TempFolder;

// Cuts splines into a file in a temporary folder and checks the status, the records read back and
// the curve tolerance the library keeps. Each call gets its own sink on the same file, so a test
// can see whether a refused call left the earlier content alone. Because the tolerance outlives a
// call, the library state is reset around every test. Most expected positions are worked out by
// hand from straight lines, where sample spacing and offset are exact.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::string PointText(const std::vector<std::pair<double, double>>& points) {
  std::string text;
  for (const auto& [x, y] : points) text += std::to_string(x) + "," + std::to_string(y) + ",";
  return text;
}

// Without a tool and side the path stays on the curve itself.
SplineCutParams Params(float tolerance, float tool = 0, int side = 0) {
  SplineCutParams p;
  p.tolerance = tolerance;
  p.zDepth = -0.5f;
  p.feed = 5;
  p.toolDiameter = tool;
  p.side = side;
  return p;
}

class SplineCutTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLibraryState(); }
  void TearDown() override { ResetLibraryState(); }

  // The sink lives only for this call, so it is gone before a test reads the file.
  int32_t Cut(const SplineCutParams& p, int count, const char* points) {
    ToolpathSink sink(folder_.file());
    return CutSpline(p, count, points, sink);
  }
  std::vector<Rec> Records() { return ReadRecords(folder_.file()); }

  TempFolder folder_;
};

// The tolerance left behind shows the order of the checks. Too many points and repeated points are
// refused before the new tolerance is stored, so the reset value 0.001 remains. Too few points are
// refused after it, so 0.05 stays although nothing is cut. A bad tolerance or a point that is not
// finite also gives 3, but stores nothing.
TEST_F(SplineCutTest, RefusalsKeepTheOldFile) {
  std::string many;
  for (int i = 0; i < 51; ++i) many += std::to_string(i) + "," + std::to_string(i % 3) + ",";
  const std::string arch = PointText({{0, 0}, {1, 1}, {2, 0}});
  const struct {
    const char* what;
    SplineCutParams params;
    int count;
    const char* points;
    int32_t status;
    float toleranceAfter;  // the library's curve tolerance after the call
  } rows[] = {
      {"51 points, before anything else", Params(0.05f), 51, many.c_str(), 1, 0.001f},
      {"repeated point", Params(0.05f), 3, "0,0,1,0,1,0,", 2, 0.001f},
      {"points 4e-05 apart in X and Y", Params(0.05f), 2, "0,0,0.00004,-0.00004,", 2, 0.001f},
      {"no text, three points", Params(0.05f), 3, nullptr, 2, 0.001f},
      {"one point", Params(0.05f), 1, "1,1,", 3, 0.05f},
      {"no points", Params(0.05f), 0, "", 3, 0.05f},
      {"no text, no points", Params(0.05f), 0, nullptr, 3, 0.05f},
      {"negative count", Params(0.05f), -4, arch.c_str(), 3, 0.05f},
      {"tolerance 0", Params(0), 3, arch.c_str(), 3, 0.001f},
      {"tolerance below 0", Params(-0.01f), 3, arch.c_str(), 3, 0.001f},
      {"tolerance not a number", Params(kNan), 3, arch.c_str(), 3, 0.001f},
      {"tolerance infinite", Params(kInf), 3, arch.c_str(), 3, 0.001f},
      {"point not finite", Params(0.05f), 3, "0,0,inf,1,2,0,", 3, 0.001f},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Needed for each row: "negative count" leaves 0.05 behind, and the next row expects 0.001.
    ResetLibraryState();
    qbxtest::WriteText(folder_.file(), "old");
    EXPECT_EQ(Cut(r.params, r.count, r.points), r.status);
    EXPECT_EQ(qbxtest::ReadText(folder_.file()), "old");
    EXPECT_EQ(State().curveTolerance, r.toleranceAfter);
  }
  // Depth, feed and tool must be numbers too.
  for (const int which : {0, 1, 2}) {
    ResetLibraryState();
    // A tool and a side are given so that the offset is in use; the next statement then spoils one
    // field, chosen by which.
    SplineCutParams p = Params(0.05f, 0.5f, 1);
    (which == 0 ? p.zDepth : which == 1 ? p.feed : p.toolDiameter) = kNan;
    EXPECT_EQ(Cut(p, 3, arch.c_str()), 3) << which;
    EXPECT_EQ(qbxtest::ReadText(folder_.file()), "old");
    EXPECT_EQ(State().curveTolerance, 0.001f);
  }
}

TEST_F(SplineCutTest, EverySampleIsAFeedMoveAtDepth) {
  // Chord length about 2.83 at 0.01: 283 intervals pass 249, so 250 samples.
  ASSERT_EQ(Cut(Params(0.01f), 3, "0,0,1,1,2,0,"), 0);
  const auto records = Records();
  ASSERT_EQ(records.size(), 250u);
  for (const Rec& r : records) {
    EXPECT_EQ(r.code, 1);  // no rapid at cutting depth, not even the first
    EXPECT_EQ(r.z, -0.5f);
    EXPECT_EQ(r.feed, 5.0f);
  }
  EXPECT_EQ(records.front().x, 0.0f);
  EXPECT_EQ(records.front().y, 0.0f);
  EXPECT_NEAR(records.back().x, 2, 1e-6);
  EXPECT_NEAR(records.back().y, 0, 1e-6);
  // With 250 samples none falls exactly on the middle; number 125 lies at 125 / 249, about 0.502
  // of the way, hence the wide margin.
  EXPECT_NEAR(records[125].y, 1, 0.01);  // through the middle point
  EXPECT_EQ(State().curveTolerance, 0.01f);
}

TEST_F(SplineCutTest, DialogSample) {
  SplineCutParams p = Params(0.05f, 0.5f, 0);
  ASSERT_EQ(Cut(p, 4, "0,0,2,4.5,6,5.75,7,2,"), 0);
  const auto records = Records();
  // Chord length about 13.0 at 0.05: 260 intervals, so 250 samples.
  ASSERT_EQ(records.size(), 250u);
  qbxtest::ExpectRecords({records.front(), records.back()},
                         {{1, 0, 0, -0.5f, 5}, {1, 7, 2, -0.5f, 5}});
}

TEST_F(SplineCutTest, OffsetToTheSideOfTravel) {
  const std::string along = "0,0,1,0,2,0,3,0,";
  const struct {
    const char* what;
    float tool;
    int side;
    float y;
  } rows[] = {
      {"side 1: left of +X", 0.5f, 1, 0.25f},
      {"side 2: right of +X", 0.5f, 2, -0.25f},
      {"side 7: right as well", 0.5f, 7, -0.25f},
      {"side 0: on the curve", 0.5f, 0, 0},
      {"tool 0: on the curve", 0, 1, 0},
      {"tool 4e-05: on the curve", 4e-05f, 1, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_EQ(Cut(Params(0.5f, r.tool, r.side), 4, along.c_str()), 0);
    const auto records = Records();
    ASSERT_EQ(records.size(), 7u);  // 3 / 0.5: six intervals
    for (std::size_t k = 0; k < records.size(); ++k) {
      EXPECT_NEAR(records[k].x, 0.5 * k, 1e-5) << k;
      EXPECT_NEAR(records[k].y, r.y, 1e-6) << k;
    }
  }
}

TEST_F(SplineCutTest, TwoPointsCutTheStraightLine) {
  // The offset is half of tool 1, and 5 / 0.5 = 10 intervals need 11 samples.
  ASSERT_EQ(Cut(Params(0.5f, 1, 1), 2, "1,1,4,5,"), 0);
  const auto records = Records();
  ASSERT_EQ(records.size(), 11u);  // length 5 at 0.5
  for (std::size_t k = 0; k < records.size(); ++k) {
    // On the line moved 0.5 to the left of (0.6, 0.8): by (-0.4, 0.3).
    EXPECT_NEAR(records[k].x, 1 + 0.3 * k - 0.4, 1e-5) << k;
    EXPECT_NEAR(records[k].y, 1 + 0.4 * k + 0.3, 1e-5) << k;
  }
}

TEST_F(SplineCutTest, ChordsTooShortForADirectionKeepTheOneBefore) {
  // A range of about 0.0102 sampled 250 times: every chord is under 5e-05 in
  // both axes, so the offset follows the direction of the points themselves.
  ASSERT_EQ(Cut(Params(1e-6f, 0.5f, 1), 2, "0,0,0.01,0.002,"), 0);
  const auto records = Records();
  ASSERT_EQ(records.size(), 250u);
  const double len = std::hypot(0.01, 0.002);
  // The left normal of (0.01, 0.002) times the radius 0.25, about (-0.049, 0.245). An offset that
  // fell back to the X axis as direction would have no X part and miss by far more than 1e-6.
  const double nx = -0.002 / len * 0.25, ny = 0.01 / len * 0.25;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const double s = static_cast<double>(k) / 249;
    EXPECT_NEAR(records[k].x, 0.01 * s + nx, 1e-6) << k;
    EXPECT_NEAR(records[k].y, 0.002 * s + ny, 1e-6) << k;
  }
}

TEST_F(SplineCutTest, NearlyHorizontalChordsAreNotTurnedOntoTheAxis) {
  // The chords here rise 1e-05 over 0.01: the offset stays square to them.
  ASSERT_EQ(Cut(Params(0.01f, 2, 2), 2, "0,0,1,0.001,"), 0);
  const auto records = Records();
  ASSERT_EQ(records.size(), 101u);
  const double len = std::hypot(1.0, 0.001);
  for (std::size_t k = 0; k < records.size(); ++k) {
    // Side 2 with radius 1 moves each point by the right normal, about (0.001, -1). If the chords
    // were taken as level, the X part would be 0, an error 500 times the margin.
    EXPECT_NEAR(records[k].x, 0.01 * k + 0.001 / len, 2e-6) << k;
  }
}

TEST_F(SplineCutTest, AFailedWriteKeepsTheOldFile) {
  qbxtest::WriteText(folder_.file(), "old");
  {
    // 250 records cannot fit in 200 bytes, so the write breaks off partway. The inner block ends
    // the limit's lifetime before the file is read.
    qbxtest::FileSizeLimit limit(200);
    EXPECT_EQ(Cut(Params(0.01f), 3, "0,0,1,1,2,0,"), 9);
  }
  EXPECT_EQ(qbxtest::ReadText(folder_.file()), "old");
}

}  // namespace
}  // namespace qbx::geomlib
