// DXF and listing output, and posts that stop: where and why.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "ncpost/tests/fixtures.h"
#include "ncpost/core/arc_tolerance.h"
#include "ncpost/core/post_processor.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::ncpost {
namespace {

using fixtures::Join;
using fixtures::Lines;

// Splits at CRLF pairs and drops them. Text behind the last pair becomes a line of its own, while
// a closing pair adds no empty line: "A\r\nB" and "A\r\nB\r\n" both give A and B. Empty text gives
// no lines, and a lone \n stays inside its line.
Lines SplitLines(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // Steps over both bytes of the pair; one byte less would leave a \n at the head of the next
    // line.
    start = end + 2;
  }
  return lines;
}

// For this machine type Absolute picks the drawing's frame, not a distance mode: -1 keeps the
// path's own axes, 0 takes the lathe orientation, in which arcs come out as chords.
MachineSettings Dxf(bool millOrientation) {
  MachineSettings s;
  s.MTYPE = kDxfFile;
  s.Absolute = millOrientation ? -1 : 0;
  return s;
}

// Here Absolute is the distance mode: -1 lists positions, 0 lists the distances from the position
// before.
MachineSettings Listing(bool absolute = true) {
  MachineSettings s;
  s.MTYPE = kPrintFile;
  s.Absolute = absolute ? -1 : 0;
  return s;
}

// The whole text is compared, so the order of the entities, the group codes padded to three
// characters and the form of the numbers are all held at once.
TEST(DxfOutput, MillOrientationLinesArcsCirclesAndPoints) {
  const PostOutput out = RunPost(Dxf(true), fixtures::kDxf);
  EXPECT_TRUE(out.result.complete);
  EXPECT_EQ(out.text,
            Join({"  0", "SECTION", "  2", "ENTITIES",
                  // The rapid draws nothing; the line starts where it ended.
                  "  0", "LINE", "  8", "QB", " 10", "1.0", " 20", "0.0", " 30", "0.0", " 11", "2.0",
                  " 21", "0.0", " 31", "0.0",
                  // Counter-clockwise and clockwise over the same points: the
                  // same angles, the entity always counter-clockwise.
                  "  0", "ARC", "  8", "QB", " 10", "1.0", " 20", "0.0", " 40", "1.0", " 50", "0.0",
                  " 51", "90.0",
                  "  0", "ARC", "  8", "QB", " 10", "1.0", " 20", "0.0", " 40", "1.0", " 50", "0.0",
                  " 51", "90.0",
                  "  0", "CIRCLE", "  8", "QB", " 10", "1.0", " 20", "0.0", " 40", "1.0",
                  "  0", "POINT", "  8", "QB", " 10", "3.0", " 20", "3.0", " 30", "-1.0",
                  "  0", "POINT", "  8", "QB", " 10", "4.0", " 20", "3.0", " 30", "-1.0",
                  "  0", "ENDSEC", "  0", "EOF"}));
}

TEST(DxfOutput, AFirstLineStartsAtTheOriginAndNumbersKeepEightDecimals) {
  const PostOutput out = RunPost(Dxf(true), "1 1.123456789 -2 0.5 1\r\n3 1 2 0 1 0.5 -0.25\r\n");
  EXPECT_EQ(out.text,
            Join({"  0", "SECTION", "  2", "ENTITIES",
                  "  0", "LINE", "  8", "QB", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 11",
                  "1.12345684", " 21", "-2.0", " 31", "0.5",
                  "  0", "ARC", "  8", "QB", " 10", "0.5", " 20", "-0.25", " 40", "2.3048861",
                  " 50", "289.60900879", " 51", "77.47119904",
                  "  0", "ENDSEC", "  0", "EOF"}));
}

// A position in the drawing's frame: in lathe orientation x holds the path's Z, y its X and z its
// Y.
struct Point3 {
  double x, y, z;
};

