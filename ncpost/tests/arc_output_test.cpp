// Arc geometry of the post: sweeps, signed radii and the chords of arcs cut
// into straight moves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ncpost/core/arc_geometry.h"
#include "ncpost/core/post_processor.h"

namespace qbx::ncpost {
namespace {

constexpr double kPi = 3.14159265358979323846;

PlanePoint OnCircle(double degrees, double r = 1.0) {
  const double a = degrees * kPi / 180;
  return {static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))};
}

TEST(ArcGeometry, SweepAndSignedRadius) {
  const PlanePoint c{0, 0};
  struct Case {
    double from, to;
    int code;
    double sweepDegrees;
    float radius;
  } cases[] = {
      {0, 90, 3, 90, 1},     {90, 0, 2, 90, 1},     {0, 90, 2, 270, -1},  {0, 0, 3, 360, -1},  // a full circle (never written with R)
      {0, 0, 2, 360, -1},     {0, 180, 3, 180, 1},   {0, 180, 2, 180, 1},
      // More than 0.001 rad beyond half a turn is negative, less is not.
      {0, 180.0 + 0.002 * 180 / kPi, 3, 180.1146, -1}, {0, 180.0 + 0.0005 * 180 / kPi, 3, 180.0286, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.from << " to " << k.to << " code " << k.code);
    const float sweep = ArcSweep(OnCircle(k.from), OnCircle(k.to), c, k.code);
    EXPECT_NEAR(sweep * 180 / kPi, k.sweepDegrees, 1e-3);
    EXPECT_FLOAT_EQ(SignedArcRadius(OnCircle(k.from), OnCircle(k.to), c, k.code), k.radius);
  }
  EXPECT_TRUE(IsFullCircleSweep(ArcSweep(OnCircle(30), OnCircle(30), c, 2)));
  EXPECT_FALSE(IsFullCircleSweep(ArcSweep(OnCircle(30), OnCircle(29.9), c, 2)));
}

TEST(ArcGeometry, ChordCountsFollowTheTolerance) {
  const PlanePoint c{0, 0};
  struct Case {
    double radius, sweepDegrees;
    float tolerance;
    int count;
  } cases[] = {
      {1, 90, 0.0035f, 10},     // tolerance step 9.59 degrees: 10 steps of 9
      {1, 90, 0.001f, 18},      // tolerance step 5.13 degrees
      {0.01, 90, 0.001f, 18},   // a step above 10 degrees becomes 5
      {1000, 90, 1e-9f, 555360},  // a tiny tolerance keeps its fine step
      {1000, 90, 0.0f, 1},      // no tolerance: for the caller to refuse
      {1, 360, 0.0035f, 38},    // a full circle
      {1, 3, 0.001f, 1},        // within one step: a straight move
      {0.0004, 90, 0.001f, 1},  // radius within half the tolerance
      {0.0, 90, 0.001f, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "R " << k.radius << " sweep " << k.sweepDegrees << " tol " << k.tolerance);
    const PlanePoint p0 = OnCircle(0, k.radius);
    const PlanePoint p1 = OnCircle(k.sweepDegrees == 360 ? 0 : k.sweepDegrees, k.radius);
    EXPECT_EQ(PlanChords(p0, p1, c, 3, k.tolerance).count, k.count);
  }
}

TEST(ArcGeometry, DecisionChordsStayWithinTheTolerance) {
  const PlanePoint c{1, -2};
  for (double r : {0.05, 0.3, 1.0, 7.5, 40.0, 250.0}) {
    for (float tol : {0.0001f, 0.001f, 0.01f}) {
      for (int code : {2, 3}) {
        const PlanePoint p0{static_cast<float>(c.a + r), c.b};
        const PlanePoint p1{c.a, static_cast<float>(c.b - r)};
        const ChordPlan plan = PlanChords(p0, p1, c, code, tol);
        if (plan.count == 1) continue;
        const double deviation = r * (1 - std::cos(std::fabs(plan.step) / 2));
        EXPECT_LE(deviation, tol * 1.0001) << "R " << r << " tol " << tol;
        // Every point lies on the circle, the last one step before the end.
        const PlanePoint before = ChordPoint(plan, c, plan.count - 1);
        EXPECT_NEAR(std::hypot(before.a - c.a, before.b - c.b), r, r * 1e-6 + 1e-6);
        const double end = std::atan2(p1.b - c.b, p1.a - c.a);
        const double lastStep = std::remainder(end - std::atan2(before.b - c.b, before.a - c.a), 2 * kPi);
        EXPECT_NEAR(lastStep, plan.step, 1e-5);
      }
    }
  }
}

MachineSettings ArcType6() {
  MachineSettings s;
  s.ARCTYPE = 6;
  return s;
}

int CountLines(const std::string& text) {
  int n = 0;
  for (std::size_t i = text.find("\r\n"); i != std::string::npos; i = text.find("\r\n", i + 2)) ++n;
  return n;
}

