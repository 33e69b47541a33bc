// The second set of calculators against the worked examples and the mends.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "calculators/core/belt_and_bar_stock.h"
#include "calculators/core/circle_calculators.h"
#include "calculators/core/drill_depth.h"
#include "calculators/core/gage_blocks.h"
#include "platform/format/picture_format.h"
#include "calculators/core/taper_and_angles.h"

namespace qbx::calculators {
namespace {

// The tests give each shop calculator plain numbers and compare the texts it returns, so rounding,
// trailing zeros and the "N/A" for unusable input are checked together with the formulas. Most
// calculators come as a pair: one function computes the texts, and a report function lays out
// texts passed to it without needing a fresh calculation. The reports are compared with their
// exact CR LF line ends. The gage block tests go further and sweep a whole range of heights,
// checking each stack against the block set.
TEST(ThreePointCircle, ResultsAndReport) {
  const std::string results = ThreePointResults(3, 0, 3);
  EXPECT_EQ(results,
            "Results:\r\nCircle Center -X- = 3.0\r\nCircle Center -Y- = 0.0\r\n"
            "Circle Radius     = 3.0\r\nCircle Area       = 28.274334\r\n"
            "Circle Permimeter = 18.849556\r\n");
  EXPECT_EQ(ThreePointReport({"2", "-0.5", "0", "1", "1", "0", results}),
            "***** Three Point Circle Calculation *****\r\n\r\n"
            "Point #1 -X- = 2.0\r\nPoint #1 -Y- = -0.5\r\nPoint #2 -X- = 0.0\r\n"
            "Point #2 -Y- = 1.0\r\nPoint #3 -X- = 1.0\r\nPoint #3 -Y- = 0.0\r\n" +
                results);
}

// The five numbers are the inputs in the argument order of SolveChord, and the five texts are the
// expected results. Inputs outside the chosen pair are left at 0.
struct ChordCase {
  const char* name;
  ChordPair pair;
  double r, h, c, l, a;
  const char *angle, *radius, *arc, *chord, *height;
};

// The main example has radius 5 and chord 8: half the chord is 4, the centre lies 3 from the
// chord, and the height is 5 - 3 = 2. The R&L row feeds back an arc already rounded to five
// decimals, so its angle comes out as 106.26018 instead of 106.2602.
TEST(Chord, EachPairSolvesTheSegment) {
  const std::vector<ChordCase> cases = {
      {"R&C", ChordPair::RC, 5, 0, 8, 0, 0, "106.2602", "5.0", "9.27295", "8.0", "2.0"},
      {"H&C", ChordPair::HC, 0, 2, 8, 0, 0, "106.2602", "5.0", "9.27295", "8.0", "2.0"},
      {"R&A", ChordPair::RA, 5, 0, 0, 0, 106.2602, "106.2602", "5.0", "9.27295", "8.0", "2.0"},
      {"half", ChordPair::RH, 1, 1, 0, 0, 0, "180.0", "1.0", "3.14159", "2.0", "1.0"},
      {"full", ChordPair::RH, 1, 2, 0, 0, 0, "360.00001", "1.0", "6.28319", "0.0", "2.0"},
      {"R&L", ChordPair::RL, 5, 0, 0, 9.27295, 0, "106.26018", "5.0", "9.27295", "8.0", "2.0"},
  };
  for (const auto& c : cases) {
    const ChordOutcome out = SolveChord(c.pair, c.r, c.h, c.c, c.l, c.a);
    ASSERT_TRUE(out.texts.has_value()) << c.name << ": " << out.message;
    EXPECT_EQ(out.texts->angle, c.angle) << c.name;
    EXPECT_EQ(out.texts->radius, c.radius) << c.name;
    EXPECT_EQ(out.texts->arcLength, c.arc) << c.name;
    EXPECT_EQ(out.texts->chord, c.chord) << c.name;
    EXPECT_EQ(out.texts->height, c.height) << c.name;
  }
}

// Two messages are told apart: one for a needed value of zero, one for values no circle can meet.
// With radius 1, a chord of 2.5 or a height of 2.5 exceeds the diameter 2, an arc of 10 exceeds
// the circumference 6.28, and 361 degrees exceeds a full turn.
TEST(Chord, RefusesZeroAndImpossibleSegments) {
  struct Refusal {
    ChordPair pair;
    double r, h, c, l, a;
    const char* message;
  };
  const std::vector<Refusal> refusals = {
      {ChordPair::RH, 0, 1, 0, 0, 0, kChordZeroMessage},
      {ChordPair::HC, 0, 0, 8, 0, 0, kChordZeroMessage},
      {ChordPair::RC, 1, 0, 2.5, 0, 0, kChordSegmentMessage},
      {ChordPair::RH, 1, 2.5, 0, 0, 0, kChordSegmentMessage},
      {ChordPair::RL, 1, 0, 0, 10, 0, kChordSegmentMessage},
      {ChordPair::RA, 1, 0, 0, 0, 361, kChordSegmentMessage},
  };
  for (const auto& c : refusals) {
    const ChordOutcome out = SolveChord(c.pair, c.r, c.h, c.c, c.l, c.a);
    EXPECT_FALSE(out.texts.has_value());
    EXPECT_EQ(out.message, c.message);
  }
  // The limit itself is allowed: exactly 360 degrees is a full circle, not an impossible segment.
  EXPECT_TRUE(SolveChord(ChordPair::RA, 1, 0, 0, 0, 360).texts.has_value());
  EXPECT_EQ(ChordReport({"0.0", "1.0", "0.0", "0.0", "0.0"}),
            "***** Circular Chord Calculation *****\r\n\r\n"
            "Angle 'A'        = 0.0\r\nRadius 'R'       = 1.0\r\nArc Length 'L'   = 0.0\r\n"
            "Chord Length 'C' = 0.0\r\nChord Length 'H' = 0.0\r\n");
}

TEST(TruePositionAndFinish, ValuesNAAndMetric) {
  // The tolerance is a diameter, twice the distance from the true position: 2 x sqrt(0.003² +
  // 0.004²) = 0.01. The squares make the sign of a difference irrelevant.
  EXPECT_EQ(TruePositionText(0.003f, 0.004f), "0.01");
  EXPECT_EQ(TruePositionText(-0.003f, 0.004f), "0.01");
  EXPECT_EQ(TruePositionText(0.0003f, 0.0004f), "0.001");  // no cut-off
  // The finish is the feed squared over 32 times the radius, in millionths of an inch: 0.000025 /
  // 1.0272 = 24.338. The cusp height divides by 8 times the radius instead. In metric the result
  // in millimetres is also divided by 25.4, so it is still in microinches. A zero radius would
  // divide by zero, so both texts become "N/A".
  FinishTexts f = TurningFinish(0.005f, 0.0321f, false);
  EXPECT_EQ(f.microInches, "24.338005");
  EXPECT_EQ(f.cuspHeight, "0.000097");
  f = TurningFinish(0.1f, 0.8f, true);
  EXPECT_EQ(f.microInches, "15.378937");
  f = TurningFinish(0.005f, 0, false);
  EXPECT_EQ(f.microInches, "N/A");
  EXPECT_EQ(f.cuspHeight, "N/A");
  EXPECT_EQ(TurningFinishReport("0.005", "0.0321", "N/A", "N/A"),
            "***** Turning Finish Calculator *****\r\n\r\n"
            "Feed Per Revolution   = 0.005\r\nTool Radius           = 0.0321\r\n"
            "Finish in Microinches = N/A\r\nCusp Height           = N/A\r\n");
  EXPECT_EQ(TruePositionReport("0.0", "0.0", "0.0"),
            "***** True Position Calculator *****\r\n\r\n-X- Difference          = 0.0\r\n"
            "-Y- Difference          = 0.0\r\nTrue Position Tolerance = 0.0\r\n");
}

// The point adds half the diameter over the tangent of half the tip angle: 0.25 / tan 59° =
// 0.150215. The allowance takes the sign of the depth, so a negative depth gets deeper, and a
// depth of 0 counts as positive.
TEST(DrillDepth, PointAllowanceInTheDepthsDirection) {
  EXPECT_EQ(DrillDepthText(0.5, 118, 1.0f), "1.150215");
  EXPECT_EQ(DrillDepthText(0.5, 118, -1.0f), "-1.150215");
  EXPECT_EQ(DrillDepthText(0.5, 118, 0.0f), "0.150215");
  EXPECT_EQ(DrillDepthText(0.25, 135, -0.75f), "-0.801777");
  EXPECT_EQ(DrillDepthText(0.5, 0, 1.0f), "N/A");
  EXPECT_EQ(DrillDepthReport({"0.5", "0", "1.0", "N/A"}),
            "******** Drill Depth Calculator *********\r\nDrill Diameter     : 0.5\r\n"
            "Angle of Drill Tip : 0.0\r\nDesired Drill Depth: 1.0\r\n"
            "Calculated Depth   : N/A\r\n");
}

// Sizes are given by drill number, where -1 stands for #00.
struct RangeCase {
  bool metric;
  float hole;
  int lowest, highest;
};

// A size fits when its body is at least as wide as the hole and its tip is no wider. The lowest
// fitting number is thus limited by the body and the highest by the tip: for a 0.125 hole, #00
// with its 0.125 body still fits.
TEST(CenterDrill, RangesInBothUnits) {
  const std::vector<RangeCase> cases = {
      {false, 0.5f, 6, 8},  {false, 0.125f, -1, 4}, {false, 0.13f, 2, 4}, {false, 0.3f, 4, 7},
      {false, 0.03f, -1, -1}, {false, 0.75f, 8, 8}, {true, 6.0f, 3, 6},
  };
  for (const auto& c : cases) {
    const auto range = FindCenterDrillRange(c.hole, c.metric);
    ASSERT_TRUE(range.has_value()) << c.hole;
    EXPECT_EQ(range->lowest, c.lowest) << c.hole;
    EXPECT_EQ(range->highest, c.highest) << c.hole;
  }
  EXPECT_FALSE(FindCenterDrillRange(0.02f, false).has_value());
  EXPECT_EQ(CenterDrillHoleBound(true), 19.05f);
  EXPECT_EQ(HoleSizeMessage(false), "Hole Size Must be from 0.025 (#00) to 0.75");
  EXPECT_EQ(HoleSizeMessage(true), "Hole Size Must be from 0.635 (#00) to 19.05");
  // Both ends of the range are included, so -1 to 3 gives five entries and the last index, 4, is
  // drill #3.
  const auto entries = CenterDrillEntries({-1, 3}, false);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0], "Drill #00 -- Body = 0.125 Tip = 0.025");
  EXPECT_EQ(entries[4], "Drill  # 3 -- Body = 0.25 Tip = 0.109375");
  EXPECT_EQ(CenterDrillEntries({-1, -1}, true)[0], "Drill #00 -- Body = 3.175 Tip = 0.635");
}