// The LINE entities of a DXF text as start and end points.
std::vector<std::pair<Point3, Point3>> DxfLines(const std::string& text, int& others) {
  const Lines lines = SplitLines(text);
  std::vector<std::pair<Point3, Point3>> result;
  // Reset on entry, so one counter can serve several texts in a test.
  others = 0;
  // Reads one value line. from_chars ignores the locale and leaves v at 0 when the line does not
  // start with a number, so a wrong offset shows up as a zero coordinate. The index must lie
  // inside the text.
  auto value = [&](std::size_t i) {
    double v = 0;
    std::from_chars(lines[i].data(), lines[i].data() + lines[i].size(), v);
    return v;
  };
  // Stops one line early because the entity's name is read from the line behind the code.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    // Only the padded code opens an entity; a zero coordinate is written "0.0" and cannot be taken
    // for it.
    if (lines[i] != "  0") continue;
    if (lines[i + 1] == "LINE") {
      // Counted from the "  0" at i, the name is at 1 and the layer pair at 2 and 3. From 4 on
      // codes and values alternate, so the start is at 5, 7 and 9 and the end at 11, 13 and 15.
      // This holds only while the post writes the groups in this order.
      result.push_back({{value(i + 5), value(i + 7), value(i + 9)},
                        {value(i + 11), value(i + 13), value(i + 15)}});
    } else if (lines[i + 1] == "ARC" || lines[i + 1] == "CIRCLE" || lines[i + 1] == "POINT") {
      ++others;
    }
  }
  return result;
}

// On radius 1 a chord over the angle a strays 1 - cos(a / 2) from its arc, so a tolerance of
// 0.0035 allows about 9.59 degrees. A quarter needs 90 / 9.59 = 9.4 chords, rounded up to 10, and
// the full circle 37.5, rounded up to 38.
TEST(DxfOutput, DecisionLatheOrientationDrawsArcsAsChordsInTheSameFrame) {
  // Lathe orientation: the drawing's X, Y, Z are the path's Z, X, Y.
  const PostOutput out = RunPost(Dxf(false), fixtures::kDxf, 0.0035f);
  EXPECT_TRUE(out.result.complete);
  int others = 0;
  const auto lines = DxfLines(out.text, others);
  EXPECT_EQ(others, 2);  // the two drill points; no ARC or CIRCLE
  // One line, two quarters of 10 chords (9 degrees), a full circle of 38.
  ASSERT_EQ(lines.size(), 1u + 10u + 10u + 38u);
  EXPECT_EQ(lines[0].first.y, 1.0);
  EXPECT_EQ(lines[0].second.y, 2.0);
  // Starts at 1 because each chord is compared with the line before it. The feed's end, path (2,
  // 0), already lies on the circle, so the chain can begin there.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    // A connected chain on the circle of radius 1 about path (1, 0), in the
    // drawing's plane x = 0 (the path's Z).
    EXPECT_NEAR(lines[i].first.y, lines[i - 1].second.y, 1e-7);
    EXPECT_NEAR(lines[i].first.z, lines[i - 1].second.z, 1e-7);
    EXPECT_EQ(lines[i].second.x, 0.0);
    // The centre's 1 comes off y, which is the path's X; z is the path's Y, where the centre is 0.
    const double r = std::hypot(lines[i].second.y - 1.0, lines[i].second.z);
    EXPECT_NEAR(r, 1.0, 1e-6);
    // A chord lies deepest inside its arc at its middle: 1 - cos 4.5 degrees = 0.0031 for the
    // quarters and about 0.0034 for the circle of 38.
    const double mid = std::hypot((lines[i].first.y + lines[i].second.y) / 2 - 1.0,
                                  (lines[i].first.z + lines[i].second.z) / 2);
    EXPECT_GE(mid, 1.0 - 0.0035 - 1e-6);  // within the tolerance of the arc
  }
  // Index 10 is the tenth chord, as index 0 is the feed. The comparison is exact: the last chord
  // has to end on the arc's end point, with no rounding left over from the angles.
  EXPECT_EQ(lines[10].second.y, 1.0);  // the first quarter ends at path (1, 1)
  EXPECT_EQ(lines[10].second.z, 1.0);
  // The first drill point, path (3, 3, -1), turned into the lathe frame: Z, X, Y gives -1, 3, 3.
  EXPECT_NE(out.text.find(Join({"  0", "POINT", "  8", "QB", " 10", "-1.0", " 20", "3.0", " 30", "3.0"})),
            std::string::npos);
  const std::string trailer = Join({"  0", "ENDSEC", "  0", "EOF"});
  EXPECT_EQ(out.text.substr(out.text.size() - trailer.size()), trailer);
}