TEST(ArcOutput, FullCircleEndingJustBehindItsStartIsWrittenWithCentreWords) {
  // Circles of radius 1 that start at 45 degrees and end 0.00001 rad short
  // of a full turn: the end rounds to the start, so a radius word would
  // leave a block without an end point ("G03R-1.0") that cuts nothing.
  struct Case {
    const char* path;
    const char* block;
  } cases[] = {
      {"0 0.70710678 0.70710678 0 0\r\n3 0.70711385 0.70709971 0 4 0 0\r\n-999.0\r\n",
       "N30G03I-0.7071J-0.7071F4.0\r\n"},
      {"0 0.70710678 0.70710678 0 0\r\n2 0.70709971 0.70711385 0 4 0 0\r\n-999.0\r\n",
       "N30G02I-0.7071J-0.7071F4.0\r\n"},
      // Radius 0.1: the end 0.00004 short of the start is 0.0004 rad short of
      // a full turn.
      {"0 0.77071068 0.77071068 0 0\r\n3 0.77073896 0.77068240 0 4 0.7 0.7\r\n-999.0\r\n",
       "N30G03I-0.0707J-0.0707F4.0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const PostOutput out = RunPost(MachineSettings{}, c.path);
    EXPECT_EQ(out.text.substr(out.text.find("N30")), c.block);
  }
  const PlanePoint start = OnCircle(45);
  EXPECT_TRUE(IsFullCircleSweep(ArcSweep(start, OnCircle(45 - 0.00001 * 180 / kPi), {0, 0}, 3)));
  EXPECT_TRUE(IsFullCircleSweep(ArcSweep(start, OnCircle(45 + 0.00001 * 180 / kPi), {0, 0}, 2)));
  // A turn 0.001 rad short of full is an arc (a negative radius).
  EXPECT_FALSE(IsFullCircleSweep(ArcSweep(start, OnCircle(45 - 0.001 * 180 / kPi), {0, 0}, 3)));
  // An end that meets the start is a full circle whichever way it turns.
  const std::string meets =
      RunPost(MachineSettings{}, "0 0.77071068 0.77071068 0 0\r\n2 0.77073896 0.77068240 0 4 0.7 0.7\r\n")
          .text;
  EXPECT_EQ(meets.substr(meets.find("N30")), "N30G02I-0.0707J-0.0707F4.0\r\n");
}

TEST(ArcOutput, ShortArcOfALargeRadiusIsNoFullCircle) {
  // 0.04 along a circle of radius 1000: its sweep of 0.00004 rad is below
  // the near-zero threshold, yet its end is well away from its start.
  const char* path = "0 0 0 0 0\r\n3 -0.04 0 0 4 0 -1000\r\n-999.0\r\n";
  MachineSettings chords;
  chords.ARCTYPE = 6;
  EXPECT_EQ(RunPost(chords, path).text, "N10G90\r\nN20G00X0.0Y0.0Z0.0\r\nN30G01X-0.04F4.0\r\n");
  const std::string radius = RunPost(MachineSettings{}, path).text;
  // A radius machine takes centre words for a sweep this small, with the end.
  EXPECT_EQ(radius.substr(radius.find("N30")), "N30G03X-0.04I0.0J-1000.0F4.0\r\n");
  EXPECT_LT(ArcSweep({0, 0}, {-0.04f, 0}, {0, -1000}, 3), 0.0001f);
}

TEST(ArcOutput, DecisionQuarterAtTheDefaultToleranceEndsOnItsEndPoint) {
  // Tolerance 0.001: a step of 5.13 degrees, so 18 steps of 5 degrees, the
  // first point 5 degrees from the start, the last the end point itself.
  const PostOutput out = RunPost(ArcType6(), "0 1 0 0 0\r\n3 0 1 0 4 0 0\r\n-999.0\r\n", 0.001f);
  EXPECT_EQ(CountLines(out.text), 2 + 18);
  EXPECT_NE(out.text.find("\r\nN30G01X0.9962Y0.0872F4.0\r\nN40X0.9848Y0.1736\r\n"), std::string::npos);
  EXPECT_NE(out.text.find("\r\nN200X0.0Y1.0\r\n"), std::string::npos);
}

TEST(ArcOutput, DecisionArcsTooSmallToSplitAreOneStraightMove) {
  // A 3-degree arc, and an arc whose radius is within half the tolerance.
  EXPECT_EQ(RunPost(ArcType6(), "0 1 0 0 0\r\n3 0.99863 0.05234 0 4 0 0\r\n", 0.001f).text,
            "N10G90\r\nN20G00X1.0Y0.0Z0.0\r\nN30G01X0.9986Y0.0523F4.0\r\n");
  EXPECT_EQ(RunPost(ArcType6(), "0 1 0 0 0\r\n2 0.9996 0.0004 0 4 0.9996 0\r\n", 0.001f).text,
            "N10G90\r\nN20G00X1.0Y0.0Z0.0\r\nN30G01X0.9996Y0.0004F4.0\r\n");
  // A full circle of such a radius ends where it starts: nothing to move.
  EXPECT_EQ(RunPost(ArcType6(), "0 1 0 0 0\r\n3 1 0 0 4 1.0002 0\r\n1 2 0 0 4\r\n", 0.001f).text,
            "N10G90\r\nN20G00X1.0Y0.0Z0.0\r\nN30G01X2.0F4.0\r\n");
}

TEST(ArcOutput, FullCircleUnderRadiusFallsBackToCentreWordsForThatRecordOnly) {
  MachineSettings lathe;
  lathe.MTYPE = kLathe;
  lathe.LXFORMAT = 3;  // factor -2: I takes the sign only; the mirror turns clockwise
  const PostOutput out = RunPost(lathe, "0 1 1 0 0\r\n3 1 1 0 2 0 1\r\n3 0 2 0 2 0 1\r\n");
  EXPECT_EQ(out.text,
            "N10G90\r\nN20G00X-2.0Z1.0\r\nN30G02I0.0K-1.0F2.0\r\nN40X-4.0Z0.0R1.0\r\n");
}

}  // namespace
}  // namespace qbx::ncpost