// The depth is the tip's length, equal to its diameter, plus the 60 degree cone up to the hole
// size. For #6 that is 0.21875 + (0.5 - 0.21875) / 2 / tan 30° = 0.46232. For #4 in a 0.125 hole
// the cone adds nothing, which leaves 0.125.
TEST(CenterDrill, DepthsOnlyFromASizeThatCutsTheHole) {
  struct Case {
    int number;
    float hole;
    const char* depth;
  };
  for (const Case& c : {Case{6, 0.5f, "Depth     : -0.46232"}, Case{7, 0.5f, "Depth     : -0.466506"},
                        Case{8, 0.5f, "Depth     : -0.47488"}, Case{5, 0.3f, "Depth     : -0.284928"},
                        Case{4, 0.125f, "Depth     : -0.125"}}) {
    EXPECT_EQ(CenterDrillDepthText(c.number, c.hole, false).value_or("none"), c.depth) << c.number;
  }
  EXPECT_FALSE(CenterDrillDepthText(-1, 0.5f, false).has_value());  // body 0.125 < hole
  EXPECT_FALSE(CenterDrillDepthText(8, 0.2f, false).has_value());   // pilot 0.3125 > hole
  // The depth line is set behind "Calculated " as it stands, so a prompt still showing there goes
  // into the report unchanged.
  EXPECT_EQ(CenterDrillReport({"0.5", "Drill  # 6 -- Body = 0.5 Tip = 0.21875",
                               "Enter Data, then Press [Calculate]"}),
            std::string("******** Center Drill Depth Calculator *********\r\n"
                        "Hole Diameter        : 0.5\r\n") +
                kCenterDrillLineLabel + "Drill  # 6 -- Body = 0.5 Tip = 0.21875\r\n" +
                "Calculated Enter Data, then Press [Calculate]\r\n");
}

