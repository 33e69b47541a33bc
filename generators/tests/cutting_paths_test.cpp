// The cutting paths' checks, status messages and the spline's clearance moves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "generators/core/cutting_paths.h"
#include "generators/core/tool_fit.h"
#include "geomlib/core/spline_cut.h"
#include "geomlib/core/toolpath_sink.h"
#include "platform/toolpath/toolpath_file.h"
#include "platform/testing/temp_folder.h"

namespace qbx::generators {
namespace {

namespace fs = std::filesystem;

TEST(CuttingStatusMessages, EachPathAndStatus) {
  struct Row {
    CuttingPath path;
    int status;
    const char* message;
  };
  const Row rows[] = {
      {CuttingPath::kSpline, 0, ""},
      {CuttingPath::kSpline, 1, "Greater than 50 Point Specified"},
      {CuttingPath::kSpline, 2, "Bad Point Specified"},
      {CuttingPath::kSpline, 3, "General Spline Fitting Error"},
      {CuttingPath::kSpline, 9, "Can't create NCCODE.DAT"},
      {CuttingPath::kPocket, 1, "Points do not form a Regular Polygon"},
      {CuttingPath::kPocket, 2, "Tool Diameter Too Large for Pocket"},
      {CuttingPath::kPocket, 6, "The tool path would need more than 2000000 records"},
      {CuttingPath::kPocket, 5, "Error #  5: a step or value of this tool path cannot be used"},
      {CuttingPath::kCircularPocket, 1, "Tool Diameter Too Large for Circle Diameter"},
      {CuttingPath::kCircularPocket, 2, "Error #  2"},
      {CuttingPath::kCircularPocket, 9, "Can't create NCCODE.DAT"},
      {CuttingPath::kFacing, 1, "Error #  1"},
      {CuttingPath::kFacing, 5, "Error #  5: a step or value of this tool path cannot be used"},
      {CuttingPath::kFacing, -3, "Error # -3"},
      {CuttingPath::kFacing, 6, "The tool path would need more than 2000000 records"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(StatusMessage(row.path, row.status), row.message)
        << static_cast<int>(row.path) << " status " << row.status;
  }
}

SplineArgs DesignSpline() { return {0.05f, -0.5f, 5, 0.5f, 0, 4, "0,0,1,1,", 0.1f}; }
PocketArgs DesignPocket() { return {2, 1, 0.5f, 0.375f, 0, -0.5f, 0.1f, 5, 4, "0,0,1,1,"}; }
BoreArgs DesignBore() {
  return {0, 0, 1.5f, 0.1f, -0.5f, 0.375f, 0, 0, 0, 0.25f, 5, 0.5f, 0, 0, -1, 2};
}
FaceArgs DesignFace() { return {6, 4, 0, 0, 0.5f, 0.1f, -0.5f, 0.1f, 10, 50, 1.5f}; }

TEST(CuttingChecks, DesignValuesPass) {
  EXPECT_FALSE(CheckSpline(DesignSpline()));
  EXPECT_FALSE(CheckPocket(DesignPocket()));
  EXPECT_FALSE(CheckBore(DesignBore()));
  EXPECT_FALSE(CheckFace(DesignFace()));
  // The edges that are still sound: a stepover equal to the tool, a
  // negative stock that leaves some tool radius, a negative depth step.
  PocketArgs p = DesignPocket();
  p.stepover = 0.5f;
  p.stock = -0.2f;
  EXPECT_FALSE(CheckPocket(p));
  BoreArgs b = DesignBore();
  b.multiPass = 1;
  b.zStep = -0.25f;
  EXPECT_FALSE(CheckBore(b));
}

TEST(CuttingChecks, RefusalsNameTheFieldAndTheReason) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Row {
    const char* what;
    std::function<std::optional<Refusal>()> check;
    const char* control;
    const char* message;
  };
  const std::string outOfRange = "A value of the tool path is out of range";
  const Row rows[] = {
      {"spline tolerance 0", [] { auto a = DesignSpline(); a.tolerance = 0; return CheckSpline(a); },
       "Cuttol", kToleranceMessage},
      {"spline clearance at depth", [] { auto a = DesignSpline(); a.zClear = -0.5f; return CheckSpline(a); },
       "Zclear", kClearanceMessage},
      {"spline feed infinite", [inf] { auto a = DesignSpline(); a.feed = inf; return CheckSpline(a); },
       "Feed", outOfRange.c_str()},
      {"pocket tool 0", [] { auto a = DesignPocket(); a.toolDiameter = 0; return CheckPocket(a); },
       "Tdia", kToolDiameterMessage},
      {"pocket stepover 0", [] { auto a = DesignPocket(); a.stepover = 0; return CheckPocket(a); },
       "Stepover", kStepOverMessage},
      {"pocket stepover beyond the tool", [] { auto a = DesignPocket(); a.stepover = 0.51f; return CheckPocket(a); },
       "Stepover", kStepOverMessage},
      {"pocket stock eats the tool radius", [] { auto a = DesignPocket(); a.stock = -0.25f; return CheckPocket(a); },
       "Stock", kToolRadiusStockMessage},
      {"pocket clearance below depth", [] { auto a = DesignPocket(); a.zClear = -1; return CheckPocket(a); },
       "Zclear", kClearanceMessage},
      {"bore tool negative", [] { auto a = DesignBore(); a.toolDiameter = -0.5f; return CheckBore(a); },
       "Tdia", kToolDiameterMessage},
      {"bore stepover negative", [] { auto a = DesignBore(); a.stepover = -0.1f; return CheckBore(a); },
       "Stepover", kStepOverMessage},
      {"bore depth step 0 with multiple depths",
       [] { auto a = DesignBore(); a.multiPass = 1; a.zStep = 0; return CheckBore(a); },
       "Zstep", kDepthStepMessage},
      {"bore pilot not finite", [] { auto a = DesignBore(); a.pilot = std::nanf(""); return CheckBore(a); },
       "Pilot", outOfRange.c_str()},
      // Finite, but beyond what any post can write.
      {"face base 1e30", [] { auto a = DesignFace(); a.baseX = 1e30f; return CheckFace(a); },
       "BaseX", outOfRange.c_str()},
      {"bore clearance at depth", [] { auto a = DesignBore(); a.zClear = -0.5f; return CheckBore(a); },
       "Zclear", kClearanceMessage},
      {"face stepover beyond the tool", [] { auto a = DesignFace(); a.stepover = 2; return CheckFace(a); },
       "Stepover", kStepOverMessage},
      {"face stepover 0", [] { auto a = DesignFace(); a.stepover = 0; return CheckFace(a); },
       "Stepover", kStepOverMessage},
      {"face clearance below depth", [] { auto a = DesignFace(); a.zClear = -0.6f; return CheckFace(a); },
       "Zclear", kClearanceMessage},
      // Typing slips that would gouge or post a feed a control refuses.
      {"spline cutter left, tool negative",
       [] { auto a = DesignSpline(); a.side = 1; a.toolDiameter = -0.5f; return CheckSpline(a); },
       "TDia", kToolDiameterMessage},
      {"spline cutter right, tool 0",
       [] { auto a = DesignSpline(); a.side = 2; a.toolDiameter = 0; return CheckSpline(a); },
       "TDia", kToolDiameterMessage},
      {"spline feed 0", [] { auto a = DesignSpline(); a.feed = 0; return CheckSpline(a); },
       "Feed", "Feedrate must be greater than 0"},
      {"pocket feed negative", [] { auto a = DesignPocket(); a.feed = -5; return CheckPocket(a); },
       "Feed", "Feedrate must be greater than 0"},
      {"bore radius 0", [] { auto a = DesignBore(); a.radius = 0; return CheckBore(a); },
       "Radius", "Circle Radius must be greater than 0"},
      {"bore pilot negative", [] { auto a = DesignBore(); a.pilot = -0.1f; return CheckBore(a); },
       "Pilot", "Existing Pilot Hole Radius must not be below 0"},
      {"bore stock negative", [] { auto a = DesignBore(); a.stock = -0.01f; return CheckBore(a); },
       "Stock", "Stock Allowance must not be below 0"},
      {"bore feed 0", [] { auto a = DesignBore(); a.feed = 0; return CheckBore(a); },
       "Feed", "Feedrate must be greater than 0"},
      // Rapids that would end in the stock below the known top of the hole.
      {"bore clearance below the top, multiple depths",
       [] { auto a = DesignBore(); a.multiPass = 1; a.zTop = 0; a.zClear = -0.2f; a.zDepth = -0.6f;
            a.zStep = 0.2f; return CheckBore(a); },
       "Zclear", kClearanceTopMessage},
      {"bore clearance on the top, multiple depths",
       [] { auto a = DesignBore(); a.multiPass = 1; a.zClear = a.zTop = 0.05f; return CheckBore(a); },
       "Zclear", kClearanceTopMessage},
      // A ring left standing and a finish pass as wide as the tool.
      {"bore stock 0.6 with a tool of 0.5", [] { auto a = DesignBore(); a.stock = 0.6f; return CheckBore(a); },
       "Stock", kFinishStockMessage},
      {"bore stock half the tool", [] { auto a = DesignBore(); a.stock = 0.25f; return CheckBore(a); },
       "Stock", kFinishStockMessage},
      {"face tool 0, not the stepover's message",
       [] { auto a = DesignFace(); a.toolDiameter = 0; return CheckFace(a); },
       "edtd", kToolDiameterMessage},
      {"face width 0", [] { auto a = DesignFace(); a.width = 0; return CheckFace(a); },
       "Bwidth", "Width must be greater than 0"},
      {"face height negative", [] { auto a = DesignFace(); a.height = -4; return CheckFace(a); },
       "Bheight", "Height must be greater than 0"},
      {"face side clearance negative", [] { auto a = DesignFace(); a.sideClear = -1; return CheckFace(a); },
       "Sclear", "Side Clearance must not be below 0"},
      {"face feed 0", [] { auto a = DesignFace(); a.feed = 0; return CheckFace(a); },
       "Feed", "Feed must be greater than 0"},
      {"face loop feed negative", [] { auto a = DesignFace(); a.loopFeed = -50; return CheckFace(a); },
       "Lfeed", "Loop Feed must be greater than 0"},
  };
  for (const Row& row : rows) {
    const auto refusal = row.check();
    ASSERT_TRUE(refusal) << row.what;
    EXPECT_EQ(refusal->control, row.control) << row.what;
    EXPECT_EQ(refusal->message, row.message) << row.what;
  }
  // On the curve itself the tool diameter is not used; a side clearance of 0
  // and a pilot of 0 are sound.
  SplineArgs onCurve = DesignSpline();
  onCurve.side = 0;
  onCurve.toolDiameter = -0.5f;
  EXPECT_FALSE(CheckSpline(onCurve));
  FaceArgs touching = DesignFace();
  touching.sideClear = 0;
  EXPECT_FALSE(CheckFace(touching));
  // A depth step of 0 is no matter while the single depth is cut, nor is the
  // top of the hole, which only multiple depths use.
  BoreArgs single = DesignBore();
  single.zStep = 0;
  single.zTop = 1;
  EXPECT_FALSE(CheckBore(single));
  // A stock just under half the tool still leaves the finish a side cut; the
  // stock of a rough-only pass is left for a later finish, with any tool.
  BoreArgs finish = DesignBore();
  finish.stock = 0.2499f;
  EXPECT_FALSE(CheckBore(finish));
  finish.stock = 0.6f;
  finish.procedure = 0;
  EXPECT_FALSE(CheckBore(finish));
  BoreArgs multi = DesignBore();
  multi.multiPass = 1;
  multi.zTop = -0.1f;
  EXPECT_FALSE(CheckBore(multi));
}

// An offset spline whose tool radius passes the curve's tightest bend on the
// cutting side loops and cuts into the curve: refused on the tool diameter,
// naming the typed point nearest the bend and the radius there (the spline's
// own curvature, checked against scipy's spline by the cutting check).
TEST(ToolFit, SplineToolWithinTheTightestBendOfItsSide) {
  const char* wave = "0,0,0.5,0.5,1,0,1.5,-0.5,2,0,";
  const char* sample = "0.0,0.0,2.0,4.5,6.0,5.75,7.0,2.0,";
  struct Row {
    const char* points;
    int16_t count, side;
    float tool;
    const char* message;  // empty: accepted
  } rows[] = {
      {wave, 5, 1, 0.5f, "The tool is too large for the curve near point 4: smallest radius 0.2118"},
      {wave, 5, 2, 0.5f, "The tool is too large for the curve near point 2: smallest radius 0.2118"},
      {wave, 5, 1, 0.4236f, ""},  // radius 0.2118, just inside the bend of 0.21187
      {wave, 5, 1, 0.4238f, "The tool is too large for the curve near point 4: smallest radius 0.2118"},
      {wave, 5, 0, 5.0f, ""},   // on the curve the tool plays no part
      {sample, 4, 1, 5.0f, ""}, // the curve never bends to the left
      {sample, 4, 2, 3.1f, "The tool is too large for the curve near point 3: smallest radius 1.5215"},
      {sample, 4, 2, 3.0f, ""},
      {"0,0,1,1,", 2, 1, 50.0f, ""},  // a straight line has no bend
  };
  for (const Row& row : rows) {
    SplineArgs a = DesignSpline();
    a.points = row.points;
    a.count = row.count;
    a.side = row.side;
    a.toolDiameter = row.tool;
    a.tolerance = 0.001f;
    const auto refusal = CheckSpline(a);
    SCOPED_TRACE(std::string(row.points) + " side " + std::to_string(row.side));
    if (*row.message == 0) {
      EXPECT_FALSE(refusal) << refusal->message;
      continue;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->control, "TDia");
    EXPECT_EQ(refusal->message, row.message);
  }
  SplineArgs a = DesignSpline();
  a.points = wave;
  a.count = 5;
  a.side = 1;
  const auto bend = SplineTightestBend(a);
  ASSERT_TRUE(bend);
  EXPECT_NEAR(bend->radius, 0.211867, 2e-5);
}

// Rings one stepover apart leave a post between their corners once the
// stepover passes r (1 + sin(a/2)) at the sharpest corner a: refused on the
// stepover, naming the largest that clears, which is itself accepted.
TEST(ToolFit, PocketStepoverClearsTheSharpestCorner) {
  struct Row {
    const char* what;
    const char* points;
    int16_t count;
    float stepover;
    const char* largest;  // empty: accepted
  } rows[] = {
      {"rectangle 4 x 3", "0,0,4,0,4,3,0,3,", 4, 0.5f, "0.4267"},
      {"rectangle at the bound", "0,0,4,0,4,3,0,3,", 4, 0.4267f, ""},
      {"triangle", "0,0,4,0,1,3,", 3, 0.375f, "0.3456"},
      {"triangle at the bound", "0,0,4,0,1,3,", 3, 0.3456f, ""},
      // An edge of the sample pocket vanishes between two rings: the inner
      // ring's corner of 44 degrees bounds the step.
      {"sample pocket", "0.0,0.0,0.0,4.5,6.0,5.75,4.0,0.0,", 4, 0.375f, "0.3479"},
      {"sample pocket at the bound", "0.0,0.0,0.0,4.5,6.0,5.75,4.0,0.0,", 4, 0.3479f, ""},
      {"not convex: the library says so", "0,0,4,0,2,1,4,4,0,4,", 5, 0.5f, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PocketArgs a = DesignPocket();
    a.points = row.points;
    a.count = row.count;
    a.stepover = row.stepover;
    const auto refusal = CheckPocket(a);
    if (*row.largest == 0) {
      EXPECT_FALSE(refusal) << refusal->message;
      continue;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->control, "Stepover");
    EXPECT_EQ(refusal->message,
              std::string("Step Over leaves material in the pocket's corners: the largest that "
                          "clears them is ") + row.largest);
  }
  // A short edge that vanishes between rings joins its neighbours in a corner
  // sharper than any of the polygon's: the chamfers of this bar vanish at an
  // offset of 0.34, and the second ring has corners of 90 degrees where the
  // polygon's own are 135.
  PocketArgs bar = DesignPocket();
  bar.points = "0.2,0,9.8,0,10,0.2,10,2.8,9.8,3,0.2,3,0,2.8,0,0.2,";
  bar.count = 8;
  bar.stepover = 0.48f;  // would clear corners of 135 degrees
  const auto refusal = CheckPocket(bar);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->message,
            "Step Over leaves material in the pocket's corners: the largest that clears them is "
            "0.4267");
  const auto largest = LargestClearingStepover(bar);
  ASSERT_TRUE(largest);
  EXPECT_NEAR(*largest, 0.25 * (1 + std::sin(std::acos(-1.0) / 4)), 1e-6);
}

class SplineClearance : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = (folder_ / "NCCODE.DAT").string();
  }
  void Write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
  std::string Text() const { return toolpath::ReadWholeFile(file_).value_or("<none>"); }
  qbx::tests::TempFolder temp_{"qbx-spline-clear"};
  fs::path folder_ = temp_.Path();
  std::string file_;
};

