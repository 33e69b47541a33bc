// The calculators' formulas and reports, against the worked examples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculators/core/angle_conversions.h"
#include "calculators/core/composed_report.h"
#include "calculators/core/cusp_height.h"
#include "calculators/core/mandelbrot.h"
#include "calculators/core/polar_conversion.h"
#include "calculators/core/sine_bar.h"
#include "calculators/core/speed_feed.h"
#include "calculators/core/unit_conversions.h"

namespace qbx::calculators {
namespace {

// The labels bring their own padding and equals sign, so the composer is expected to add only the
// title frame and the line ends.
TEST(ComposedReport, TitleEmptyLineAndCrLfAfterEveryLine) {
  EXPECT_EQ(ComposeReport("T", {{"A  = ", "1"}, {"BB = ", "2.0"}}),
            "***** T *****\r\n\r\nA  = 1\r\nBB = 2.0\r\n");
}

// One decimal angle with the three texts expected for it.
struct DmsCase {
  double angle;
  const char *d, *m, *s;
};

TEST(AngleConversions, DecimalToDmsRoundsToTheNearestSecondWithCarry) {
  // 10.99999 is 10 degrees and 3599.96 seconds, which round to 3600 and must carry through the
  // minutes into 11. For 12.3456 the fraction is 20.736 minutes, and 0.736 of a minute is 44.16
  // seconds. A negative angle shows its sign on the degrees only.
  const std::vector<DmsCase> cases = {
      {30.5, "30", "30", "0"},  {0, "0", "0", "0"},        {-30.5, "-30", "30", "0"},
      {359.5, "359", "30", "0"}, {-1.5, "-1", "30", "0"},  {10.99999, "11", "0", "0"},
      {12.3456, "12", "20", "44"},
  };
  for (const auto& c : cases) {
    const DmsTexts t = DecimalToDms(c.angle);
    EXPECT_EQ(t.degrees, c.d) << c.angle;
    EXPECT_EQ(t.minutes, c.m) << c.angle;
    EXPECT_EQ(t.seconds, c.s) << c.angle;
  }
}

TEST(AngleConversions, BackToDecimalTakesTheSignFromTheDegrees) {
  EXPECT_EQ(DmsToDecimal(-30, 30, 0), "-30.5");
  EXPECT_EQ(DmsToDecimal(0, 30, 0), "0.5");
  // 12 + 20 / 60 + 44 / 3600 = 12.345556, shown with five decimals. It differs from the 12.3456
  // above because the seconds were rounded to whole ones.
  EXPECT_EQ(DmsToDecimal(12, 20, 44), "12.34556");
  // Whole numbers round down, not towards zero, so -30.5 becomes -31 while 7.9 becomes 7.
  EXPECT_EQ(WholeNumberText(-30.5), "-31");
  EXPECT_EQ(WholeNumberText(7.9), "7");
}

TEST(AngleConversions, SmallNegativeAnglesWrapOnlyAboveMinusOne) {
  // Only values strictly between -1 and 0 get a full turn added: -0.5 + 360 = 359.5. Both ends of
  // that range return no value.
  EXPECT_EQ(WrapSmallNegativeAngle(-0.5f).value_or("none"), "359.5");
  EXPECT_FALSE(WrapSmallNegativeAngle(-1.0f).has_value());
  EXPECT_FALSE(WrapSmallNegativeAngle(-1.5f).has_value());
  EXPECT_FALSE(WrapSmallNegativeAngle(0.0f).has_value());
}

TEST(AngleConversions, FunctionsKeepThePointWithoutDecimals) {
  const AngleFunctions zero = ShowAngleFunctions(0);
  // A result with no decimals left keeps its bare point, unlike the "0.0" of the other
  // calculators.
  EXPECT_EQ(zero.radians, "0.");
  EXPECT_EQ(zero.sine, "0.");
  EXPECT_EQ(zero.cosine, "1.");
  const AngleFunctions a = ShowAngleFunctions(30.5);
  EXPECT_EQ(a.radians, "0.5323");
  EXPECT_EQ(a.sine, "0.5075");
  EXPECT_EQ(a.cosine, "0.8616");
}

TEST(AngleConversions, ReportHasSevenLinesInOrder) {
  // The fields are given in the order of the report lines, with the cosine ahead of the sine;
  // swapping the last two would mislabel them.
  const std::string r = AngleReport({"30.5", "30", "30", "0", "0.5323", "0.8616", "0.5075"});
  EXPECT_EQ(r,
            "***** Angular Conversions *****\r\n\r\n"
            "Angle in Decimal = 30.5\r\nDegrees          = 30\r\nMinutes          = 30\r\n"
            "Seconds          = 0\r\nAngle in radians = 0.5323\r\nCosine           = 0.8616\r\n"
            "Sine             = 0.5075\r\n");
}

TEST(SineBar, HeightsEveryStepInFloat) {
  EXPECT_EQ(SineBarHeightText(45, 5), "3.535534");
  EXPECT_EQ(SineBarHeightText(90, 5), "5.0");
  // The last digit comes from float arithmetic. In double 200 * sin(12.5) would show as 43.287923,
  // so this case fails if a step is widened.
  EXPECT_EQ(SineBarHeightText(12.5f, 200), "43.287926");
  // The report gets finished texts, and they must appear unchanged.
  EXPECT_EQ(SineBarReport({"5.0", "30.0", "2.5"}),
            "***** Sine Bar Calculation *****\r\n\r\n"
            "Bar Length   (Dimension \"C\") = 5.0\r\n"
            "Angle        (Dimension \"A\") = 30.0\r\n"
            "Block Height (Dimension \"H\") = 2.5\r\n");
}

TEST(Cusp, WorkedExamplesAndRefusals) {
  // The expected height follows s * s / (8 R): 0.0025 / 2 = 0.00125.
  CuspResult r = CalculateCusp(CuspKnown::StepOver, 0.25, 0.05, 0);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.height, "0.00125");
  // The same relation solved for the step: sqrt(8 * 0.25 * 0.001) = 0.04472.
  r = CalculateCusp(CuspKnown::CuspHeight, 0.25, 0, 0.001);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.stepover, "0.04472");
  // A negative radius is accepted and its magnitude is used, as the radius text shows.
  r = CalculateCusp(CuspKnown::StepOver, -0.25, 0.05, 0);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.radius, "0.25");

  // Inputs that must fail, each with the message that names the offending field.
  struct Refusal {
    CuspKnown known;
    double r, s, h;
    const char* message;
  };
  // A known cusp height has to be above 0 and below the radius, so a height equal to the radius is
  // refused too. A step of 0.8 gives 0.64 / 2 = 0.32, which is over the radius of 0.25.
  const std::vector<Refusal> refusals = {
      {CuspKnown::CuspHeight, 0.25, 0, 0.25, kCuspHeightMessage},
      {CuspKnown::CuspHeight, 0.25, 0, 0, kCuspHeightMessage},
      {CuspKnown::CuspHeight, 0.25, 0, -0.1, kCuspHeightMessage},
      {CuspKnown::StepOver, 0, 0.05, 0, kCuspRadiusMessage},
      {CuspKnown::StepOver, 0.25, 0.8, 0, kCuspStepoverMessage},  // H 0.32 > R
  };
  for (const auto& c : refusals) {
    r = CalculateCusp(c.known, c.r, c.s, c.h);
    EXPECT_FALSE(r.ok) << c.r << " " << c.s << " " << c.h;
    EXPECT_EQ(r.message, c.message);
  }
}