// The first number tells which input was changed. Only 4, the angle, makes the large end the
// unknown: 1.5 + 2 x 4 x tan 5° = 2.199909. The other codes keep both diameters and recompute the
// angle, so the 9 passed in the second row is ignored. A falling diameter gives a negative angle.
TEST(Taper, SolvesAngleOrLargeEnd) {
  struct Case {
    int changed;
    double d1, d2, l, ia;
    bool metric;
    const char *dia2, *angle, *half, *perFoot;
  };
  const std::vector<Case> cases = {
      {1, 1.5, 2.5, 4, 0, false, "2.5", "14.250033", "7.125016", "3.0"},
      {3, 1, 1, 4, 9, false, "1.0", "0.0", "0.0", "0.0"},
      {2, 0.5, 0.75, 12, 0, false, "0.75", "1.193619", "0.596809", "0.25"},
      {1, 2, 1, 4, 0, false, "1.0", "-14.250033", "-7.125016", "-3.0"},
      {4, 1.5, 0, 4, 10, false, "2.199909", "10.0", "5.0", "2.099728"},
      {1, 1.5, 2.5, 4, 0, true, "2.5", "14.250033", "7.125016", ""},
  };
  for (const auto& c : cases) {
    const TaperTexts t = RecalcTaper(c.changed, c.d1, c.d2, c.l, c.ia, c.metric);
    EXPECT_EQ(t.dia2, c.dia2);
    EXPECT_EQ(t.includedAngle, c.angle);
    EXPECT_EQ(t.halfAngle, c.half);
    EXPECT_EQ(t.taperPerFoot, c.perFoot);
    EXPECT_EQ(t.taperPerFootLabel.empty(), c.metric);
  }
  // The report halves the angle text it is given, 14.250033 / 2 = 7.1250165, so its last digit can
  // differ from the 7.125016 worked out at full precision above.
  const std::string inch = TaperReport({"1.5", "2.5", "4.0", "14.250033", "3.0"}, false);
  EXPECT_EQ(inch,
            "******** Taper Calculation *********\r\nDiameter #1   : 1.5\r\n"
            "Diameter #2   : 2.5\r\nLength        : 4.0\r\nInc Angle     : 14.250033\r\n"
            "Angle A       : 7.125017\r\nTaper Per Foot: 3.0\r\n");
  EXPECT_EQ(TaperReport({"1.5", "2.5", "4.0", "14.250033", ""}, true).find("Taper Per Foot"),
            std::string::npos);
}