// A record with a negative code is skipped: it draws nothing and the next
// entity starts where the last drawn one ended, as in G-code, so the chords
// counted before a lathe-orientation post are the chords it writes.
TEST(DxfOutput, ASkippedRecordLeavesThePenWhereItWas) {
  int others = 0;
  // The skipped record names (5, 5); the second line must still start at (1, 1), the end of the
  // first.
  const PostOutput mill = RunPost(Dxf(true), "1 1 1 0 1\r\n-1 5 5 0 1\r\n1 2 2 0 1\r\n");
  ASSERT_TRUE(mill.result.complete) << mill.result.reason;
  const auto millLines = DxfLines(mill.text, others);
  ASSERT_EQ(millLines.size(), 2u);
  EXPECT_EQ(millLines[1].first.x, 1.0);
  EXPECT_EQ(millLines[1].first.y, 1.0);

  // A quarter of radius 1 from path (0, 1) to (1, 0) after a skipped (0, 9).
  const std::string lathePath = "1 0 1 0 1\r\n-1 0 9 0 1\r\n2 1 0 0 1 0 0\r\n";
  // Were the pen moved by the skipped record, the arc would start at (0, 9), nine units from its
  // centre instead of one.
  const PostOutput lathe = RunPost(Dxf(false), lathePath, 0.0035f);
  ASSERT_TRUE(lathe.result.complete) << lathe.result.reason;
  const auto latheLines = DxfLines(lathe.text, others);
  // The count takes in the straight first line as well as the chords, so it is compared with all
  // LINE entities.
  EXPECT_EQ(static_cast<long long>(latheLines.size()), CountChordBlocks(lathePath, 0.0035f, 1000000));
  // Stops the test before index 1 is read from a list that is too short.
  ASSERT_GE(latheLines.size(), 2u);
  EXPECT_EQ(latheLines[1].first.y, 0.0);  // the arc starts at path (0, 1): drawing y = path x
  EXPECT_EQ(latheLines[1].first.z, 1.0);
}

// Record 1 of this path is a rapid, which draws nothing, and record 2 has the bad field. So no
// entity stands between the header and the trailer, which a DXF reader needs to see the file as
// closed.
TEST(DxfOutput, DecisionAStoppedDxfStillHasItsTrailer) {
  const PostOutput out = RunPost(Dxf(true), fixtures::kBadField);
  EXPECT_FALSE(out.result.complete);
  EXPECT_EQ(out.result.record, 2);
  EXPECT_EQ(out.text, Join({"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"}));
}

// The first line of a listing. It is there even when the post stops at a later record, as the
// listing case among the stopped posts shows.
const char* const kListHeader = "#    MODE      X        Y        Z         F         XC       YC";

// The counter numbers rows written, not records read: this path counts 9 records when posted as
// G-code, yet the listing runs from 0001 to 0007 without a gap.
TEST(ListingOutput, DrillPatternNumbersOnlyItsHoles) {
  EXPECT_EQ(std::string(kListHeader).size(), 64u);
  const PostOutput out = RunPost(Listing(), fixtures::kDrilling);
  EXPECT_TRUE(out.result.complete);
  EXPECT_EQ(out.text, Join({kListHeader,
                            "0001 RAPID     1.00000  1.00000  0.50000  0.00000",
                            "0002 DRILL     1.00000  1.00000  -0.50000  5.00000",
                            "0003 DRILL     2.00000  1.00000  -0.50000  5.00000",
                            "0004 DRILL     3.00000  1.00000  -0.50000  5.00000",
                            "0005 RAPID     3.00000  1.00000  0.50000  5.00000",
                            "0006 DRILL     1.00000  2.00000  -0.75000  4.00000",
                            "0007 DRILL     2.00000  2.00000  -0.75000  4.00000"}));
}

