// Thread data: the report of each layout family, the refusals, tap drills,
// wires, class limits, the pipe tables and reports that would be too long.
#include "geomlib/core/thread_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geomlib/core/pipe_thread_tables.h"
#include "geomlib/tests/report_test_support.h"

namespace qbx::geomlib {
namespace {

using testing::LineStarting;
using testing::ReportDecimals;
using testing::ValueAfter;

// Builds the input of one report. A test names only what it is about, since the default wire size,
// engagement and percentage are accepted by the report. unified is set to true here for every
// caller, so a test of the other thread form must clear it afterwards, as TapDrillsByFormAndSystem
// does. For system 10 the cls argument carries the pipe size and not a class.
ThreadInput Input(int16_t system, int16_t cls, bool external, float D, float p,
                  float wire = 0.0722f, float engagement = 1, float percent = 75) {
  ThreadInput in;
  in.system = system;
  in.threadClass = cls;
  in.external = external;
  in.unified = true;
  in.majorDiameter = D;
  in.pitch = p;
  in.wireSize = wire;
  in.engagement = engagement;
  in.percent = percent;
  return in;
}

// Compares whole reports with stored texts, so a changed label, column or line end shows here even
// where the tests of single figures still pass.
TEST(ThreadReportTest, GoldenTextOfEachLayout) {
  // The expected figures are written with five decimals, so this setting must be in place before a
  // report is made.
  ReportDecimals d(5);
  struct Case {
    ThreadInput in;
    const char* fixture;
  } cases[] = {
      {Input(2, 1, false, 1, 0.2f, 0.1f), "thread_worm29_internal.txt"},
      {Input(7, 1, true, 0.5f, 1.0f / 12, 0.0481f), "thread_whitworth_external.txt"},
      {Input(1, 2, true, 1, 0.125f, 0.0722f), "thread_unc_1_8_class2_external.txt"},
      {Input(11, 3, false, 2, 0.125f, 0.07f, 1.5f), "thread_buttress_class3_internal.txt"},
      {Input(10, 7, false, 1, 1, 0.06f), "thread_pipe_size7.txt"},
  };
  for (const auto& c : cases) {
    const auto r = ThreadReport(c.in);
    // A status of -1 stands for a written report and 0 for a refused one.
    EXPECT_EQ(r.status, -1) << c.fixture;
    EXPECT_EQ(r.text, testing::ReportFixture(c.fixture)) << c.fixture;
  }
}

// A refusal must give status 0 and an empty text, so a caller is never handed half a report.
TEST(ThreadReportTest, RefusedArgumentsWriteNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The base input is accepted as it stands. A case that changes one field of it is therefore
  // refused because of that field alone.
  ThreadInput base = Input(1, 2, true, 1, 0.125f);
  auto with = [&](auto change) {
    ThreadInput in = base;
    change(in);
    return in;
  };
  // Being above zero is not enough to be accepted: a wire size of 4e-5 is refused like a zero. The
  // pipe cases replace the whole input, because they need system 10 with a size in the class
  // field.
  const ThreadInput refused[] = {
      with([](ThreadInput& in) { in.pitch = 0; }),
      with([](ThreadInput& in) { in.pitch = -4e-5f; }),
      with([](ThreadInput& in) { in.percent = 0; }),
      with([](ThreadInput& in) { in.wireSize = 4e-5f; }),
      with([](ThreadInput& in) { in.majorDiameter = 0; }),
      with([&](ThreadInput& in) { in.majorDiameter = nan; }),
      with([&](ThreadInput& in) { in.pitch = inf; }),
      with([&](ThreadInput& in) { in.engagement = nan; }),
      // The arguments as given are tested, before the pipe table replaces them.
      with([](ThreadInput& in) { in = Input(10, 7, true, 0, 0.1f); }),
      with([](ThreadInput& in) { in = Input(10, 7, true, 1, 0); }),
      // A pipe size without a row.
      with([](ThreadInput& in) { in = Input(10, 0, true, 1, 0.1f); }),
      with([](ThreadInput& in) { in = Input(10, 25, true, 1, 0.1f); }),
  };
  for (const auto& in : refused) {
    const auto r = ThreadReport(in);
    EXPECT_EQ(r.status, 0) << in.system << " D " << in.majorDiameter << " p " << in.pitch;
    EXPECT_TRUE(r.text.empty());
  }
  // The length of engagement is not tested for zero.
  EXPECT_EQ(ThreadReport(with([](ThreadInput& in) { in.engagement = 0; })).status, -1);
}

// Whole lines are compared, so the padding and the number of dots count as well as the figure.
// With D = 1 and p = 0.125 the pitch diameter is 1 - 0.64952 * 0.125 = 0.91881.
TEST(ThreadReportTest, AmericanNationalExternalFigures) {
  ReportDecimals d(5);
  const auto r = ThreadReport(Input(1, 2, true, 1, 0.125f, 0.0722f));
  EXPECT_EQ(LineStarting(r.text, "Pitch Diameter"),
            "Pitch Diameter .........................   0.91881");
  EXPECT_EQ(LineStarting(r.text, "Single Depth"),
            "Single Depth ...........................   0.07668");
  // The flat is p / 8 = 0.015625, which rounds up in the fifth decimal.
  EXPECT_EQ(LineStarting(r.text, "Flat"), "Flat ...................................   0.01563");
  // This is the height of the sharp V: 0.866025 * 0.125 = 0.10825. It is the H that the wire
  // measurement below subtracts.
  EXPECT_EQ(LineStarting(r.text, "Maximum Depth"),
            "Maximum Depth ..........................   0.10825");
  // E - H + 3W
  EXPECT_NEAR(ValueAfter(r.text, "Measurement over wires ................."),
              0.91881 - 0.10825 + 3 * 0.0722, 2e-5);
}

// The drill is D less a factor times the pitch times the wanted share of thread. The factor is
// 1.08253 for the unified form and 1.29904 for the other one in system 1. Systems 2 and 5 have no
// such figure and print the marker -99.99999 in its place.
TEST(ThreadReportTest, TapDrillsByFormAndSystem) {
  ReportDecimals d(5);
  struct Case {
    int16_t system;
    bool unified;
    double tapDrill;
  } cases[] = {
      {1, true, 0.25 - 1.08253 * 0.75 * 0.05},   // 0.20940
      {1, false, 0.25 - 1.29904 * 0.75 * 0.05},  // 0.20129
      {9, true, 0.25 - 1.08253 * 0.05 * 0.75},
      {2, true, -99.99999},
      {5, true, -99.99999},
  };
  for (const auto& c : cases) {
    ThreadInput in = Input(c.system, 2, false, 0.25f, 0.05f);
    in.unified = c.unified;
    const auto r = ThreadReport(in);
    EXPECT_NEAR(ValueAfter(r.text, "% Thread .."), c.tapDrill, 1e-5)
        << c.system << " " << c.unified;
    // Input gives a wire size to internal threads too, but their reports have no line for it.
    EXPECT_EQ(r.text.find("Wire size"), std::string::npos);
  }
  // Internal class limits show 0.25p - 0.4p^2 as the tolerance.
  const auto r = ThreadReport(Input(1, 2, false, 0.25f, 0.05f));
  // For p = 0.05 this is 0.0125 - 0.001 = 0.0115.
  EXPECT_NEAR(ValueAfter(r.text, "Tolerance .............................."), 0.0115, 1e-6);
  // No tap drill line for an internal buttress thread.
  EXPECT_EQ(ThreadReport(Input(11, 2, false, 1, 0.1f)).text.find("Tap Drill"),
            std::string::npos);
}

TEST(ThreadReportTest, MeasurementOverWiresBySystem) {
  ReportDecimals d(5);
  const float W = 0.0604184f;
  struct Case {
    int16_t system;
    double pd, depth, factor;  // pitch diameter and depth per unit pitch, wire factor
  } cases[] = {
      {5, 0.433, 0.866025, 3},      {2, 0.6366, 1.93336, 4.9939}, {3, 0.6366, 1.37374, 3.9238},
      {4, 0.6, 1.13634, 3.4829},    {7, 0.64033, 0.96049, 3.1657}, {6, 0.5, 1.93336, 4.9939},
      {12, 0.3, 1.93336, 4.9939},   {9, 0.64952, 0.866025, 3},
  };
  for (const auto& c : cases) {
    const auto r = ThreadReport(Input(c.system, 1, true, 1, 0.1f, W));
    EXPECT_NEAR(ValueAfter(r.text, "Measurement over wires ................."),
                1 - c.pd * 0.1 - c.depth * 0.1 + c.factor * W, 2e-5)
        << c.system;
  }
  // Buttress: E - 0.89064p + 3.15689W, with E = D - 0.6p - G (class 2: G = 2/3 T).
  const auto r = ThreadReport(Input(11, 2, true, 1, 0.1f, W));
  // T comes to 0.002 + 0.0173 * 0.316228 = 0.00747, so E = 0.94 - 0.00498 = 0.93502.
  const double T = 0.002 * 1 + 0.0173 * std::sqrt(0.1);
  const double E = 1 - 0.06 - 2.0 / 3 * T;
  EXPECT_NEAR(ValueAfter(r.text, "Pitch Diameter ........................."), E, 1e-5);
  EXPECT_NEAR(ValueAfter(r.text, "Measurement over wires ................."),
              E - 0.089064 + 3.15689 * W, 2e-5);
}

// The same stub input is run twice and then followed by plain Acme, system 6. If the stub
// proportions stayed in force after a call, or were lost for the second one, the texts or the Acme
// figures would differ.
TEST(ThreadReportTest, StubAcmeHoldsForOneCallOnly) {
  ReportDecimals d(5);
  const ThreadInput stub = Input(12, 1, true, 1, 0.1f);
  const auto first = ThreadReport(stub);
  const auto second = ThreadReport(stub);
  EXPECT_EQ(first.text, second.text);
  EXPECT_NE(first.text.find("\r\nStub Acme Thread\r\n"), std::string::npos);
  // Stub Acme takes 0.3p off the diameter here and 0.6p for the minor diameter below, while plain
  // Acme takes 0.5p and gives 0.95.
  EXPECT_NEAR(ValueAfter(first.text, "Pitch Diameter ........................."), 0.97, 1e-5);
  EXPECT_NEAR(ValueAfter(first.text, "Minor Diameter ........................."), 0.94, 1e-5);
  const auto acme = ThreadReport(Input(6, 1, true, 1, 0.1f));
  // The line end in front of the name matters: without it the search would also find the tail of
  // "Stub Acme Thread".
  EXPECT_NE(acme.text.find("\r\nAcme Thread\r\n"), std::string::npos);
  EXPECT_NEAR(ValueAfter(acme.text, "Pitch Diameter ........................."), 0.95, 1e-5);
  // c = 0.005 from 10 threads per inch up (a pitch of 0.1f is 9.9999998 of
  // them), else 0.01.
  EXPECT_NEAR(ValueAfter(acme.text, "Single Depth ..........................."), 0.055, 1e-6);
  // A pitch of 0.125 is 8 threads per inch, so the larger clearance applies: 0.0625 + 0.01 =
  // 0.0725.
  EXPECT_NEAR(ValueAfter(ThreadReport(Input(6, 1, true, 1, 0.125f)).text,
                         "Single Depth ..........................."),
              0.0725, 1e-6);
  // Just under 10 threads per inch still takes the larger clearance, so the slack that lets
  // 9.9999998 count as 10 must not reach down to 9.999. The depth is 0.060005, and printing it
  // with five decimals can move it by 5e-6, hence the wider tolerance.
  EXPECT_NEAR(ValueAfter(ThreadReport(Input(6, 1, true, 1, 1.0f / 9.999f)).text,
                         "Single Depth ..........................."),
              0.5 / 9.999 + 0.01, 6e-6);
}

// The search text spans two lines, so it also checks that the crest radius stands directly before
// the single depth.
TEST(ThreadReportTest, CrestRadiusLineAndEngagementReplacement) {
  ReportDecimals d(5);
  const auto ba = ThreadReport(Input(4, 1, true, 0.2f, 0.05f));
  EXPECT_NE(ba.text.find("Crest Radius ...........................   0.00909\r\n"
                         "Single Depth ..........................."),
            std::string::npos);
  // A zero or negative engagement is not refused. The report replaces it and prints 1.00000 for
  // this thread.
  for (float engagement : {0.0f, -3.0f}) {
    const auto r = ThreadReport(Input(1, 2, true, 1, 0.125f, 0.0722f, engagement));
    EXPECT_EQ(LineStarting(r.text, "Length of Engagement"),
              "Length of Engagement ...................   1.00000");
  }
}

// Class 4 is not refused either: the report still shows the class as given, and the eight limit
// figures read zero.
TEST(ThreadReportTest, ClassesOutsideOneToThreeLeaveTheLimitsAtZero) {
  ReportDecimals d(5);
  const auto r = ThreadReport(Input(1, 4, true, 1, 0.125f));
  for (const char* label : {"Allowance", "Tolerance", "Maximum Major", "Minimum Major",
                            "Maximum Pitch", "Minimum Pitch", "Maximum Minor", "Minimum Minor"}) {
    // The line is picked by its label first. The three dots and the space then match the end of
    // the dotted run, right before the number.
    EXPECT_EQ(ValueAfter(LineStarting(r.text, label), "... "), 0.0) << label;
  }
  EXPECT_EQ(LineStarting(r.text, "Thread Class"), "Thread Class ...........................    4");
}

// A system number without formulas still gives a report with status -1. Figures that follow from
// the input alone are real, such as 1 / 0.1 = 10 threads per inch, and those that need a thread
// form show the marker.
TEST(ThreadReportTest, UnknownSystemShowsTheGivenValuesAndMarkers) {
  ReportDecimals d(5);
  const auto r = ThreadReport(Input(13, 2, false, 1, 0.1f));
  EXPECT_EQ(r.status, -1);
  // rfind with position 0 matches only at the very start of the text. The heading is followed at
  // once by the internal line, with no name of a system between them.
  EXPECT_EQ(r.text.rfind("       * * * * * *  Thread Data  * * * * * *\r\n\r\nInternal Thread", 0),
            0u);
  EXPECT_NEAR(ValueAfter(r.text, "Major Diameter ........................."), 1, 1e-9);
  EXPECT_NEAR(ValueAfter(r.text, "Threads Per Inch ......................."), 10, 1e-9);
  for (const char* label : {"Minor Diameter", "Pitch Diameter", "Thread angle", "Flat",
                            "Single Depth", "Maximum Depth", "Helix Angle"}) {
    EXPECT_NEAR(ValueAfter(LineStarting(r.text, label), "... "), -99.99999, 1e-9) << label;
  }
  EXPECT_NEAR(ValueAfter(r.text, "% Thread .."), -99.99999, 1e-9);
  EXPECT_EQ(r.text.find("Thread Class"), std::string::npos);
}

TEST(ThreadReportTest, PipeRowsAndThreadForms) {
  ReportDecimals d(5);
  struct Case {
    int16_t size;
    double od, tpi;
    const char* maxHeight;
  } cases[] = {
      {1, 0.3125, 27, "0.02963"},  {4, 0.675, 18, "0.04444"}, {5, 0.84, 14, "0.05714"},
      {10, 2.375, 11.5, "0.06957"}, {11, 2.875, 8, "0.10000"}, {24, 24, 8, "0.10000"},
  };
  for (const auto& c : cases) {
    // The diameter 1 and pitch 0.1 only have to pass the argument test; the table row of the size
    // replaces them. Size 1 thus reports 0.3125 and 27 threads per inch.
    const auto r = ThreadReport(Input(10, c.size, false, 1, 0.1f, 0.05f));
    ASSERT_EQ(r.status, -1);
    EXPECT_NEAR(ValueAfter(r.text, "Outside Diameter of pipe ..............."), c.od, 1e-6);
    EXPECT_NEAR(ValueAfter(r.text, "Threads Per Inch ......................."), c.tpi, 1e-6);
    // The maximum height is 0.8 / threads per inch, for example 0.8 / 27 = 0.02963.
    EXPECT_EQ(LineStarting(r.text, "Maximum Height"),
              std::string("Maximum Height of thread ...............   ") + c.maxHeight);
    // For size 1 this is 0.3125 - (0.015625 + 1.1) / 27 = 0.27118.
    const double E0 = c.od - (0.05 * c.od + 1.1) / c.tpi;
    EXPECT_NEAR(ValueAfter(r.text, "Pitch Diameter at start of external ...."), E0, 1e-5);
  }
  // Every row: E1 = E0 + L1/16 and E2 = E0 + L2/16.
  for (int size = 1; size <= 24; ++size) {
    // Sizes count from 1 and rows from 0. The division by 16 below is the taper of the pipe
    // thread, 1 in 16 on the diameter.
    const auto& row = kPipeSizes[static_cast<std::size_t>(size - 1)];
    const double D = row.outsideDiameter;
    const double E0 = D - (0.05 * D + 1.1) / PipeThreadsPerInch(size);
    EXPECT_NEAR(row.diameterAtHandTight, E0 + row.handTightEngagement / 16, 2e-5) << size;
    EXPECT_NEAR(row.diameterAtEffectiveLength, E0 + row.effectiveLength / 16, 2e-5) << size;
  }
  // Index 12 is the row of size 13.
  EXPECT_FLOAT_EQ(kPipeSizes[12].handTightEngagement, 0.821f);
}

// Runs extreme diameters, pitches and a huge engagement through systems 0 to 13, internal and
// external. An input that is refused leaves an empty text, which passes the search as well.
TEST(ThreadReportTest, NoComputedValuePrintsNanOrInfinity) {
  ReportDecimals d(5);
  for (int16_t system = 0; system <= 13; ++system) {
    for (bool external : {false, true}) {
      for (float D : {-1.0f, 3e38f, 1e-4f}) {
        for (float p : {1e-4f, -0.1f, 3e38f}) {
          const auto r = ThreadReport(Input(system, 2, external, D, p, 0.05f, 1e30f));
          EXPECT_EQ(r.text.find("nan"), std::string::npos) << system << " " << D << " " << p;
          EXPECT_EQ(r.text.find("inf"), std::string::npos) << system << " " << D << " " << p;
        }
      }
    }
  }
  // A negative diameter has no cube root: its class limits are the marker.
  const auto r = ThreadReport(Input(1, 2, true, -1, 0.125f));
  EXPECT_NEAR(ValueAfter(r.text, "Maximum Pitch Diameter ................."), -99.99999, 1e-9);
}

// More decimals make each figure longer until the report no longer fits kReportCapacity. It must
// then end after a complete line and still count as written.
TEST(ThreadReportTest, LongReportsStopAtTheLastWholeLine) {
  for (int32_t decimals : {5, 40, 60, 32767}) {
    ReportDecimals d(decimals);
    const auto r = ThreadReport(Input(1, 2, true, 1, 0.125f));
    EXPECT_EQ(r.status, -1);
    EXPECT_LE(r.text.size(), kReportCapacity) << decimals;
    // substr throws when the text has fewer than two characters, so an empty report fails here
    // too.
    EXPECT_EQ(r.text.substr(r.text.size() - 2), "\r\n") << decimals;
    EXPECT_EQ(r.text.rfind("       * * * * * *  Thread Data  * * * * * *\r\n", 0), 0u);
  }
  // At 60 decimals the cut falls inside the report: the wire line is still there, but the last of
  // the class limits is gone.
  ReportDecimals d(60);
  const auto r = ThreadReport(Input(1, 2, true, 1, 0.125f));
  EXPECT_NE(r.text.find("Wire size"), std::string::npos);
  EXPECT_EQ(r.text.find("Minimum Minor Diameter"), std::string::npos);
}

}  // namespace
}  // namespace qbx::geomlib