TEST(ChamferDovetailCountersink, WorkedExamples) {
  EXPECT_EQ(ChamferDepthText(0.625f, 60), "-0.541266");
  EXPECT_EQ(ChamferDepthText(0.625f, 90), "-0.3125");
  EXPECT_EQ(ChamferDepthText(0.5f, 82), "-0.287592");
  EXPECT_EQ(ChamferDepthText(0.25f, 120), "-0.072169");

  struct Dove {
    bool male;
    double w, h, a, p;
    const char *dimension, *run;
  };
  // The pin term is p x (1 + 1 / tan(a / 2)); for 0.625 and 60 degrees it is 1.707532. The male
  // form adds it to the width and the female form subtracts it, so a narrow female slot can give a
  // negative dimension. The run is height / tan a. An angle of 0 gives "N/A" for both.
  for (const Dove& d : {Dove{true, 1.5, 1, 60, 0.625, "3.207532", "0.57735"},
                        Dove{false, 1.5, 1, 60, 0.625, "-0.207532", "0.57735"},
                        Dove{false, 3, 0.5, 45, 0.375, "1.71967", "0.5"},
                        Dove{true, 2, 0.75, 55, 0.25, "2.730246", "0.525156"},
                        Dove{true, 1.5, 1, 0, 0.625, "N/A", "N/A"}}) {
    const DovetailTexts t = RecalcDovetail(d.male, d.w, d.h, d.a, d.p);
    EXPECT_EQ(t.dimension, d.dimension) << d.a;
    EXPECT_EQ(t.run, d.run) << d.a;
  }
  EXPECT_EQ(RecalcDovetail(true, 1.5, 1, 60, 0.625).angle, "60.0");
  EXPECT_EQ(DovetailReport({"1.5", "1.0", "60.0", "0.625", "3.207532", "0.57735"}, true),
            "******** Dovetail Measurements *********\r\nFigure Type #1\r\n"
            "Width \"A\"   : 1.5\r\nHeigth \"H\"  : 1.0\r\nAngle         : 60.0\r\n"
            "Pin Diameter  : 0.625\r\nDimension -X- : 3.207532\r\nDimension -C- : 0.57735\r\n");

  // The second argument is the diameter of a ball resting in the cone and the third is how far it
  // stands above the face. Here the face lies 0.5 / sin 30° + 0.5 - 0.25 = 1.25 above the cone's
  // apex, and 2 x 1.25 x tan 30° = 1.443376.
  EXPECT_EQ(CountersinkDiameterText(60, 1, 0.25f), "1.443376");
  EXPECT_EQ(CountersinkDiameterText(90, 1, 0.5f), "1.414214");
  EXPECT_EQ(CountersinkDiameterText(82, 0.5f, 0.1f), "0.923293");
}