TEST(Polar, BothWaysWithAnglesInZeroTo360) {
  // The values are angle, distance, x and y, and the pair to be found is passed as 0. The result
  // is 2 cos 30 = 1.73205 and 2 sin 30 = 1.
  PolarTexts t = PolarFieldTexts(ConvertPolarXY(PolarDirection::PolarToXY, {30, 2, 0, 0}));
  EXPECT_EQ(t.x, "1.73205");
  EXPECT_EQ(t.y, "1.0");
  struct Case {
    float x, y;
    const char *angle, *distance;
  };
  // The points cover directions where a plain arctangent of y / x fails: 180 on the negative x
  // axis, 270 rather than -90 straight down, and 0 at the origin. The last one checks that small
  // coordinates are not treated as zero.
  const std::vector<Case> cases = {{3, 4, "53.1301", "5.0"},   {-1, 0, "180.0", "1.0"},
                                   {0, -2, "270.0", "2.0"},    {0, 0, "0.0", "0.0"},
                                   {0.0003f, 0.0004f, "53.1301", "0.0005"}};
  for (const auto& c : cases) {
    t = PolarFieldTexts(ConvertPolarXY(PolarDirection::XYToPolar, {0, 0, c.x, c.y}));
    EXPECT_EQ(t.angle, c.angle) << c.x << "," << c.y;
    EXPECT_EQ(t.distance, c.distance) << c.x << "," << c.y;
  }
}