// The first row is measured from the origin. The rows then go from (3, 1) to (2, 2) and back, once
// round the full circle with distance 0, on to (1, 1) and (2, 0), and return to (3, 1). XC and YC
// stay at 2 and 1 throughout, since centres are not turned into distances.
TEST(ListingOutput, IncrementalShowsDistancesAndAbsoluteCentres) {
  const PostOutput out = RunPost(Listing(false), fixtures::kArcs);
  EXPECT_EQ(out.text,
            Join({kListHeader,
                  "0001 RAPID     3.00000  1.00000  0.00000  0.00000",
                  "0002 CCW       -1.00000  1.00000  0.00000  6.00000  2.00000  1.00000",
                  "0003 CW        1.00000  -1.00000  0.00000  6.00000  2.00000  1.00000",
                  "0004 CCW       0.00000  0.00000  0.00000  6.00000  2.00000  1.00000",
                  "0005 CW        -2.00000  0.00000  0.00000  6.00000  2.00000  1.00000",
                  "0006 CCW       1.00000  -1.00000  0.00000  6.00000  2.00000  1.00000",
                  "0007 CW        1.00000  1.00000  0.00000  6.00000  2.00000  1.00000"}));
}

// The negative code gets no row and uses up no number, so the feed behind it is 0002. Code 7 is
// listed under its number, whereas a G-code post stops at it.
TEST(ListingOutput, NegativeCodesAndOtherTypesAndUnknownCodes) {
  MachineSettings other = Listing();
  other.MTYPE = 7;  // any type but 1, 2, 3, 5 lists
  const PostOutput out = RunPost(other, "0 1 1 1 0\r\n-5 9 9 9 9\r\n1 2 1 1 3\r\n7 2 2 1 3\r\n-999.0\r\n");
  EXPECT_EQ(out.text, Join({kListHeader, "0001 RAPID     1.00000  1.00000  1.00000  0.00000",
                            "0002 LINEAR    2.00000  1.00000  1.00000  3.00000",
                            "0003 CODE7     2.00000  2.00000  1.00000  3.00000"}));
}

// Distances are taken between positions already rounded to five decimals: 0.000004, 0.000008 and
// 0.000012 become 0, 0.00001 and 0.00001, which gives steps of 0, 0.00001 and 0. Rounding each
// step of 0.000004 by itself would give three zeros and lose the total.
TEST(ListingOutput, DecisionIncrementalListingDoesNotDrift) {
  const PostOutput out =
      RunPost(Listing(false), "1 0.000004 0 0 1\r\n1 0.000008 0 0 1\r\n1 0.000012 0 0 1\r\n-999.0\r\n");
  EXPECT_EQ(out.text, Join({kListHeader, "0001 LINEAR    0.00000  0.00000  0.00000  1.00000",
                            "0002 LINEAR    0.00001  0.00000  0.00000  1.00000",
                            "0003 LINEAR    0.00000  0.00000  0.00000  1.00000"}));
}

// The rows run past 32767, the largest 16-bit signed number, where a 16-bit counter would turn to
// -32768.
TEST(ListingOutput, DecisionTheCounterIsThirtyTwoBits) {
  std::string path;
  for (int i = 0; i < 32770; ++i) path += "0 1 2 3 0\r\n";
  const PostOutput out = RunPost(Listing(), path);
  // The leading line break ties the number to the start of a row. Four digits are only the least
  // width, so five-digit numbers are written in full.
  EXPECT_NE(out.text.find("\r\n32767 RAPID "), std::string::npos);
  EXPECT_NE(out.text.find("\r\n32768 RAPID "), std::string::npos);
  EXPECT_NE(out.text.find("\r\n32770 RAPID     1.00000  2.00000  3.00000  0.00000\r\n"),
            std::string::npos);
  EXPECT_EQ(out.text.find("-32768"), std::string::npos);
}

// One post that must stop, with everything it leaves behind: the text written up to there and the
// place and reason it reports.
struct StopCase {
  const char* name;
  MachineSettings settings;
  std::string path;
  // Lines finished before the stop; nothing of the failing record may appear. Empty when the
  // settings are refused, as then not even the G90 or G91 line is written.
  Lines text;
  // Counted from 1, skipped records included. 0 means that a machine setting was refused before
  // the first record was read.
  long record;
  const char* reason;
};