TEST(BeltAndBarStock, FormulasNAAndCounts) {
  // The length is 2C + 1.57 (D + d) + (D - d)² / 4C: 24 + 4.71 + 0.020833. The squared difference
  // makes the order of the pulleys irrelevant. The fixed 1.57 stands in for pi / 2, so a more
  // exact constant would change these texts.
  EXPECT_EQ(BeltLengthText(1, 2, 12), "28.730833");
  EXPECT_EQ(BeltLengthText(2, 1, 12), "28.730833");
  EXPECT_EQ(BeltLengthText(3, 3, 10), "29.42");
  EXPECT_EQ(BeltLengthText(2, 6, 10), "32.96");
  EXPECT_EQ(BeltLengthText(2, 6, 0), "N/A");
  // The usable 70 is divided by part, facing and cut-off widths together, 1.8425, and 37.99 is
  // rounded down to 37. Rounding goes toward minus infinity, so -0.4 gives -1, and a count of zero
  // prints as an empty text.
  EXPECT_EQ(BarPartsText(72, 2, 1.625f, 0.03f, 0.1875f), "37");
  EXPECT_EQ(BarPartsText(2, 2, 1.625f, 0.03f, 0.1875f), "");
  EXPECT_EQ(BarPartsText(1, 2, 2.0f, 0.25f, 0.25f), "-1");
  EXPECT_EQ(BarPartsText(72, 2, 0, 0.03f, 0.1875f), "N/A");
  EXPECT_EQ(BarPartsText(72, 2, 0.00001f, -0.00001f, 0), "N/A");
  const std::string bar = BarStockReport("72", "2", "1.625", "0.03", "0.1875", "37");
  EXPECT_EQ(bar.substr(bar.size() - 21), "Number of Parts  : 37");
  EXPECT_EQ(BeltReport("1", "2", "12", "N/A").substr(0, 44),
            "******** Belt Length Calculation *********\r\n");
}