TEST_F(SplineClearance, RapidsAtTheClearanceAroundTheLibraryPath) {
  Write("1 0.00000000 0.00000000 -0.50000000 5.00000000\r\n"
        "1 1.00000000 0.50000000 -0.50000000 5.00000000\r\n"
        "1 2.00000000 0.00000000 -0.50000000 5.00000000\r\n-999.0\r\n");
  EXPECT_EQ(AddSplineClearance(file_, 0.25f), toolpath::ToolpathOutcome::kWritten);
  EXPECT_EQ(Text(),
            "0 0.00000000 0.00000000 0.25000000 0.00000000\r\n"
            "1 0.00000000 0.00000000 -0.50000000 5.00000000\r\n"
            "1 1.00000000 0.50000000 -0.50000000 5.00000000\r\n"
            "1 2.00000000 0.00000000 -0.50000000 5.00000000\r\n"
            "0 2.00000000 0.00000000 0.25000000 0.00000000\r\n-999.0\r\n");
}

TEST_F(SplineClearance, UnreadableOrMissingFileIsReportedAndLeftAlone) {
  EXPECT_EQ(AddSplineClearance(file_, 0.1f), toolpath::ToolpathOutcome::kCannotCreate);
  EXPECT_FALSE(fs::exists(file_));
  for (const char* text : {"old\r\n", "-999.0\r\n", "1 0 0 -0.5\r\n"}) {
    Write(text);
    EXPECT_EQ(AddSplineClearance(file_, 0.1f), toolpath::ToolpathOutcome::kCannotCreate) << text;
    EXPECT_EQ(Text(), text);
  }
}