// Changes a default machine in place, so a table row can hold its settings in one expression. The
// parameter is a plain function pointer, so a lambda passed here cannot capture.
MachineSettings With(void (*change)(MachineSettings&)) {
  MachineSettings s;
  change(s);
  return s;
}

// Each row is one way to stop. Checks on settings come first and leave no text; checks on records
// come after the header line, so a fault in record 1 still leaves N10G90.
TEST(PostResult, StoppedPostsSayWhereAndWhy) {
  // Some values are judged as they would be written: a hole bottom of 0.09999 comes out as 0.1 and
  // equals its R plane, and a feed of 0.005 with one feed digit comes out as F0.0. In the
  // incremental drill row the accepted hole shows the sums: from Z 1.0 to the R plane 0.1 is
  // R-0.9, from there to the bottom -0.5 is Z-0.6. An arc cut into chords is reported as code 1,
  // the code of its chords, not as code 2.
  const StopCase cases[] = {
      {"bad field", MachineSettings{}, std::string(fixtures::kBadField),
       {"N10G90", "N20G00X1.0Y1.0Z1.0"}, 2, "field Y: \"1.2.3\" is not a number"},
      {"file ends inside a record", MachineSettings{}, "0 1 1 1 0\r\n1 2 1",
       {"N10G90", "N20G00X1.0Y1.0Z1.0"}, 2, "field Z: is missing: the file ends inside the record"},
      {"file ends after a skipped record", MachineSettings{}, "0 1 1 1 0\r\n-5 9 9 9 9\r\n",
       {"N10G90", "N20G00X1.0Y1.0Z1.0"}, 2,
       "the file ends after a skipped record (negative code) without its end line"},
      {"code without a motion", MachineSettings{}, "0 1 1 1 0\r\n1 2 1 1 3\r\n7 3 1 1 3\r\n1 4 1 1 3\r\n",
       {"N10G90", "N20G00X1.0Y1.0Z1.0", "N30G01X2.0F3.0"}, 3,
       "code 7 is not a motion the post can write (0 to 3, 80 to 89)"},
      {"code that would switch the control", With([](MachineSettings& s) { s.MTYPE = kLathe; }),
       "0 1 1 1 0\r\n91 2 1 1 3\r\n", {"N10G90", "N20G00X-2.0Z1.0"}, 2,
       "code 91 is not a motion the post can write (0 to 3, 80 to 89)"},
      {"listing stops too", Listing(), "0 1 1 1 0\r\n1 2 1 1 x\r\n",
       {kListHeader, "0001 RAPID     1.00000  1.00000  1.00000  0.00000"}, 2,
       "field feed: \"x\" is not a number"},
      {"value beyond the incremental output", With([](MachineSettings& s) { s.Absolute = 0; }),
       "0 1 1 1 0\r\n1 1e30 1 1 1\r\n", {"N10G91", "N20G00X1.0Y1.0Z1.0"}, 2,
       "a value is too large for the output's digits"},
      {"value beyond single precision", With([](MachineSettings& s) { s.MTYPE = kLathe; s.LXFORMAT = 0; }),
       "0 1 3e38 1 0\r\n", {"N10G90"}, 1, "a value is beyond the single-precision range"},
      {"DecisionHoleBottomAtItsRPlane", MachineSettings{}, "0 1 1 1 0\r\n81 2 1 0.1 5 0.1 0\r\n",
       {"N10G90", "N20G00X1.0Y1.0Z1.0"}, 2,
       "drill cycle: the hole bottom Z 0.1 is not below its R plane 0.1"},
      {"DecisionHoleBottomAtItsRPlaneAsWritten", MachineSettings{},
       "0 1 1 1 0\r\n81 2 1 0.09999 5 0.1 0\r\n", {"N10G90", "N20G00X1.0Y1.0Z1.0"}, 2,
       "drill cycle: the hole bottom Z 0.1 is not below its R plane 0.1"},
      {"DecisionHoleBottomAboveItsRPlaneIncremental", With([](MachineSettings& s) { s.Absolute = 0; }),
       "0 1 1 1 0\r\n81 1 1 -0.5 5 0.1 0\r\n81 2 1 0.5 5 0.1 0\r\n",
       {"N10G91", "N20G00X1.0Y1.0Z1.0", "N30G99G81Z-0.6R-0.9F5.0"}, 3,
       "drill cycle: the hole bottom Z 0.5 is not below its R plane 0.1"},
      {"DecisionPeckOfZero", MachineSettings{}, "0 1 1 1 0\r\n83 2 1 -0.5 5 0.1 0\r\n",
       {"N10G90", "N20G00X1.0Y1.0Z1.0"}, 2,
       "drill cycle: code 83 needs a peck depth Q above 0, not 0.0"},
      {"DecisionNegativePeckBendix", With([](MachineSettings& s) { s.MTYPE = kBendixMill; }),
       "0 1 1 1 0\r\n83 2 1 -0.5 5 0.1 -0.25\r\n", {"N10G90$", "N20G00X1.0Y1.0Z1.0$"}, 2,
       "drill cycle: code 83 needs a peck depth Q above 0, not -0.25"},
      // A feed every control refuses: F0 stops rs274 ("Cannot feed with zero
      // feed rate"), a negative F too ("Negative f word used").
      {"DecisionCycleAtFeedZero", MachineSettings{}, "0 1 1 1 0\r\n81 2 1 -0.5 0 0.1 0\r\n",
       {"N10G90", "N20G00X1.0Y1.0Z1.0"}, 2, "code 81 needs a feed F above 0, not 0.0 (written F0.0)"},
      {"DecisionNegativeFeed", MachineSettings{}, "0 1 1 1 0\r\n1 2 1 1 -5\r\n",
       {"N10G90", "N20G00X1.0Y1.0Z1.0"}, 2, "code 1 needs a feed F above 0, not -5.0 (written F-5.0)"},
      {"DecisionFeedRoundedToZero", With([](MachineSettings& s) { s.MTYPE = kLathe; s.FDIGITS = 1; }),
       "0 1 0 1 0\r\n1 -0.75 0 1 0.005\r\n", {"N10G90", "N20G00X0.0Z1.0"}, 2,
       "code 1 needs a feed F above 0, not 0.005 (written F0.0)"},
      {"DecisionLinearArcAtFeedZero", With([](MachineSettings& s) { s.ARCTYPE = 6; }),
       "0 1 0 0 0\r\n2 0 1 0 0 0 0\r\n", {"N10G90", "N20G00X1.0Y0.0Z0.0"}, 2,
       "code 1 needs a feed F above 0, not 0.0 (written F0.0)"},
      {"DecisionLatheCycleInIncrementalMode",
       With([](MachineSettings& s) { s.MTYPE = kLathe; s.Absolute = 0; }),
       std::string(fixtures::kLatheDrilling), {"N10G91", "N20G00X0.0Z0.5"}, 2,
       "drill cycle: code 83 cannot be posted for a lathe in incremental mode"},
      {"DecisionUnusableDigitsRight", With([](MachineSettings& s) { s.DIGR = 0; }),
       std::string(fixtures::kRapidAndFeed), {}, 0,
       "machine setting DIGR= 0 cannot be used: the Decimal format needs at least 1 digit right of "
       "the point"},
      {"DecisionUnusableDigitsLeft", With([](MachineSettings& s) { s.FORMAT = 2; s.DIGL = 0; }),
       std::string(fixtures::kRapidAndFeed), {}, 0,
       "machine setting DIGL= 0 cannot be used: the Leading Zeros format needs at least 1 digit "
       "left of the point"},
      {"DecisionUnusableNegativeDigits", With([](MachineSettings& s) { s.FORMAT = 3; s.DIGL = -1; }),
       std::string(fixtures::kRapidAndFeed), {}, 0,
       "machine setting DIGL=-1 cannot be used: the Trailing Zeros format needs no negative count "
       "of digits left of the point"},
      {"DecisionUnusableFeedDigits", With([](MachineSettings& s) { s.MTYPE = kLathe; s.FDIGITS = 0; }),
       std::string(fixtures::kRapidAndFeed), {}, 0,
       "machine setting FDIGITS= 0 cannot be used: the Decimal format needs at least 1 feed digit"},
      {"DecisionUnusableFormat", With([](MachineSettings& s) { s.MTYPE = kBendixMill; s.FORMAT = 7; }),
       std::string(fixtures::kRapidAndFeed), {}, 0,
       "machine setting FORMAT= 7 cannot be used: the number format must be 1 to 4"},
      {"DecisionUnusableArcType", With([](MachineSettings& s) { s.ARCTYPE = 0; }),
       std::string(fixtures::kRapidAndFeed), {}, 0,
       "machine setting ARCTYPE= 0 cannot be used: the arc output must be 1 to 6"},
  };
  for (const StopCase& c : cases) {
    // Names the row in a failure message, as all rows share the same checks.
    SCOPED_TRACE(c.name);
    const PostOutput out = RunPost(c.settings, c.path);
    EXPECT_FALSE(out.result.complete);
    EXPECT_EQ(out.result.record, c.record);
    EXPECT_EQ(out.result.reason, c.reason);
    EXPECT_EQ(out.text, Join(c.text));
    // The sentence is built from record and reason alone, for refused settings too, which read as
    // record 0.
    EXPECT_EQ(out.result.Describe(), "stopped at record " + std::to_string(c.record) + ": " + c.reason);
  }
}