struct GageCase {
  const char* height;
  std::vector<std::string> blocks;
  const char* remainder;
};

TEST(GageBlocks, StacksOfThePartAndTheMends) {
  const std::vector<GageCase> cases = {
      {"3.6742", {"0.1002", "0.124", "0.45", "3.0"}, "0.0"},
      {"4.9999", {"0.1009", "0.149", "0.75", "4.0"}, "0.0"},
      {"2.05", {"0.1", "0.95", "1.0"}, "0.0"},
      {"1.0000", {"0.1", "0.9"}, "0.0"},
      {"2.0000", {"0.1", "0.9", "1.0"}, "0.0"},
      {"7.5", {"0.1", "0.4"}, "7.0"},
      {"0.2000", {"0.15", "0.05"}, "0.0"},
      {"1.3005", {"0.1005", "0.15", "0.05", "1.0"}, "0.0"},
      {"0.1490", {"0.149"}, "0.0"},
  };
  for (const auto& c : cases) {
    const GageStack s = StackGageBlocks(c.height);
    EXPECT_EQ(s.blocks, c.blocks) << c.height;
    EXPECT_EQ(s.remainder, std::string("\r\nRemainder = ") + c.remainder) << c.height;
  }
  EXPECT_EQ(GageHeightText(3.6742), "3.6742");
  // The report takes the list with the remainder as its last item. That item gets no block number,
  // and its own leading CR LF adds one of the blank lines before it.
  std::vector<std::string> items = StackGageBlocks("2.05").blocks;
  items.push_back("\r\nRemainder = 0.0");
  EXPECT_EQ(GageBlockReport("2.05", items),
            "******** Gage Block Stacker *********\r\n\r\nTotal Desired Height : 2.05\r\n\r\n"
            "Block 1 = 0.1\r\nBlock 2 = 0.95\r\nBlock 3 = 1.0\r\n\r\n\r\nRemainder = 0.0\r\n");
  EXPECT_EQ(GageBlockReport("2.05", {}),
            "******** Gage Block Stacker *********\r\n\r\nTotal Desired Height : 2.05\r\n\r\n");
}

// Every height the set can build, in steps of 0.0001: each block once, from
// the set, and blocks plus remainder make the height.
TEST(GageBlocks, SweepOfEveryHeightFrom02To49999) {
  const auto& set = GageBlockSet();
  const std::set<float> sizes(set.begin(), set.end());
  // Counting in whole ten-thousandths keeps rounding errors from building up, as they would if
  // 0.0001 were added to a double on each pass.
  for (int tenThousandths = 2000; tenThousandths <= 49999; ++tenThousandths) {
    const double height = tenThousandths / 10000.0;
    const GageStack s = StackGageBlocks(format::FormatNumber(height, "0.0000"));
    std::set<float> used;
    double sum = s.remainderValue;
    for (float block : s.blockValues) {
      ASSERT_TRUE(sizes.count(block)) << height;
      ASSERT_TRUE(used.insert(block).second) << height << " lists " << block << " twice";
      sum += block;
    }
    // The tolerance is half of one step, enough to absorb the float rounding of the blocks while a
    // stack one step off still fails.
    ASSERT_NEAR(sum, height, 0.00005) << height;
  }
}

}  // namespace
}  // namespace qbx::calculators