// The library offsets each sample along the chord to the next: inside the
// wave's tightest bend a tool of 0.42 still has centres 0.0012 inside its
// radius, more than the tolerance of 0.001. The path is refused naming the
// largest diameter whose centres keep within it, the earlier file is put
// back (or none left), and that diameter is written with its rapids.
TEST_F(SplineClearance, CentresInsideTheRadiusAreRefusedAndTheEarlierFileKept) {
  auto cut = [this](float tool, int16_t side) {
    SplineArgs a = DesignSpline();
    a.points = "0,0,0.5,0.5,1,0,1.5,-0.5,2,0,";
    a.count = 5;
    a.side = side;
    a.toolDiameter = tool;
    a.tolerance = 0.001f;
    geomlib::SplineCutParams p;
    p.tolerance = a.tolerance;
    p.zDepth = a.zDepth;
    p.feed = a.feed;
    p.toolDiameter = a.toolDiameter;
    p.side = a.side;
    geomlib::ToolpathSink sink(file_);
    EXPECT_EQ(geomlib::CutSpline(p, a.count, a.points.c_str(), sink), 0);
    return a;
  };
  const char* left =
      "The tool is too large for the curve near point 4: the Tool Diameter must be at most 0.4153";
  EXPECT_EQ(FinishSplinePath(file_, cut(0.42f, 1), std::string("old\r\n")), left);
  EXPECT_EQ(Text(), "old\r\n");
  EXPECT_EQ(FinishSplinePath(file_, cut(0.42f, 1), std::nullopt), left);
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_EQ(FinishSplinePath(file_, cut(0.4236f, 2), std::nullopt),
            "The tool is too large for the curve near point 2: the Tool Diameter must be at most "
            "0.4166");
  for (const auto& [tool, side] : {std::pair{0.4153f, int16_t{1}}, {0.4166f, int16_t{2}}}) {
    EXPECT_EQ(FinishSplinePath(file_, cut(tool, side), std::nullopt), "");
    EXPECT_EQ(Text().substr(0, 2), "0 ");  // the rapid in front of the cut
  }
}

}  // namespace
}  // namespace qbx::generators
