// The hole writers, byte for byte. Expected lines come from the worked
// examples and from the patterns' geometry worked out by hand (6 decimals).
#include <functional>
#include <limits>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generators/core/counts.h"
#include "generators/core/drill_writer.h"
#include "platform/toolpath/toolpath_file.h"
#include "platform/testing/temp_folder.h"

namespace qbx::generators {
namespace {

namespace fs = std::filesystem;
using toolpath::ToolpathOutcome;

class Folder {
 public:
  fs::path File() const { return folder_ / "NCCODE.DAT"; }
  std::string Text() const { return toolpath::ReadWholeFile(File()).value_or("<none>"); }
  void Put(const std::string& text) const {
    // Binary mode keeps the CR LF in the text as given. The unnamed stream closes at the end of
    // this statement, so the content is written out before a writer under test touches the file.
    std::ofstream(File(), std::ios::binary) << text;
  }

 private:
  tests::TempFolder folder_{"qbx-generators"};
};

// The drilling parameters dialog's defaults.
toolpath::DrillCycleParams Defaults(int16_t cycle = 81) {
  toolpath::DrillCycleParams p;
  // Expected() spells out depth, clearance, peck and feed as text, so a change to one of these
  // four values has to be made there too.
  p.Depth = -0.5f;
  p.Clearance = 0.1f;
  p.Peck = 0.25f;
  p.Feed = 5.0f;
  p.Cycle = cycle;
  return p;
}

// Drill records of the default parameters for "X Y" pairs, then the cancel
// line at cancel and the end line.
std::string Expected(const std::vector<std::string>& holes, const std::string& cancel,
                     const std::string& cycle = "81") {
  std::string out;
  // A hole record is cycle, X, Y, depth, feed, clearance, peck, with a space in front. The cancel
  // line has no leading space and stops after the feed.
  for (const auto& h : holes) out += " " + cycle + " " + h + " -0.5 5.0 0.1 0.25\r\n";
  out += "80 " + cancel + " -0.5 5.0\r\n-999.0\r\n";
  return out;
}

// The full text is written out here instead of being built with Expected(), so a mistake in that
// helper cannot hide a matching one in the writer.
TEST(DrillRecords, WorkedExampleAndCycleCodes) {
  Folder f;
  ASSERT_EQ(WriteRandomHoles(f.File(), {{1.5f, 0.0f}}, Defaults()), ToolpathOutcome::kWritten);
  EXPECT_EQ(f.Text(), " 81 1.5 0.0 -0.5 5.0 0.1 0.25\r\n80 1.5 0.0 -0.5 5.0\r\n-999.0\r\n");
  // Depth 0 is 0.0, a feed of 12.5 stays 12.5, -3 is -3.0; G83 carries its code.
  toolpath::DrillCycleParams p = Defaults(83);
  // Depth and feed stand in the cancel line as well as in the hole record, so both lines must show
  // the changed values.
  p.Depth = 0;
  p.Feed = 12.5f;
  ASSERT_EQ(WriteRandomHoles(f.File(), {{-3.0f, 2.0f}}, p), ToolpathOutcome::kWritten);
  EXPECT_EQ(f.Text(), " 83 -3.0 2.0 0.0 12.5 0.1 0.25\r\n80 -3.0 2.0 0.0 12.5\r\n-999.0\r\n");
}

// The last row is row 7, which runs backwards and ends at X 0.0. The cancel line goes on in that
// direction by one column spacing: 0.0 - 0.5 = -0.5, at Y 7.0.
TEST(GridPattern, DefaultsRunSerpentineAndCancelOneSpacingBeyond) {
  std::vector<std::string> holes;
  const char* xs[] = {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5"};
  const char* ys[] = {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0", "6.0", "7.0"};
  for (int row = 0; row < 8; ++row) {
    for (int k = 0; k < 8; ++k) {
      // Odd rows count down. In row 1, k = 0 gives column 7, so the ninth hole is "3.5 1.0",
      // directly above the eighth at "3.5 0.0".
      const int column = row % 2 == 0 ? k : 7 - k;
      holes.push_back(std::string(xs[column]) + " " + ys[row]);
    }
  }
  Folder f;
  ASSERT_EQ(WriteGridPattern(f.File(), GridPattern{}, Defaults()), ToolpathOutcome::kWritten);
  EXPECT_EQ(f.Text(), Expected(holes, "-0.5 7.0"));
}

TEST(GridPattern, CountsSpacingsAndAngle) {
  struct Case {
    const char* name;
    // Filled by position: start X, start Y, columns, rows, column spacing, row spacing, angle in
    // degrees.
    GridPattern p;
    std::vector<std::string> holes;
    std::string cancel;
  };
  // A row count of 0 or below still gives one row, but 0 columns gives no hole and leaves a cancel
  // line one spacing from the start, at 2 + 0.5 = 2.5. The side of the cancel point follows the
  // last row's travel: three rows end forwards at 1.5 and cancel at 2.0, while two rows at spacing
  // -0.5 end backwards at 0.0 and cancel at 0.5.
  const Case cases[] = {
      {"one row", {0, 0, 3, 1, 0.5f, 1, 0}, {"0.0 0.0", "0.5 0.0", "1.0 0.0"}, "1.5 0.0"},
      {"no rows", {0, 0, 2, 0, 0.5f, 1, 0}, {"0.0 0.0", "0.5 0.0"}, "1.0 0.0"},
      {"negative rows", {0, 0, 2, -3, 0.5f, 1, 0}, {"0.0 0.0", "0.5 0.0"}, "1.0 0.0"},
      {"no column", {2, 1, 0, 1, 0.5f, 1, 0}, {}, "2.5 1.0"},
      {"negative column spacing",
       {0, 0, 2, 2, -0.5f, 1, 0},
       {"0.0 0.0", "-0.5 0.0", "-0.5 1.0", "0.0 1.0"},
       "0.5 1.0"},
      {"negative row spacing",
       {1, 1, 2, 3, 0.5f, -2, 0},
       {"1.0 1.0", "1.5 1.0", "1.5 -1.0", "1.0 -1.0", "1.0 -3.0", "1.5 -3.0"},
       "2.0 -3.0"},
      // Turned a quarter about the start: the first row runs up +Y, rows are
      // added towards -X; the cancel line stays unturned.
      {"angle 90",
       {0, 0, 2, 2, 0.5f, 1, 90},
       {"0.0 0.0", "0.0 0.5", "-1.0 0.5", "-1.0 0.0"},
       "-0.5 1.0"},
  };
  for (const Case& c : cases) {
    Folder f;
    ASSERT_EQ(WriteGridPattern(f.File(), c.p, Defaults()), ToolpathOutcome::kWritten) << c.name;
    EXPECT_EQ(f.Text(), Expected(c.holes, c.cancel)) << c.name;
    // Ties the computed count to the holes really written, including 1 row for a row count of 0 or
    // -3. RecordBudget uses the same count for grids too large to write out.
    EXPECT_EQ(CountGrid(c.p), static_cast<long long>(c.holes.size())) << c.name;
  }
}

TEST(BoltCircle, DirectionsArcsAndEmptyPattern) {
  struct Case {
    const char* name;
    // Filled by position: hole count, diameter, first angle, centre X, centre Y, angle between
    // holes, direction (1 clockwise, -1 counter-clockwise).
    BoltCirclePattern p;
    std::vector<std::string> holes;
    std::string cancel;
  };
  // The cancel line repeats the last hole. Without a hole it is "0.0 0.0", even with the centre at
  // 3, 4. A diameter of -2 gives a radius of -1 and so puts the hole on the opposite side, at X
  // -1.0.
  const Case cases[] = {
      {"defaults",
       {},
       {"1.0 0.0", "0.707107 0.707107", "0.0 1.0", "-0.707107 0.707107", "-1.0 0.0",
        "-0.707107 -0.707107", "0.0 -1.0", "0.707107 -0.707107"},
       "0.707107 -0.707107"},
      // Clockwise measures the first angle clockwise too: -30, -75, -120.
      {"clockwise from 30",
       {3, 2, 30, 0, 0, 45, 1},
       {"0.866025 -0.5", "0.258819 -0.965926", "-0.5 -0.866025"},
       "-0.5 -0.866025"},
      {"arc of three", {3, 2, 0, 0, 0, 45, -1}, {"1.0 0.0", "0.707107 0.707107", "0.0 1.0"},
       "0.0 1.0"},
      {"off centre, one hole", {1, 4, 90, 10, -5, 360, -1}, {"10.0 -3.0"}, "10.0 -3.0"},
      {"negative diameter", {1, -2, 0, 0, 0, 360, -1}, {"-1.0 0.0"}, "-1.0 0.0"},
      {"no hole", {0, 2, 0, 3, 4, 45, -1}, {}, "0.0 0.0"},
      {"negative count", {-4, 2, 0, 3, 4, 45, -1}, {}, "0.0 0.0"},
  };
  for (const Case& c : cases) {
    Folder f;
    // The writer does not apply the limits of CheckBoltCirclePattern: a count of 0 and a negative
    // diameter are refused there but give kWritten here.
    ASSERT_EQ(WriteBoltCircle(f.File(), c.p, Defaults()), ToolpathOutcome::kWritten) << c.name;
    EXPECT_EQ(f.Text(), Expected(c.holes, c.cancel)) << c.name;
  }
}

TEST(LinearPattern, DefaultsCountsAndAngle) {
  struct Case {
    const char* name;
    // Filled by position: hole count, start X, start Y, angle in degrees, spacing.
    LinearPattern p;
    std::vector<std::string> holes;
    std::string cancel;
  };
  // Unlike the bolt circle, a line with a count of 0 or below still drills its start point. The
  // cancel line repeats the last hole instead of going one spacing beyond it as the grid does.
  const Case cases[] = {
      {"defaults",
       {},
       {"0.0 0.0", "0.5 0.0", "1.0 0.0", "1.5 0.0", "2.0 0.0", "2.5 0.0", "3.0 0.0", "3.5 0.0"},
       "3.5 0.0"},
      {"one hole", {1, 2, 3, 0, 0.5f}, {"2.0 3.0"}, "2.0 3.0"},
      {"no hole still drills the start", {0, 2, 3, 0, 0.5f}, {"2.0 3.0"}, "2.0 3.0"},
      {"negative count", {-5, 2, 3, 0, 0.5f}, {"2.0 3.0"}, "2.0 3.0"},
      {"angle 90",
       {4, 0, 0, 90, 0.5f},
       {"0.0 0.0", "0.0 0.5", "0.0 1.0", "0.0 1.5"},
       "0.0 1.5"},
      {"angle 180, zero spacing", {3, 1, 1, 180, 0}, {"1.0 1.0", "1.0 1.0", "1.0 1.0"},
       "1.0 1.0"},
  };
  for (const Case& c : cases) {
    Folder f;
    ASSERT_EQ(WriteLinearPattern(f.File(), c.p, Defaults()), ToolpathOutcome::kWritten) << c.name;
    EXPECT_EQ(f.Text(), Expected(c.holes, c.cancel)) << c.name;
  }
}

TEST(RectanglePattern, DefaultsAroundThePerimeter) {
  // 5 by 4 from 0, 0 with 8 holes a side: steps of 5/7 and 4/7, each held
  // as a float (6 x 0.5714286f is 3.4285717, written 3.428572).
  const std::vector<std::string> holes = {
      "0.0 0.0",      "0.714286 0.0", "1.428571 0.0", "2.142857 0.0", "2.857143 0.0",
      "3.571429 0.0", "4.285714 0.0", "5.0 0.0",      "5.0 0.571429", "5.0 1.142857",
      "5.0 1.714286", "5.0 2.285714", "5.0 2.857143", "5.0 3.428572", "5.0 4.0",
      "4.285714 4.0", "3.571429 4.0", "2.857143 4.0", "2.142857 4.0", "1.428571 4.0",
      "0.714286 4.0", "0.0 4.0",      "0.0 3.428572", "0.0 2.857143", "0.0 2.285714",
      "0.0 1.714286", "0.0 1.142857", "0.0 0.571429"};
  // The corners belong to two sides each, so 8 holes a side give 4 x 8 - 4 = 28. This guards the
  // typed list itself before it is compared with the file.
  ASSERT_EQ(holes.size(), 28u);
  Folder f;
  ASSERT_EQ(WriteRectanglePattern(f.File(), RectanglePattern{}, Defaults()),
            ToolpathOutcome::kWritten);
  // The walk stops one step short of the start corner, at Y 4/7, so that corner is not drilled
  // twice. The cancel line repeats this last hole.
  EXPECT_EQ(f.Text(), Expected(holes, "0.0 0.571429"));
}

TEST(RectanglePattern, SmallCountsAndAngle) {
  struct Case {
    const char* name;
    // Filled by position: start X, start Y, end X, end Y, holes along X, holes along Y, angle in
    // degrees about the start.
    RectanglePattern p;
    std::vector<std::string> holes;
  };
  // The 2 by 5 case has 2 x 2 + 2 x 5 - 4 = 10 holes with a Y step of 4 / 4 = 1. At 90 degrees the
  // corner 5, 4 turns to -4, 5.
  const Case cases[] = {
      {"2 by 2", {0, 0, 5, 4, 2, 2, 0}, {"0.0 0.0", "5.0 0.0", "5.0 4.0", "0.0 4.0"}},
      {"2 by 5",
       {0, 0, 2, 4, 2, 5, 0},
       {"0.0 0.0", "2.0 0.0", "2.0 1.0", "2.0 2.0", "2.0 3.0", "2.0 4.0", "0.0 4.0", "0.0 3.0",
        "0.0 2.0", "0.0 1.0"}},
      {"opposite corner to the lower left",
       {0, 0, -2, -2, 2, 2, 0},
       {"0.0 0.0", "-2.0 0.0", "-2.0 -2.0", "0.0 -2.0"}},
      {"angle 90", {0, 0, 5, 4, 2, 2, 90}, {"0.0 0.0", "0.0 5.0", "-4.0 5.0", "-4.0 0.0"}},
  };
  for (const Case& c : cases) {
    Folder f;
    ASSERT_EQ(WriteRectanglePattern(f.File(), c.p, Defaults()), ToolpathOutcome::kWritten)
        << c.name;
    // The cancel line is derived from the last hole, so a case added to this table needs at least
    // one hole: back() on an empty vector is undefined.
    EXPECT_EQ(f.Text(), Expected(c.holes, c.holes.back())) << c.name;
    EXPECT_EQ(CountRectangle(c.p), static_cast<long long>(c.holes.size())) << c.name;
  }
}

// Runs the checks alone, without writing a file. A refusal carries a message and the name of the
// control it concerns, and the table compares that name.
TEST(PatternChecks, NoHoleOrHolesStackedOnOneSpotAreRefused) {
  struct Case {
    const char* name;
    std::function<std::optional<Refusal>()> check;
    const char* control;  // nullptr: accepted
  };
  const auto grid = [](float cols, float rows, float dc, float dr) {
    // Capturing by copy is required: the returned closure runs in the loop below, long after this
    // lambda's parameters are gone.
    return [=] { return CheckGridPattern({0, 0, cols, rows, dc, dr, 0}); };
  };
  const auto bolt = [](float n, float dia, float step, bool arc) {
    // With arc set, three holes 0 degrees apart are refused on "Angbet", while a single hole
    // passes because no second one can land on it.
    return [=] { return CheckBoltCirclePattern({n, dia, 0, 0, 0, step, -1}, arc); };
  };
  const auto linear = [](float n, float spacing, bool byEnd) {
    // byEnd selects the control to name for the same zero spacing: "xend" when the line is given
    // by its end point, "Distbet" when it is given by a distance.
    return [=] { return CheckLinearPattern({n, 0, 0, 0, spacing}, byEnd); };
  };
  const auto rect = [](float xs, float ys, float xe, float ye, float nx, float ny) {
    return [=] { return CheckRectanglePattern({xs, ys, xe, ye, nx, ny, 30}); };
  };
  // A zero spacing counts only where there is more than one hole in that direction. In the last
  // case the smallest positive float is divided by 7 steps; the quotient is less than half that
  // value and rounds to 0, so the holes would stack although the width is not 0.
  const Case cases[] = {
      {"grid defaults", grid(8, 8, 0.5f, 1), nullptr},
      {"grid of 0 columns", grid(0, 8, 0.5f, 1), "NholesX"},
      {"grid of negative rows", grid(8, -2, 0.5f, 1), "NholesY"},
      {"grid columns stacked", grid(3, 3, 0, 1), "Distbetcol"},
      {"grid rows stacked", grid(3, 3, 0.5f, 0), "Distbetrow"},
      {"grid one column at spacing 0", grid(1, 3, 0, 1), nullptr},
      {"grid one row at spacing 0", grid(3, 1, 0.5f, 0), nullptr},
      {"bolt circle defaults", bolt(8, 2, 45, false), nullptr},
      {"bolt circle of 0 holes", bolt(0, 2, 45, false), "Nholes"},
      {"bolt circle diameter 0", bolt(8, 0, 45, false), "BC_Dia"},
      {"bolt circle diameter negative", bolt(8, -2, 45, false), "BC_Dia"},
      {"arc of holes 0 degrees apart", bolt(3, 2, 0, true), "Angbet"},
      {"one hole on an arc 0 degrees apart", bolt(1, 2, 0, true), nullptr},
      {"linear of 0 holes", linear(0, 0.5f, false), "Nholes"},
      {"linear at distance 0", linear(4, 0, false), "Distbet"},
      {"linear end on the start", linear(4, 0, true), "xend"},
      {"linear one hole, end on the start", linear(1, 0, true), nullptr},
      {"linear negative distance", linear(4, -0.5f, false), nullptr},
      {"rectangle defaults", rect(0, 0, 5, 4, 8, 8), nullptr},
      {"rectangle mirrored", rect(1, 1, -3, -2, 4, 3), nullptr},
      {"rectangle on its start corner", rect(0, 0, 0, 0, 8, 8), "xend"},
      {"rectangle of no width", rect(2, 0, 2, 4, 3, 3), "xend"},
      {"rectangle of no height", rect(0, -1, 5, -1, 2, 2), "Yend"},
      // A spacing too small for a float is no spacing.
      {"rectangle of a width lost in the spacing", rect(0, 0, std::numeric_limits<float>::denorm_min(), 4, 8, 8), "xend"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto refusal = c.check();
    if (c.control == nullptr) {
      EXPECT_FALSE(refusal.has_value()) << (refusal ? refusal->message : "");
    } else {
      // Has to be an ASSERT, because the next line dereferences the optional.
      ASSERT_TRUE(refusal.has_value());
      EXPECT_EQ(refusal->control, c.control);
    }
  }
}

// Repeated points are kept and not merged. The three writes go to the same file, each text shorter
// than or different from the one before, so content left over from an earlier write would show up
// as well.
TEST(RandomHoles, PointsInOrderAndEmptyList) {
  Folder f;
  ASSERT_EQ(WriteRandomHoles(f.File(), {{0, 0}, {0, 0}, {0, 0}}, Defaults()),
            ToolpathOutcome::kWritten);
  EXPECT_EQ(f.Text(), Expected({"0.0 0.0", "0.0 0.0", "0.0 0.0"}, "0.0 0.0"));
  ASSERT_EQ(WriteRandomHoles(f.File(), {{2, 1}, {2, 1}, {-1, 0}}, Defaults()),
            ToolpathOutcome::kWritten);
  EXPECT_EQ(f.Text(), Expected({"2.0 1.0", "2.0 1.0", "-1.0 0.0"}, "-1.0 0.0"));
  ASSERT_EQ(WriteRandomHoles(f.File(), {}, Defaults()), ToolpathOutcome::kWritten);
  EXPECT_EQ(f.Text(), "80 0.0 0.0 -0.5 5.0\r\n-999.0\r\n");
}

TEST(Counts, NearestHalfToEvenWithinSixteenBits) {
  struct Case {
    double value;
    std::optional<int16_t> count;
    bool whole;
  };
  // An empty count means out of range or not a number. 2.5 goes to 2 and 3.5 to 4, and 32767.5 is
  // refused because its even neighbour is 32768.
  const Case cases[] = {
      {2.5, 2, false},         {3.5, 4, false},           {-2.5, -2, false},
      {7.5, 8, false},         {8.4, 8, false},           {8.0, 8, true},
      {0.0, 0, true},          {-3.0, -3, true},          {32767.0, 32767, true},
      {32767.5, {}, false},    {32768.0, {}, false},      {-32768.0, -32768, true},
      {-32769.0, {}, false},   {1e30, {}, false},         {std::nan(""), {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Count16(c.value), c.count) << c.value;
    // Count16 rounds, IsWholeCount does not: 8.4 counts as 8 but is not whole. 32768.0 has no
    // fraction and still fails, because whole also means within 16 bits.
    EXPECT_EQ(IsWholeCount(c.value), c.whole) << c.value;
  }
  EXPECT_EQ(CountMessage("Number of Columns"),
            "Number of Columns must be a whole number between -32768 and 32767");
}

// Beyond the budget nothing is written, and the count is found from the
// inputs at once (a 32767 by 32767 grid would be about 48 GB).
TEST(RecordBudget, RefusedBeforeWritingInConstantTime) {
  Folder f;
  // Old content is put in place first so that the last comparison can tell a refused write from
  // one that emptied the file.
  f.Put("old\r\n");
  const GridPattern huge{0, 0, 32767, 32767, 0.5f, 1, 0};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WriteGridPattern(f.File(), huge, Defaults()), ToolpathOutcome::kOverBudget);
  // Visiting 32767 x 32767 = 1,073,676,289 holes would not fit in 100 ms, while multiplying the
  // counts takes next to no time.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_EQ(f.Text(), "old\r\n");
  // 2000 x 1000 is exactly the budget and still allowed; one more column adds 1000 holes and goes
  // over.
  EXPECT_EQ(CountGrid({0, 0, 2000, 1000, 1, 1, 0}), 2000000);
  EXPECT_TRUE(toolpath::WithinRecordBudget(2000000));
  EXPECT_EQ(CountGrid({0, 0, 2001, 1000, 1, 1, 0}), 2001000);
  EXPECT_FALSE(toolpath::WithinRecordBudget(2001000));
  EXPECT_EQ(toolpath::ToolpathOutcomeMessage(ToolpathOutcome::kOverBudget),
            "The tool path would need more than 2000000 records");
}

TEST(WriteFailures, OldFileStaysWhole) {
  Folder f;
  f.Put("old\r\n");
  // A coordinate beyond the float range is refused, not written as "inf".
  const GridPattern overflow{3e38f, 0, 3, 1, 3e38f, 1, 0};
  // The first hole at X 3e38 is a valid float. The second would be at 6e38, beyond the maximum of
  // about 3.4e38, so the refusal comes from a later hole and the old file must still be whole.
  EXPECT_EQ(WriteGridPattern(f.File(), overflow, Defaults()), ToolpathOutcome::kNotFinite);
  EXPECT_EQ(f.Text(), "old\r\n");
  // The folder does not exist.
  EXPECT_EQ(WriteGridPattern(f.File().parent_path() / "missing" / "NCCODE.DAT", GridPattern{},
                             Defaults()),
            ToolpathOutcome::kCannotCreate);
  // A write that fails on the way (a file size limit stands in for a full
  // disk, which root cannot be kept from otherwise).
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process. When it is ignored, a write beyond the limit fails with
  // an error that the writer can report.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered in this copy. The hard limit stays as it was, so the old value
  // can be set again without privileges.
  rlimit small = old;
  // The default grid needs 64 records of about 31 bytes, close to 2000 bytes, so 512 is reached
  // partway through.
  small.rlim_cur = 512;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit holds for the whole process, so the outcome is stored and checked only after the
  // limit has been lifted; otherwise test output going to a file could run into it too.
  const ToolpathOutcome outcome = WriteGridPattern(f.File(), GridPattern{}, Defaults());
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Restored after the limit, so that the default action is not back in force while the small
  // limit still applies.
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(outcome, ToolpathOutcome::kCannotCreate);
  EXPECT_EQ(f.Text(), "old\r\n");
}

}  // namespace
}  // namespace qbx::generators

#include "shell/core/command_registry.h"

namespace qbx::generators {
namespace {

// Without the generators, asking for the drilling parameters is a Cancel.
TEST(DrillingDialogSeam, AnswersCancelUntilInstalled) {
  // The hook outlives a single call, so it is cleared first to make the result independent of
  // whatever ran before in this process.
  shell::SetDrillingDialogHook(nullptr);
  EXPECT_FALSE(shell::ShowDrillingDialog().has_value());
  int asked = 0;
  shell::SetDrillingDialogHook([&] {
    ++asked;
    return Defaults(83);
  });
  const std::optional<toolpath::DrillCycleParams> answer = shell::ShowDrillingDialog();
  ASSERT_TRUE(answer.has_value());
  // 83 differs from the default 81, which shows that the answer came from the hook.
  EXPECT_EQ(answer->Cycle, 83);
  EXPECT_EQ(asked, 1);
  // The hook holds a reference to the local variable asked, so it must be removed before this
  // function returns.
  shell::SetDrillingDialogHook(nullptr);
}

}  // namespace
}  // namespace qbx::generators
