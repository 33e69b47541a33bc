// Golden tables: tool-path fixtures crossed with machine settings, each
// expected text worked out by hand. Cases whose expected text follows one of
// the rules that keep blocks right (feeds never lost, no incremental drift,
// G80 on every G-code machine, R and Q on the first cycle block, the first
// move writing every word, the chord rules) say "Decision" in their names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ncpost/tests/fixtures.h"
#include "ncpost/core/post_processor.h"

namespace qbx::ncpost {
namespace {

using fixtures::Join;
using fixtures::Lines;
using Setup = std::function<void(MachineSettings&)>;

// One row of the table. The aggregate is filled by position, so a new field belongs at the end
// with a default, or every row has to change.
struct Golden {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits.
  std::string name;
  // A view that does not own its text. The rows pass fixture constants or string literals; a
  // temporary std::string here would be gone before the test runs.
  std::string_view fixture;
  // Applied to freshly constructed MachineSettings, so a row states only what differs from the
  // defaults.
  Setup setup;
  // One entry for each block, in output order and without line ends; the test joins them before
  // comparing.
  Lines expected;
  // The chord rows pass 0.0035 so that the number of steps can be worked out by hand; the other
  // rows keep this default.
  float tolerance = 0.001f;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Golden. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Golden& g, std::ostream* os) { *os << g.name; }

// Changes nothing, so rows using it also pin the defaults: absolute output, blocks numbered from
// 10 in tens, arcs with R words. A changed default shows up as failures in these rows.
Setup Mill() {
  return [](MachineSettings&) {};
}
// Each word becomes the difference from the last written position, and the first block becomes
// G91. In MillIncremental the feed from Z0.1 down to Z-0.25 is written Z-0.35, while the first
// move still gives X1.0Y2.0Z0.1, counted from zero.
Setup Incremental() {
  return [](MachineSettings& s) { s.Absolute = 0; };
}
// Selects how numbers are written. A position of 1 becomes X001 under format 2, X10000 under 3 and
// X0010000 under 4. Feeds have their own decimal count, so a feed of 5 gives F005, F500 and
// F00500.
Setup Format(int16_t format) {
  return [format](MachineSettings& s) { s.FORMAT = format; };
}
// Type 1 writes the vector from tool to centre, 2 its reverse, 3 its size without sign, 4 the
// centre itself and 6 chords. Type 4 keeps the centre absolute even in incremental output: the
// incremental row still expects I2.0J1.0 on every arc.
Setup ArcType(int16_t type, bool absolute = true) {
  // Captured by value, because the returned function runs long after these parameters are gone.
  return [type, absolute](MachineSettings& s) {
    s.ARCTYPE = type;
    // Absolute is a number, not a bool: -1 selects absolute output and 0 incremental.
    s.Absolute = absolute ? -1 : 0;
  };
}
// The X factor follows from lxformat: 0 gives 2, 1 gives 1, 2 gives -1 and 3 gives -2. A radius of
// 1.5 would thus be written X3.0, X1.5, X-1.5 or X-3.0. R words are not scaled, and a negative
// factor swaps the two arc directions.
Setup Lathe(int16_t lxformat, int16_t arctype = 5) {
  return [lxformat, arctype](MachineSettings& s) {
    s.MTYPE = kLathe;
    s.LXFORMAT = lxformat;
    s.ARCTYPE = arctype;
  };
}
// Compared with the mill, each block ends in $, the motion or cycle code is repeated on every
// motion block, and arcs carry D1 when counter-clockwise and D0 when clockwise.
Setup Bendix() {
  return [](MachineSettings& s) { s.MTYPE = kBendixMill; };
}

// The lathe fixture under ARCTYPE 1 with X factor f (I takes only its sign);
// cw is the motion word of its clockwise arc.
Lines LatheArcType1(const char* x1, const char* x2, const char* x25, const char* i,
                    const char* cw = "G02") {
  // The arc starts at radius 1, Z-2 and turns about radius 2, Z-2, so the vector to its centre is
  // 1 in X and 0 in Z, whatever the size of the factor. x1, x2 and x25 are the words for the radii
  // 1, 2 and 2.5. G01 has to come back after the arc, while F3.0 stays in force and is not
  // repeated.
  return {"N10G90",
          std::string("N20G00X") + x1 + "Z0.5",
          "N30G01Z0.0F3.0",
          "N40Z-2.0",
          std::string("N50") + cw + "X" + x2 + "Z-3.0I" + i + "K0.0",
          std::string("N60G01X") + x25,
          "N70G00Z0.5"};
}

// The lathe arcs fixture: the X words of its three positions, the motion
// words of its clockwise and counter-clockwise arcs and the centre or radius
// words of its three arcs (the last one a full circle).
Lines LatheArcs(const std::vector<std::string>& x, const std::string& cw, const std::string& ccw,
                const std::vector<std::string>& arc) {
  // x and arc each need three entries. The last arc ends where it began, so its block has neither
  // X nor Z, only the motion word and the centre. With factor 2 it starts at X6.0, radius 3, about
  // radius 2.5: type 1 gives I-0.5, and type 4 gives the scaled centre I5.0.
  return {"N10G90",
          "N20G00X" + x[0] + "Z0.5",
          "N30G01Z-2.0F3.0",
          "N40" + cw + "X" + x[1] + "Z-3.0" + arc[0],
          "N50" + ccw + "X" + x[2] + "Z-4.0" + arc[1],
          "N60" + cw + arc[2],
          "N70G00Z0.5"};
}

// The fixture of arcs about (2, 1) under ARCTYPE 1 to 4 (absolute): the
// centre words of its six arc records.
Lines ArcsWithCentres(const std::vector<std::string>& ij) {
  // ij needs six entries. End points drop the coordinates that do not change: the full circle at
  // N50 has none, and the half circle at N60 only X1.0. F6.0 stands on the first arc alone since
  // the feed then stays the same. N80 is the three-quarter turn from (2, 0) to (3, 1), so its type
  // 1 centre is I0.0J1.0.
  return {"N10G90",
          "N20G00X3.0Y1.0Z0.0",
          "N30G03X2.0Y2.0" + ij[0] + "F6.0",
          "N40G02X3.0Y1.0" + ij[1],
          "N50G03" + ij[2],
          "N60G02X1.0" + ij[3],
          "N70G03X2.0Y0.0" + ij[4],
          "N80G02X3.0Y1.0" + ij[5]};
}

// The counter-clockwise quarter of radius 1 about the origin with the
// tolerance 0.0035: the tolerance step 2 acos(1 - 0.0035) is 9.59 degrees,
// so the quarter takes 10 steps of 9 degrees; the last point is the end.
const Lines kQuarterPoints = {"X0.9877Y0.1564", "X0.9511Y0.309",  "X0.891Y0.454",
                              "X0.809Y0.5878",  "X0.7071Y0.7071", "X0.5878Y0.809",
                              "X0.454Y0.891",   "X0.309Y0.9511",  "X0.1564Y0.9877",
                              "X0.0Y1.0"};
// Differences between the rounded points above, not rounded differences of the exact ones. The
// first is 0.9877 - 1.0 = -0.0123 and the second 0.9511 - 0.9877 = -0.0366. The ten add up to
// exactly X-1.0 and Y1.0, so the arc ends on its written end point.
const Lines kQuarterIncrements = {"X-0.0123Y0.1564", "X-0.0366Y0.1526", "X-0.0601Y0.145",
                                  "X-0.082Y0.1338",  "X-0.1019Y0.1193", "X-0.1193Y0.1019",
                                  "X-0.1338Y0.082",  "X-0.145Y0.0601",  "X-0.1526Y0.0366",
                                  "X-0.1564Y0.0123"};
// The descent to Z-0.9 shared evenly over the ten chords, 0.09 each. It has one entry for every
// entry of kQuarterPoints and must keep the same length.
const Lines kHelixZ = {"Z-0.09", "Z-0.18", "Z-0.27", "Z-0.36", "Z-0.45",
                       "Z-0.54", "Z-0.63", "Z-0.72", "Z-0.81", "Z-0.9"};
// The lathe's clockwise quarter about (Z -2, X 2) from 270 down to 180
// degrees, X doubled.
const Lines kLatheQuarter = {"X2.0246Z-2.1564", "X2.0979Z-2.309",  "X2.218Z-2.454",
                             "X2.382Z-2.5878",  "X2.5858Z-2.7071", "X2.8244Z-2.809",
                             "X3.092Z-2.891",   "X3.382Z-2.9511",  "X3.6871Z-2.9877",
                             "X4.0Z-3.0"};

// The chord blocks of a case: numbered point blocks N<first>, N<first + 10>,
// ...; the first block gets firstPrefix after its number and firstSuffix at
// its end, every other block prefix and suffix; extra, when given, adds one
// word to each block.
struct PointBlocks {
  // The block number of the first chord, which has to follow on from the last block of the head.
  int first;
  // Held by reference, so the table must outlive this struct; the rows use the constants above.
  const Lines& points;
  // G01 when the arc follows a rapid, and empty when a feed move has already put G01 in force.
  std::string firstPrefix;
  // The F word when the arc changes the feed, with $ after it on the Bendix. It is empty in the
  // lathe row, where F3.0 still holds.
  std::string firstSuffix;
  // Left empty where G01 stays in force from block to block; the Bendix row sets G01 here and $ as
  // the suffix.
  std::string prefix = "";
  std::string suffix = "";
  // A pointer so that it can be left out; null means that no word is added.
  const Lines* extra = nullptr;
};

// head, then the point blocks, then tail.
Lines WithPoints(Lines head, const PointBlocks& p, const Lines& tail = {}) {
  // Ten points starting at 40 take N40 to N130, so the tail of such a row has to begin at N140.
  // The tail's lines bring their own numbers, and nothing here checks that they follow on.
  for (std::size_t k = 0; k < p.points.size(); ++k) {
    // The step of 10 goes with the default settings. The STARTSEQ 5 row counts N5, N10, N15, so a
    // chord row that changed STARTSEQ would need another step here.
    std::string line = "N" + std::to_string(p.first + 10 * static_cast<int>(k)) +
                       (k == 0 ? p.firstPrefix : p.prefix) + p.points[k];
    // Indexed without a check, so extra must have at least as many entries as points. The word
    // goes between the position and the suffix, as in N30G01X0.9877Y0.1564Z-0.09F4.0.
    if (p.extra) line += (*p.extra)[k];
    // Added last, because the F word follows the coordinates and the $ has to close the block.
    line += k == 0 ? p.firstSuffix : p.suffix;
    head.push_back(line);
  }
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

namespace fx = fixtures;

// Words missing from a block are part of what is expected: a coordinate, feed or code that has not
// changed is left out unless the settings ask for it. The rows are built at start-up from the
// chord tables above, and constants of one file are initialised in the order of their definition,
// so those tables have to stay above this one.
const std::vector<Golden> kGoldenCases = {
    // Rapid and feed moves.
    {"MillRapidAndFeed", fx::kRapidAndFeed, Mill(),
     {"N10G90", "N20G00X1.0Y2.0Z0.1", "N30G01Z-0.25F5.0", "N40X3.0F10.0", "N50Y2.5",
      "N60G00Z0.1"}},
    {"MillRecordSplitOverLines", fx::kRapidAndFeedSplit, Mill(),
     {"N10G90", "N20G00X1.0Y2.0Z0.1", "N30G01Z-0.25F5.0", "N40X3.0F10.0", "N50Y2.5",
      "N60G00Z0.1"}},
    {"MillIncremental", fx::kRapidAndFeed, Incremental(),
     {"N10G91", "N20G00X1.0Y2.0Z0.1", "N30G01Z-0.35F5.0", "N40X2.0F10.0", "N50Y0.5",
      "N60G00Z0.35"}},
    {"MillLeadingZeros", fx::kRapidAndFeed, Format(2),
     {"N10G90", "N20G00X001Y002Z0001", "N30G01Z-00025F005", "N40X003F010", "N50Y0025",
      "N60G00Z0001"}},
    {"MillTrailingZeros", fx::kRapidAndFeed, Format(3),
     {"N10G90", "N20G00X10000Y20000Z1000", "N30G01Z-2500F500", "N40X30000F1000",
      "N50Y25000", "N60G00Z1000"}},
    {"MillLeadingAndTrailingZeros", fx::kRapidAndFeed, Format(4),
     {"N10G90", "N20G00X0010000Y0020000Z0001000", "N30G01Z-0002500F00500",
      "N40X0030000F01000", "N50Y0025000", "N60G00Z0001000"}},
    // A half circle whose end points round apart: R0.3312 would not reach
    // Y0.6625 from Y0.0, so the R is raised to half the written chord.
    {"MillHalfCircleRWordReachesTheWrittenEnd",
     "0 0 0.00004 0 0\r\n2 0 0.66252 0 5 0 0.33128\r\n-999.0\r\n", [](MachineSettings&) {},
     {"N10G90", "N20G00X0.0Y0.0Z0.0", "N30G02Y0.6625R0.3313F5.0"}},
    {"MillRedundantPositions", fx::kRapidAndFeed, [](MachineSettings& s) { s.REDUN = 1; },
     {"N10G90", "N20G00X1.0Y2.0Z0.1", "N30G01X1.0Y2.0Z-0.25F5.0", "N40X3.0Y2.0F10.0",
      "N50X3.0Y2.5", "N60G00X3.0Y2.5Z0.1"}},
    {"MillSequenceNumbersOff", fx::kRapidAndFeed, [](MachineSettings& s) { s.SequenceOn = 0; },
     {"G90", "G00X1.0Y2.0Z0.1", "G01Z-0.25F5.0", "X3.0F10.0", "Y2.5", "G00Z0.1"}},
    {"MillSequenceStartFive", fx::kRapidAndFeed, [](MachineSettings& s) { s.STARTSEQ = 5; },
     {"N5G90", "N10G00X1.0Y2.0Z0.1", "N15G01Z-0.25F5.0", "N20X3.0F10.0", "N25Y2.5",
      "N30G00Z0.1"}},
    {"MillTrailingZerosWithoutDecimalsWriteZeroDigits", "0 0 0 1 0\r\n1 2 0 1 5\r\n-999.0\r\n",
     [](MachineSettings& s) {
       // With no decimals the pattern of format 3 has no slot that forces a digit, so a zero could
       // come out as an empty word. The row expects X0Y0, not a bare X and Y. FDIGITS is lowered
       // too, so that the feed is F5 and not F500.
       s.FORMAT = 3;
       s.DIGR = 0;
       s.FDIGITS = 0;
     },
     {"N10G90", "N20G00X0Y0Z1", "N30G01X2F5"}},
    {"MillOwnCodeWordsAndFeedDigits",
     fx::kRapidAndFeed,
     [](MachineSettings& s) {
       // Two decimals for positions and one for feeds still hold every value of this fixture, such
       // as Z-0.25 and F10.0. The result therefore differs from MillRapidAndFeed only in the G
       // words.
       s.RAPCODE = "G0";
       s.LINCODE = "G1";
       s.FDIGITS = 1;
       s.DIGR = 2;
     },
     {"N10G90", "N20G0X1.0Y2.0Z0.1", "N30G1Z-0.25F5.0", "N40X3.0F10.0", "N50Y2.5",
      "N60G0Z0.1"}},
    {"BendixRapidAndFeed", fx::kRapidAndFeed, Bendix(),
     {"N10G90$", "N20G00X1.0Y2.0Z0.1$", "N30G01Z-0.25F5.0$", "N40G01X3.0F10.0$",
      "N50G01Y2.5$", "N60G00Z0.1$"}},
    {"BendixSequenceNumbersOff", fx::kRapidAndFeed,
     [](MachineSettings& s) {
       // Dropping the N words must leave the rest of the block alone: the $ and the repeated G01
       // stay.
       s.MTYPE = kBendixMill;
       s.SequenceOn = 0;
     },
     {"G90$", "G00X1.0Y2.0Z0.1$", "G01Z-0.25F5.0$", "G01X3.0F10.0$", "G01Y2.5$",
      "G00Z0.1$"}},

    // Feeds.
    {"DecisionFeedChangeIsNeverLost", fx::kFeedOnlyChange, Mill(),
     {"N10G90", "N20G00X0.0Y0.0Z1.0", "N30G01Z0.0F4.0", "N40G00Z1.0", "N50G01X1.0F8.0"}},

    // Arcs: each ARCTYPE, full circle fallback, half and three quarters.
    {"MillArcsRadius", fx::kArcs, Mill(),
     {"N10G90", "N20G00X3.0Y1.0Z0.0", "N30G03X2.0Y2.0R1.0F6.0", "N40G02X3.0Y1.0R1.0",
      "N50G03I-1.0J0.0", "N60G02X1.0R1.0", "N70G03X2.0Y0.0R1.0", "N80G02X3.0Y1.0R-1.0"}},
    {"MillArcType1ToolToCentre", fx::kArcs, ArcType(1),
     ArcsWithCentres({"I-1.0J0.0", "I0.0J-1.0", "I-1.0J0.0", "I-1.0J0.0", "I1.0J0.0",
                      "I0.0J1.0"})},
    {"MillArcType2CentreToTool", fx::kArcs, ArcType(2),
     ArcsWithCentres({"I1.0J0.0", "I0.0J1.0", "I1.0J0.0", "I1.0J0.0", "I-1.0J0.0",
                      "I0.0J-1.0"})},
    {"MillArcType3Unsigned", fx::kArcs, ArcType(3),
     ArcsWithCentres({"I1.0J0.0", "I0.0J1.0", "I1.0J0.0", "I1.0J0.0", "I1.0J0.0",
                      "I0.0J1.0"})},
    {"MillArcType4AbsoluteCentre", fx::kArcs, ArcType(4),
     ArcsWithCentres({"I2.0J1.0", "I2.0J1.0", "I2.0J1.0", "I2.0J1.0", "I2.0J1.0",
                      "I2.0J1.0"})},
    {"MillArcType4Incremental", fx::kArcs, ArcType(4, false),
     {"N10G91", "N20G00X3.0Y1.0Z0.0", "N30G03X-1.0Y1.0I2.0J1.0F6.0", "N40G02X1.0Y-1.0I2.0J1.0",
      "N50G03I2.0J1.0", "N60G02X-2.0I2.0J1.0", "N70G03X1.0Y-1.0I2.0J1.0",
      "N80G02X1.0Y1.0I2.0J1.0"}},
    {"MillArcType1Incremental", fx::kArcs, ArcType(1, false),
     {"N10G91", "N20G00X3.0Y1.0Z0.0", "N30G03X-1.0Y1.0I-1.0J0.0F6.0",
      "N40G02X1.0Y-1.0I0.0J-1.0", "N50G03I-1.0J0.0", "N60G02X-2.0I-1.0J0.0",
      "N70G03X1.0Y-1.0I1.0J0.0", "N80G02X1.0Y1.0I0.0J1.0"}},
    {"BendixArcs", fx::kArcs, Bendix(),
     {"N10G90$", "N20G00X3.0Y1.0Z0.0$", "N30G03X2.0Y2.0R1.0D1F6.0$", "N40G02X3.0Y1.0R1.0D0$",
      "N50G03I-1.0J0.0D1$", "N60G02X1.0R1.0D0$", "N70G03X2.0Y0.0R1.0D1$",
      "N80G02X3.0Y1.0R-1.0D0$"}},

    // Drilling.
    {"DecisionMillDrillingFirstCycleBlockCarriesRAndQ", fx::kDrilling, Mill(),
     {"N10G90", "N20G00X1.0Y1.0Z0.5", "N30G81Z-0.5R0.1F5.0", "N40X2.0", "N50X3.0", "N60G80",
      "N70G00Z0.5", "N80G83X1.0Y2.0Z-0.75R0.1Q0.25F4.0", "N90X2.0", "N100G80"}},
    {"BendixDrilling", fx::kDrilling, Bendix(),
     {"N10G90$", "N20G00X1.0Y1.0Z0.5$", "N30G81Z-0.5R0.1F5.0$", "N40G81X2.0$", "N50G81X3.0$",
      "N60G80$", "N70G00Z0.5$", "N80G83X1.0Y2.0Z-0.75R0.1Q0.25F4.0$", "N90G83X2.0$",
      "N100G80$"}},
    // Incremental series: G99 on the first block, R from the level where
    // the series starts (0.5), Z from the R plane; the tool then stands at
    // the R plane (0.1), so the rapid to 0.5 rises 0.4.
    {"DecisionMillDrillingIncrementalRFromLevelZFromRPlane", fx::kDrilling, Incremental(),
     {"N10G91", "N20G00X1.0Y1.0Z0.5", "N30G99G81Z-0.6R-0.4F5.0", "N40X1.0", "N50X1.0", "N60G80",
      "N70G00Z0.4", "N80G99G83X-2.0Y1.0Z-0.85R-0.4Q0.25F4.0", "N90X1.0", "N100G80"}},
    {"DecisionDrillSeriesAbsolute", fx::kDrillSeries, Mill(),
     {"N10G90", "N20G00X1.0Y1.0Z1.0", "N30G81Z-0.5R0.1F5.0", "N40X2.0", "N50X3.0R0.3",
      "N60G83X4.0Z-0.5R0.3Q0.25", "N70X5.0Z-0.7", "N80G80", "N90G01Z-0.7", "N100X6.0",
      "N110G00Z1.0", "N120G81X1.0Y2.0Z-0.5R0.1", "N130G80"}},
    {"DecisionDrillSeriesIncremental", fx::kDrillSeries, Incremental(),
     {"N10G91", "N20G00X1.0Y1.0Z1.0", "N30G99G81Z-0.6R-0.9F5.0", "N40X1.0",
      "N50X1.0Z-0.8R-0.7", "N60G83X1.0Z-0.8R-0.7Q0.25", "N70X1.0Z-1.0", "N80G80",
      "N90G01Z-1.0", "N100X1.0", "N110G00Z1.7", "N120G99G81X-5.0Y1.0Z-0.6R-0.9", "N130G80"}},
    {"DecisionDrillSeriesBendixIncremental", fx::kDrillSeries,
     [](MachineSettings& s) {
       // The numbers are those of the mill row above. The third hole goes from level 1.0 to the R
       // plane 0.3, giving R-0.7, and from there to -0.5, giving Z-0.8. G99 stands only on the
       // first block of a series, so the change to G83 at N60 does not repeat it. After G80 the
       // tool is at 0.3, hence Z-1.0 to reach -0.7.
       s.MTYPE = kBendixMill;
       s.Absolute = 0;
     },
     {"N10G91$", "N20G00X1.0Y1.0Z1.0$", "N30G99G81Z-0.6R-0.9F5.0$", "N40G81X1.0$",
      "N50G81X1.0Z-0.8R-0.7$", "N60G83X1.0Z-0.8R-0.7Q0.25$", "N70G83X1.0Z-1.0$", "N80G80$",
      "N90G01Z-1.0$", "N100G01X1.0$", "N110G00Z1.7$", "N120G99G81X-5.0Y1.0Z-0.6R-0.9$",
      "N130G80$"}},
    {"DecisionHolesAfterFeedCarryZ", fx::kHolesAfterFeed, Mill(),
     {"N10G90", "N20G01X1.0Y1.0Z-0.5F6.0", "N30G81X2.0Y2.0Z-0.5R0.1", "N40X3.0", "N50G80"}},
    {"DecisionHolesAfterFeedCarryZRedundant", fx::kHolesAfterFeed,
     [](MachineSettings& s) { s.REDUN = 1; },
     {"N10G90", "N20G01X1.0Y1.0Z-0.5F6.0", "N30G81X2.0Y2.0Z-0.5R0.1", "N40X3.0Y2.0",
      "N50G80"}},
    {"DecisionLatheDrillingCancelBlock", fx::kLatheDrilling, Lathe(0),
     {"N10G90", "N20G00X0.0Z0.5", "N30G83Z-1.0R0.1Q0.25F2.0", "N40G80", "N50G00Z0.5"}},
    {"DecisionLatheZUnknownAfterCycle",
     "0 0.5 0 0 0\r\n83 -1.0 0 0 2 0.1 0.25\r\n80 -1.0 0 0 2\r\n1 -1.0 0.5 0 2\r\n-999.0\r\n",
     Lathe(0), {"N10G90", "N20G00X0.0Z0.5", "N30G83Z-1.0R0.1Q0.25F2.0", "N40G80", "N50G01X1.0Z-1.0"}},

    // Lathe: each X factor, radius and centre words.
    {"LatheFactor2Radius", fx::kLathe, Lathe(0),
     {"N10G90", "N20G00X2.0Z0.5", "N30G01Z0.0F3.0", "N40Z-2.0", "N50G02X4.0Z-3.0R1.0",
      "N60G01X5.0", "N70G00Z0.5"}},
    {"LatheFactor2ArcType1", fx::kLathe, Lathe(0, 1), LatheArcType1("2.0", "4.0", "5.0", "1.0")},
    {"LatheFactor1ArcType1", fx::kLathe, Lathe(1, 1), LatheArcType1("1.0", "2.0", "2.5", "1.0")},
    // A negative X factor mirrors the path, so its arcs turn the other way.
    {"DecisionLatheFactorMinus1ArcType1TurnsTheOtherWay", fx::kLathe, Lathe(2, 1),
     LatheArcType1("-1.0", "-2.0", "-2.5", "-1.0", "G03")},
    {"DecisionLatheFactorMinus2ArcType1TurnsTheOtherWay", fx::kLathe, Lathe(3, 1),
     LatheArcType1("-2.0", "-4.0", "-5.0", "-1.0", "G03")},
    {"DecisionLatheDefaultFactorIsMinus2AndTurnsTheOtherWay", fx::kLathe,
     [](MachineSettings& s) { s.MTYPE = kLathe; },
     {"N10G90", "N20G00X-2.0Z0.5", "N30G01Z0.0F3.0", "N40Z-2.0", "N50G03X-4.0Z-3.0R1.0",
      "N60G01X-5.0", "N70G00Z0.5"}},
    {"DecisionLatheOwnArcCodesSwapUnderANegativeFactor", fx::kLathe,
     [](MachineSettings& s) {
       // LXFORMAT is left alone, so the default factor of -2 applies. The clockwise arc must then
       // take the word set in CCWCODE, G3, which shows that the machine's own words are swapped
       // and not just the standard G02 and G03.
       s.MTYPE = kLathe;
       s.CWCODE = "G2";
       s.CCWCODE = "G3";
     },
     {"N10G90", "N20G00X-2.0Z0.5", "N30G01Z0.0F3.0", "N40Z-2.0", "N50G3X-4.0Z-3.0R1.0",
      "N60G01X-5.0", "N70G00Z0.5"}},

    // Lathe arcs (clockwise, counter-clockwise, full circle) for each X
    // factor and ARCTYPE 1, 4 and 5 (the full circle falls back to 1).
    {"LatheArcsFactor2ArcType1", fx::kLatheArcs, Lathe(0, 1),
     LatheArcs({"2.0", "4.0", "6.0"}, "G02", "G03", {"I1.0K0.0", "I0.0K-1.0", "I-0.5K0.0"})},
    {"LatheArcsFactor2ArcType4", fx::kLatheArcs, Lathe(0, 4),
     LatheArcs({"2.0", "4.0", "6.0"}, "G02", "G03", {"I4.0K-2.0", "I4.0K-4.0", "I5.0K-4.0"})},
    {"LatheArcsFactor2ArcType5", fx::kLatheArcs, Lathe(0, 5),
     LatheArcs({"2.0", "4.0", "6.0"}, "G02", "G03", {"R1.0", "R1.0", "I-0.5K0.0"})},
    {"LatheArcsFactor1ArcType1", fx::kLatheArcs, Lathe(1, 1),
     LatheArcs({"1.0", "2.0", "3.0"}, "G02", "G03", {"I1.0K0.0", "I0.0K-1.0", "I-0.5K0.0"})},
    {"LatheArcsFactor1ArcType4", fx::kLatheArcs, Lathe(1, 4),
     LatheArcs({"1.0", "2.0", "3.0"}, "G02", "G03", {"I2.0K-2.0", "I2.0K-4.0", "I2.5K-4.0"})},
    {"LatheArcsFactor1ArcType5", fx::kLatheArcs, Lathe(1, 5),
     LatheArcs({"1.0", "2.0", "3.0"}, "G02", "G03", {"R1.0", "R1.0", "I-0.5K0.0"})},
    {"DecisionLatheArcsFactorMinus1ArcType1", fx::kLatheArcs, Lathe(2, 1),
     LatheArcs({"-1.0", "-2.0", "-3.0"}, "G03", "G02", {"I-1.0K0.0", "I0.0K-1.0", "I0.5K0.0"})},
    {"DecisionLatheArcsFactorMinus1ArcType4", fx::kLatheArcs, Lathe(2, 4),
     LatheArcs({"-1.0", "-2.0", "-3.0"}, "G03", "G02",
               {"I-2.0K-2.0", "I-2.0K-4.0", "I-2.5K-4.0"})},
    {"DecisionLatheArcsFactorMinus1ArcType5", fx::kLatheArcs, Lathe(2, 5),
     LatheArcs({"-1.0", "-2.0", "-3.0"}, "G03", "G02", {"R1.0", "R1.0", "I0.5K0.0"})},
    {"DecisionLatheArcsFactorMinus2ArcType1", fx::kLatheArcs, Lathe(3, 1),
     LatheArcs({"-2.0", "-4.0", "-6.0"}, "G03", "G02", {"I-1.0K0.0", "I0.0K-1.0", "I0.5K0.0"})},
    {"DecisionLatheArcsFactorMinus2ArcType4", fx::kLatheArcs, Lathe(3, 4),
     LatheArcs({"-2.0", "-4.0", "-6.0"}, "G03", "G02",
               {"I-4.0K-2.0", "I-4.0K-4.0", "I-5.0K-4.0"})},
    {"DecisionLatheArcsFactorMinus2ArcType5", fx::kLatheArcs, Lathe(3, 5),
     LatheArcs({"-2.0", "-4.0", "-6.0"}, "G03", "G02", {"R1.0", "R1.0", "I0.5K0.0"})},
    {"DecisionLatheFactor2ArcType4ScalesTheXCentre", fx::kLathe, Lathe(0, 4),
     {"N10G90", "N20G00X2.0Z0.5", "N30G01Z0.0F3.0", "N40Z-2.0", "N50G02X4.0Z-3.0I4.0K-2.0",
      "N60G01X5.0", "N70G00Z0.5"}},
    {"DecisionLatheFactorMinus1ArcType4ScalesTheXCentreAndTurnsTheOtherWay", fx::kLathe,
     Lathe(2, 4),
     {"N10G90", "N20G00X-1.0Z0.5", "N30G01Z0.0F3.0", "N40Z-2.0", "N50G03X-2.0Z-3.0I-2.0K-2.0",
      "N60G01X-2.5", "N70G00Z0.5"}},
    {"LatheIncrementalFactor2", fx::kLathe,
     [](MachineSettings& s) {
       // The factor applies to the difference: the arc from radius 1 to radius 2 is written X2.0,
       // while its radius stays R1.0. The last rapid climbs from Z-3.0 to Z0.5, hence Z3.5.
       s.MTYPE = kLathe;
       s.LXFORMAT = 0;
       s.Absolute = 0;
     },
     {"N10G91", "N20G00X2.0Z0.5", "N30G01Z-0.5F3.0", "N40Z-2.0", "N50G02X2.0Z-1.0R1.0",
      "N60G01X1.0", "N70G00Z3.5"}},
    {"LatheRedundantPositions", fx::kLathe,
     [](MachineSettings& s) {
       // REDUN repeats both coordinates on each motion block, even when only one of them moves. It
       // does not repeat codes or feeds: N40 has neither G01 nor F3.0.
       s.MTYPE = kLathe;
       s.LXFORMAT = 0;
       s.REDUN = 1;
     },
     {"N10G90", "N20G00X2.0Z0.5", "N30G01X2.0Z0.0F3.0", "N40X2.0Z-2.0", "N50G02X4.0Z-3.0R1.0",
      "N60G01X5.0", "N70G00X5.0Z0.5"}},

    // Arcs as chords (ARCTYPE 6); tolerance 0.0035 gives 10-degree steps.
    {"DecisionArcType6EndPointLastAndFeedOnFirstPoint", fx::kQuarterAfterFeed, ArcType(6),
     WithPoints({"N10G90", "N20G00X1.0Y0.0Z0.0", "N30G01Z-0.1F2.0"},
                {40, kQuarterPoints, "", "F4.0"}, {"N140Y2.0"}),
     0.0035f},
    {"DecisionArcType6FirstPointCarriesLinearCode", fx::kQuarterAfterRapid, ArcType(6),
     WithPoints({"N10G90", "N20G00X1.0Y0.0Z-0.1"}, {30, kQuarterPoints, "G01", "F4.0"}),
     0.0035f},
    {"DecisionArcType6IncrementalPoints", fx::kQuarterAfterFeed, ArcType(6, false),
     WithPoints({"N10G91", "N20G00X1.0Y0.0Z0.0", "N30G01Z-0.1F2.0"},
                {40, kQuarterIncrements, "", "F4.0"}, {"N140Y1.0"}),
     0.0035f},
    {"DecisionArcType6SpreadsZ", fx::kQuarterHelix, ArcType(6),
     WithPoints({"N10G90", "N20G00X1.0Y0.0Z0.0"},
                {30, kQuarterPoints, "G01", "F4.0", "", "", &kHelixZ}),
     0.0035f},
    {"DecisionArcType6Lathe", fx::kLathe, Lathe(0, 6),
     WithPoints({"N10G90", "N20G00X2.0Z0.5", "N30G01Z0.0F3.0", "N40Z-2.0"},
                {50, kLatheQuarter, "", ""}, {"N150X5.0", "N160G00Z0.5"}),
     0.0035f},
    {"DecisionArcType6BendixLinearCodeOnEveryPoint", fx::kQuarterAfterRapid,
     [](MachineSettings& s) {
       // Every chord is a motion block of its own here, so G01 appears on all ten and not just on
       // the first. F4.0 still appears once, in front of the first block's $.
       s.MTYPE = kBendixMill;
       s.ARCTYPE = 6;
     },
     WithPoints({"N10G90$", "N20G00X1.0Y0.0Z-0.1$"},
                {30, kQuarterPoints, "G01", "F4.0$", "G01", "$"}),
     0.0035f},

    // Records that give no block, negative codes, the first move.
    {"CodeOnlyChangeGivesNoBlock", fx::kCodeOnlyChange, Mill(),
     {"N10G90", "N20G00X1.0Y1.0Z1.0", "N30G01X2.0F5.0"}},
    {"NegativeCodeIsSkipped", fx::kNegativeCode, Mill(),
     {"N10G90", "N20G00X1.0Y1.0Z1.0", "N30G01X2.0F3.0"}},
    {"NoEndLine", fx::kNoEndLine, Mill(), {"N10G90", "N20G00X1.0Y1.0Z1.0", "N30G01X2.0F3.0"}},
    {"EmptyFile", "", Mill(), {"N10G90"}},
    {"DecisionFirstMoveWritesAllWords", fx::kFirstMoveFar, Mill(),
     {"N10G90", "N20G00X-1000.0Y0.0Z0.0"}},
    {"DecisionFirstIncrementalMoveWritesAllWords", "0 0 0 1 0\r\n-999.0\r\n", Incremental(),
     {"N10G91", "N20G00X0.0Y0.0Z1.0"}},
    {"DecisionSmallMovesAccumulate", fx::kSmallMoves, Mill(),
     {"N10G90", "N20G00X1.0Y0.0Z0.0", "N30G01X1.0001F1.0"}},
    {"DecisionIncrementalOutputDoesNotDrift", fx::kDriftSteps,
     [](MachineSettings& s) {
       // The increments add up to 0.0, 0.01, 0.01, 0.02 and 0.02, each total being a position
       // rounded to two decimals. Rounding every step by itself would let the errors pile up. A
       // move whose rounded increment is zero still gets its block, with X0.0.
       s.Absolute = 0;
       s.DIGR = 2;
     },
     {"N10G91", "N20G00X0.0Y0.0Z0.0", "N30G01X0.0F1.0", "N40X0.01", "N50X0.0", "N60X0.01",
      "N70X0.0"}},
};

// Only carries the parameter; it holds no state, so the cases do not depend on one another or on
// their order.
class PostGolden : public ::testing::TestWithParam<Golden> {};

// Posts the row's fixture under its settings and compares the whole text, so an extra or missing
// block fails as surely as a wrong word.
TEST_P(PostGolden, PostsTheExpectedText) {
  const Golden& g = GetParam();
  // Built anew for each case, so that nothing a setup changes reaches the next one.
  MachineSettings settings;
  g.setup(settings);
  const PostOutput out = RunPost(settings, g.fixture, g.tolerance);
  EXPECT_EQ(out.text, Join(g.expected));
  // Checked apart from the text, and still checked when the text differs, so that the reason for a
  // stopped post is printed next to the difference. Even the empty input has to complete, with
  // N10G90 as its only block.
  EXPECT_TRUE(out.result.complete) << out.result.Describe();
}

// Uses the row's name in place of an index, so that one case can be picked with a test filter.
// GoogleTest rejects duplicate names and names with spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Tables, PostGolden, ::testing::ValuesIn(kGoldenCases),
                         [](const ::testing::TestParamInfo<Golden>& info) { return info.param.name; });

}  // namespace
}  // namespace qbx::ncpost