TEST(UnitConversions, TableBothWays) {
  using D = ConversionDirection;
  struct Case {
    int index;
    D dir;
    float x;
    const char* text;
  };
  // The cases include the shared point of the two temperature scales at -40, a reciprocal of 0,
  // and the indexes 8 and -1 on either side of the table. Texts such as 98.599998 and -17.777779
  // show float rounding and would change in double.
  const std::vector<Case> cases = {
      {0, D::LeftToRight, 1, "25.4"},        {0, D::RightToLeft, 25.4f, "1.0"},
      {1, D::LeftToRight, 20, "0.05"},       {1, D::RightToLeft, 0, "0.0"},
      {2, D::LeftToRight, 0.75f, "3.579821"}, {5, D::LeftToRight, 212, "100.0"},
      {5, D::LeftToRight, -40, "-40.0"},     {5, D::RightToLeft, -40, "-40.0"},
      {5, D::LeftToRight, 0, "-17.777779"},  {5, D::RightToLeft, 37, "98.599998"},
      {6, D::LeftToRight, 1, "0.7457"},      {6, D::RightToLeft, 1, "1.341022"},
      {7, D::RightToLeft, 1, "2.204622"},    {4, D::LeftToRight, 1, "120.0"},
      {8, D::LeftToRight, 5, "0.0"},         {-1, D::RightToLeft, 5, "0.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertText(c.index, c.dir, c.x), c.text) << c.index << " " << c.x;
  }
}

// Input texts and the changed field, followed by the texts expected after the recalculation.
struct SpeedFeedCase {
  const char* name;
  bool metric;
  SpeedFeedTexts in;
  ChangedField changed;
  const char *rpm, *ipm, *ipr, *cutTime, *acl, *aipm, *adjustedTime;
};

TEST(SpeedFeed, WorkedExamplesInInchAndMetric) {
  SpeedFeedTexts inch = DefaultSpeedFeedTexts();
  SpeedFeedTexts metric = DefaultSpeedFeedTexts();
  // In metric mode the diameter and lengths are in millimetres and the speed in metres a minute:
  // 100 * 1000 / (pi * 10) = 3183.1 rpm.
  metric.toolDia = "10";
  metric.fpm = "100";
  metric.chipLoad = "0.05";
  metric.cutlen = "100";
  metric.radialDepth = "2";
  // Inch: 1 / 6.11155 minutes is 9.8 seconds, shown as 10. Metric: a depth of 2 in a diameter of
  // 10 gives the factor 2.5 / sqrt(4) = 1.25, so 0.05 becomes 0.0625 and 636.62 becomes 795.77.
  const std::vector<SpeedFeedCase> cases = {
      {"inch", false, inch, ChangedField::Primary, "381.971863", "6.11155", "0.016",
       "Cut Time= 0 Minutes, 10 Seconds", "0.004619", "7.05701",
       "Adjusted Cut Time= 0 Minutes, 9 Seconds"},
      {"metric", true, metric, ChangedField::Primary, "3183.098861", "636.619772", "0.2",
       "Cut Time= 0 Minutes, 9 Seconds", "0.0625", "795.774715",
       "Adjusted Cut Time= 0 Minutes, 8 Seconds"},
  };
  // Each case is copied because the recalculation writes into its texts, while the list is const.
  for (auto c : cases) {
    RecalcSpeedFeed(c.in, c.changed, c.metric, true);
    EXPECT_EQ(c.in.rpm, c.rpm) << c.name;
    EXPECT_EQ(c.in.ipm, c.ipm) << c.name;
    EXPECT_EQ(c.in.ipr, c.ipr) << c.name;
    // The start text is "4", so this checks that the box is rewritten with one decimal.
    EXPECT_EQ(c.in.nteeth, "4.0") << c.name;
    EXPECT_EQ(c.in.cutTime, c.cutTime) << c.name;
    EXPECT_EQ(c.in.adjustedChipLoad, c.acl) << c.name;
    EXPECT_EQ(c.in.adjustedIpm, c.aipm) << c.name;
    EXPECT_EQ(c.in.adjustedCutTime, c.adjustedTime) << c.name;
  }
}

TEST(SpeedFeed, NoThinningOutsideTheBoundsAndNoDivisionByZero) {
  // At half the diameter or more the chip is not thinned: the adjusted values
  // are the plain ones (a factor of 1), not 0.
  for (const char* ae : {"0.5", "0.75"}) {
    // The start diameter is 1.0, so 0.5 lies exactly on the boundary and 0.75 beyond it.
    SpeedFeedTexts t = DefaultSpeedFeedTexts();
    t.radialDepth = ae;
    RecalcSpeedFeed(t, ChangedField::Primary, false, true);
    EXPECT_EQ(t.adjustedChipLoad, t.chipLoad) << ae;
    EXPECT_EQ(t.adjustedIpm, t.ipm) << ae;
    // The two labels differ only by the leading word when the times are equal.
    EXPECT_EQ(t.adjustedCutTime, "Adjusted " + t.cutTime) << ae;
  }
  // A depth of zero or less turns the correction off, so the adjusted values are zero rather than
  // the plain ones.
  for (const char* ae : {"0", "-0.1"}) {
    SpeedFeedTexts t = DefaultSpeedFeedTexts();
    t.radialDepth = ae;
    RecalcSpeedFeed(t, ChangedField::Primary, false, true);
    EXPECT_EQ(t.adjustedChipLoad, "0.0") << ae;
    EXPECT_EQ(t.adjustedIpm, "0.0") << ae;
    EXPECT_EQ(t.adjustedCutTime, "Adjusted Cut Time= 0 Minutes, 0 Seconds") << ae;
  }
  // A cleared diameter keeps speed and feeds as they were.
  SpeedFeedTexts t = DefaultSpeedFeedTexts();
  // The first pass fills in speed and feeds, which the start texts leave empty; the second then
  // has values to preserve.
  RecalcSpeedFeed(t, ChangedField::Primary, false, true);
  t.toolDia = "";
  RecalcSpeedFeed(t, ChangedField::Primary, false, true);
  EXPECT_EQ(t.rpm, "381.971863");
  EXPECT_EQ(t.ipm, "6.11155");
  EXPECT_EQ(t.toolDia, "0.0");
  // rpm 0 under an ipm change, teeth 0 under an ipr change: nothing divided.
  t.rpm = "0";
  // The feed per revolution stays at 0.016 because the guard skips the whole step.
  RecalcSpeedFeed(t, ChangedField::Ipm, false, true);
  EXPECT_EQ(t.ipr, "0.016");
  t.nteeth = "0";
  // A nonzero rpm leaves the tooth count as the only zero divisor, so this exercises the guard of
  // the Ipr step alone.
  t.rpm = "100";
  RecalcSpeedFeed(t, ChangedField::Ipr, false, true);
  EXPECT_EQ(t.chipLoad, "0.004");
  for (const std::string* s : {&t.rpm, &t.ipm, &t.ipr, &t.chipLoad, &t.cutTime}) {
    EXPECT_EQ(s->find("inf"), std::string::npos) << *s;
    EXPECT_EQ(s->find("nan"), std::string::npos) << *s;
  }
}

TEST(SpeedFeed, ReportLayoutForMillingAndTurning) {
  SpeedFeedTexts t = DefaultSpeedFeedTexts();
  RecalcSpeedFeed(t, ChangedField::Primary, false, true);
  // The rpm is printed whole, 381.97 as 382, and the radial depth typed as 0.25000 comes out as
  // 0.25 because the report formats it again.
  EXPECT_EQ(SpeedFeedReport(t, true),
            "******** Speed & Feed Calculation *********\r\n"
            "Tool Diameter      : 1.0\r\nNumber of Teeth    : 4.0\r\n"
            "Chip Load Per Tooth: 0.004\r\nRPM                : 382\r\n"
            "FPM                : 100.0\r\nIPM                : 6.11155\r\n"
            "IPR                : 0.016\r\nCut Length         : 1.0\r\n"
            "Cut Time= 0 Minutes, 10 Seconds\r\nChip Thining Information:\r\n"
            "Radial Depth of Cut: 0.25\r\nAdjusted Chip Load : 0.004619\r\n"
            "Adjusted IPM       : 7.05701\r\nAdjusted Cut Time= 0 Minutes, 9 Seconds\r\n");
  // The same texts serve for turning; only the flag changes the layout.
  const std::string turning = SpeedFeedReport(t, false);
  // Finding RPM straight after the diameter proves that the teeth and chip load lines are left
  // out.
  EXPECT_NE(turning.find("\r\nTurned Diameter   : 1.0\r\nRPM"), std::string::npos);
  EXPECT_EQ(turning.find("Chip Thining"), std::string::npos);
}

TEST(Mandelbrot, EscapeCountsAndColours) {
  EXPECT_EQ(EscapeCount(0, 0), kMaxIterations);
  // The limit is a multiple of 16, so points that never escape get colour 0.
  EXPECT_EQ(EscapeCount(0, 0) % 16, 0);
  // From 0 the values run 0.5, 0.75, 1.0625, 1.629, 3.153, and the fifth is the first beyond 2.
  EXPECT_EQ(EscapeCount(0.5, 0), 5);
  MandelbrotPicture picture(100, 100);
  std::vector<uint8_t> column;
  picture.Column(picture.ColumnX(0), column);
  // A height of 100 gives rows 0 to 100 with both ends included, which puts the middle at row 50.
  ASSERT_EQ(column.size(), 101u);
  // The first column and row lie at -2.0 and 1.25i, the top left corner of the picture.
  EXPECT_EQ(column[0], EscapeCount(-2.0, 1.25) % 16);
  // Column 80 lies at c = 0; its middle row at 0i never escapes.
  picture.Column(picture.ColumnX(80), column);
  EXPECT_EQ(column[50], 0);
}

}  // namespace
}  // namespace qbx::calculators

#include "calculators/core/expression_calculator.h"

namespace qbx::calculators {
namespace {

TEST(ExpressionCalculator, MessageSplitsOnlyInsideTheExpression) {
  const std::string head = "Error in expression\r\n\r\n";
  // The position counts from 1, and the marker goes in front of that character.
  EXPECT_EQ(CalculatorMessage(2, 3, "2+*3"), head + "Incorrect syntax\r\n2+>>*3");
  EXPECT_EQ(CalculatorMessage(1, 1, "$1"), head + "Illegal character\r\n>>$1");
  // One past the end is still a valid position, for an expression that stops too early; 200 is
  // not, and the expression line is dropped.
  EXPECT_EQ(CalculatorMessage(2, 3, "2+"), head + "Incorrect syntax\r\n2+>>");
  EXPECT_EQ(CalculatorMessage(2, 200, "2+"), head + "Incorrect syntax\r\n");
  // Division by zero shows no expression although position 2 lies inside it.
  EXPECT_EQ(CalculatorMessage(9, 2, "1/0"), head + "Division by zero\r\n");
}

}  // namespace
}  // namespace qbx::calculators