// DIGR 0 stops a default G-code machine in the table above, yet the DXF and the listing run to the
// end with digit settings just as unusable. The settings check has to look at the machine type
// first.
TEST(PostResult, DigitSettingsMatterOnlyToGcodeMachines) {
  MachineSettings dxf = Dxf(true);
  dxf.DIGR = 0;
  dxf.FORMAT = 9;
  EXPECT_TRUE(RunPost(dxf, fixtures::kDxf).result.complete);
  MachineSettings listing = Listing();
  listing.DIGL = -5;
  EXPECT_TRUE(RunPost(listing, fixtures::kDrilling).result.complete);
  const PostOutput done = RunPost(MachineSettings{}, fixtures::kDrilling);
  EXPECT_TRUE(done.result.complete);
  EXPECT_EQ(done.result.records, 9);
  EXPECT_EQ(done.result.Describe(), "complete");
}

// The step between blocks equals STARTSEQ, so the numbers grow by 32767. Block 65536 carries 32767
// x 65537 = 2147450879. Block 65537 would carry 2147483646, which still fits, but the number after
// it would not, so the post stops at record 65537.
TEST(PostResult, SequenceNumbersStopAtThirtyTwoBits) {
  MachineSettings s;
  s.STARTSEQ = 32767;
  std::string path;
  // X changes from record to record, so each one has something to write and record k stays block
  // k.
  for (int i = 0; i < 70000; ++i) path += i % 2 ? "1 1 0 0 1\r\n" : "1 0 0 0 1\r\n";
  const PostOutput out = RunPost(s, path);
  EXPECT_FALSE(out.result.complete);
  // Block k (the header is block 0) carries N 32767 (k + 1); the block whose
  // next number would pass 2^31 - 1 is not written.
  EXPECT_EQ(out.result.record, 65537);
  EXPECT_EQ(out.result.reason, "the sequence number passes the 32-bit range");
  // The last block written. X follows the number directly because the G01 in force is not
  // repeated.
  EXPECT_NE(out.text.find("\r\nN2147450879X"), std::string::npos);
}

// The reason gives the file's name without its folder. No header is written, since the file is
// opened before any text is made.
TEST(PostResult, MissingFileCannotBeOpened) {
  const PostOutput out = RunPostFile(MachineSettings{}, "/nonexistent-folder/NCCODE.DAT");
  EXPECT_FALSE(out.result.complete);
  EXPECT_EQ(out.result.reason, "Can't open NCCODE.DAT");
  EXPECT_TRUE(out.text.empty());
}

}  // namespace
}  // namespace qbx::ncpost
