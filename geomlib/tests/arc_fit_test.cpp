// Arc fitting of point chains: the records for circles, far centres and
// straight runs, the skip of repeated end points, and the file form.
#include "geomlib/core/arc_fit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "geomlib/tests/toolpath_fixture.h"

namespace qbx::geomlib {
namespace {

// Both ends are included, so the step is sweep / (n - 1) and n must be at least 2: with n = 1 the
// division 0 / 0 gives NaN. A negative sweep runs clockwise. For n = 60 and a quarter turn the
// points lie 90 / 59, about 1.53, degrees apart.
std::vector<CurvePoint> Arc(double cx, double cy, double r, double start, double sweep, int n) {
  std::vector<CurvePoint> p;
  for (int i = 0; i < n; ++i) {
    const double a = start + sweep * i / (n - 1);
    p.push_back({static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a))});
  }
  return p;
}

// The chain starts at the origin. Each point is computed from its index, not by adding to the one
// before, so rounding does not build up along the chain.
std::vector<CurvePoint> Straight(double dx, double dy, int n) {
  std::vector<CurvePoint> p;
  for (int i = 0; i < n; ++i) p.push_back({static_cast<float>(i * dx), static_cast<float>(i * dy)});
  return p;
}

// Exact equality is meant: a record must end on a chain point itself, and widening a float to
// double loses nothing.
void ExpectEndsAt(const ArcFitRecord& r, const CurvePoint& p) {
  EXPECT_EQ(r.x, static_cast<double>(p.x));
  EXPECT_EQ(r.y, static_cast<double>(p.y));
}

// Every record ends on a later point of the chain, the last on its last
// point, and every point a record replaces lies within tolerance of it.
void ExpectFollowsTheChain(const std::vector<ArcFitRecord>& records,
                           const std::vector<CurvePoint>& chain, double tolerance) {
  // Index of the chain point where the previous record ended, and so where the next one starts. It
  // begins at 0, and a first record that ends on point 0 itself is accepted.
  std::size_t from = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const ArcFitRecord& r = records[i];
    std::size_t to = from;
    while (to < chain.size() && (chain[to].x != r.x || chain[to].y != r.y)) ++to;
    // A fatal assertion leaves just this helper; the calling test goes on with its own checks.
    ASSERT_LT(to, chain.size()) << "record " << i << " ends on no later point";
    for (std::size_t j = from; j <= to; ++j) {
      double off = 0;
      if (r.kind == kArcFitLine) {
        const double ax = chain[from].x, ay = chain[from].y;
        const double dx = r.x - ax, dy = r.y - ay;
        const double len2 = dx * dx + dy * dy;
        // The projection is clamped to 0..1, so the distance is to the segment and not to the
        // endless line through it: a point beyond either end counts as off. A record of no length
        // takes t = 0 and measures from its start point.
        double t = len2 > 0 ? ((chain[j].x - ax) * dx + (chain[j].y - ay) * dy) / len2 : 0;
        t = std::fmin(1, std::fmax(0, t));
        off = std::hypot(chain[j].x - (ax + t * dx), chain[j].y - (ay + t * dy));
      } else {
        // For an arc the radial distance alone is measured. Whether the point lies within the
        // swept angle is not checked here.
        off = std::fabs(std::hypot(chain[j].x - r.centreX, chain[j].y - r.centreY) - r.radius);
      }
      EXPECT_LE(off, tolerance) << "point " << j << " of record " << i;
    }
    from = to;
  }
  // Without this a fit that stops early would pass, as the loop looks no further than the last
  // record's end.
  EXPECT_EQ(from, chain.size() - 1);
}

// Start and sweep set the direction the fit must report: from (0, 2) a sweep of minus a quarter
// turn ends at (2, 0) and must give clockwise records. The rows cover both directions and start on
// different axes, where one coordinate of the radius is about zero.
TEST(ArcFitTest, QuarterCircleAboutTheOrigin) {
  const double kQuarter = std::acos(-1.0) / 2;
  const struct {
    const char* what;
    double start, sweep;
    int32_t kind;
  } rows[] = {
      {"from (2, 0) counter-clockwise", 0, kQuarter, kArcFitCounterClockwise},
      {"from (0, 2) counter-clockwise", kQuarter, kQuarter, kArcFitCounterClockwise},
      {"from (0, 2) clockwise", kQuarter, -kQuarter, kArcFitClockwise},
      {"from (-2, 0) clockwise", 2 * kQuarter, -kQuarter, kArcFitClockwise},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const auto chain = Arc(0, 0, 2, r.start, r.sweep, 60);
    const auto records = FitArcs(chain, 0.001f);
    // Guards records[0] below and makes sure that the loop over the arcs runs at least once.
    ASSERT_GE(records.size(), 2u);
    // A line record for the first point itself, then the arcs.
    EXPECT_EQ(records[0].kind, kArcFitLine);
    ExpectEndsAt(records[0], chain.front());
    for (std::size_t i = 1; i < records.size(); ++i) {
      EXPECT_EQ(records[i].kind, r.kind) << i;
      EXPECT_NEAR(records[i].radius, 2, 1e-4) << i;
      EXPECT_NEAR(records[i].centreX, 0, 1e-4) << i;
      EXPECT_NEAR(records[i].centreY, 0, 1e-4) << i;
    }
    ExpectEndsAt(records.back(), chain.back());
    ExpectFollowsTheChain(records, chain, 0.001);
  }
}

// The appended chords alternate between the arc's last two, call them a and b. The point before
// the arc's end lies between a and b, the end itself between b and a, so both see the same pair of
// directions.
TEST(ArcFitTest, AZeroTurnClosesTheRunAtThatPoint) {
  // An arc, then chords repeating the one two back: the normals at the arc's
  // last point and the one before it are exactly parallel there.
  auto onGrid = [](double v) { return static_cast<float>(std::round(v * 4096) / 4096); };
  std::vector<CurvePoint> chain;
  // Multiples of 1/4096 of this size add and subtract in float without rounding, so the chords
  // copied below equal their models bit for bit. With rounded sums the normals would be nearly
  // parallel and the zero turn would be missed.
  for (int i = 0; i < 30; ++i) chain.push_back({onGrid(2 * std::cos(i * 0.02)), onGrid(2 * std::sin(i * 0.02))});
  // Taken before the loop below extends the chain, so it stays at 29, the arc's end.
  const std::size_t last = chain.size() - 1;
  for (int i = 0; i < 6; ++i) {
    const std::size_t n = chain.size();
    // The new chord repeats the one from n - 3 to n - 2, not the latest one from n - 2 to n - 1.
    chain.push_back({chain[n - 1].x + (chain[n - 2].x - chain[n - 3].x),
                     chain[n - 1].y + (chain[n - 2].y - chain[n - 3].y)});
  }
  const auto records = FitArcs(chain, 0.001f);
  ExpectFollowsTheChain(records, chain, 0.001);
  bool arcEndsThere = false;
  for (const auto& r : records) {
    // Further records may follow for the appended points, so the whole list is searched for a
    // counter-clockwise arc that ends exactly on the arc's last point.
    arcEndsThere |= r.kind == kArcFitCounterClockwise && r.x == chain[last].x && r.y == chain[last].y;
  }
  EXPECT_TRUE(arcEndsThere);
}

// The arc has the same radius and tolerance as the quarter circle above, but its centre lies at
// (150, 0). The 40 points then give 39 lines, one per chord.
TEST(ArcFitTest, CentresBeyondTheLimitAreWrittenAsLines) {
  const auto chain = Arc(150, 0, 2, 0, std::acos(-1.0) / 2, 40);
  const auto records = FitArcs(chain, 0.001f);
  ExpectFollowsTheChain(records, chain, 0.001);
  ASSERT_EQ(records.size(), chain.size() - 1);
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].kind, kArcFitLine);
    // The first record ends on point 1, so there is no record for point 0 here, unlike the arcs
    // about the origin.
    ExpectEndsAt(records[i], chain[i + 1]);
    EXPECT_EQ(records[i].radius, 0);
  }
}

// Away from the special cases a line covers two chords: five points along X give 0 to 2 and 2 to
// 4. With four points the second line has one chord left and ends on point 3.
TEST(ArcFitTest, StraightRunsBecomeLinesEndingAtTheLastPoint) {
  const struct {
    const char* what;
    std::vector<CurvePoint> chain;
    std::vector<int> ends;  // chain indexes of the records' end points
  } rows[] = {
      {"five along +X: parallel normals", Straight(1, 0, 5), {2, 4}},
      // The second line would go past the chain: it ends at the last point.
      {"four along +X", Straight(1, 0, 4), {2, 3}},
      {"two points", Straight(1, 0, 2), {1}},
      // Vertical chords take the arctangent's orientation, as the others do;
      // the first point's normal leans on +X, so the first line is a single step.
      {"five along +Y", Straight(0, 0.5, 5), {1, 3, 4}},
      {"five along -Y", Straight(0, -0.5, 5), {1, 3, 4}},
      {"five along -X", Straight(-1, 0, 5), {2, 4}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const auto records = FitArcs(r.chain, 0.001f);
    // Fatal, because the loop uses the record's index to read r.ends.
    ASSERT_EQ(records.size(), r.ends.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].kind, kArcFitLine);
      ExpectEndsAt(records[i], r.chain[r.ends[i]]);
    }
  }
}

// Twelve points give 11 lines. The thirteenth point would make it 12, so a count of 11 shows that
// one record was dropped.
TEST(ArcFitTest, ARecordAtThePreviousEndPointIsLeftOut) {
  // A far arc writes one line per point; the repeated point gives no record.
  auto chain = Arc(150, 0, 2, 0, 0.5, 12);
  // The copy of point 5 is shifted by less than 5e-05 on each axis, but not by zero. Near x = 152
  // floats lie about 1.5e-05 apart, so the shift of 2e-05 still survives as one step.
  chain.insert(chain.begin() + 6, CurvePoint{chain[5].x + 2e-05f, chain[5].y - 2e-05f});
  const auto records = FitArcs(chain, 0.001f);
  ASSERT_EQ(records.size(), 11u);
  // Two neighbouring records count as the same point when both axes differ by less than 5e-05; a
  // larger move on one axis is enough to keep them apart.
  for (std::size_t i = 1; i < records.size(); ++i) {
    EXPECT_FALSE(std::fabs(records[i].x - records[i - 1].x) < 5e-05 &&
                 std::fabs(records[i].y - records[i - 1].y) < 5e-05)
        << i;
  }
  ExpectEndsAt(records.back(), chain.back());
}

// A chain needs at least 2 points and may have up to 250, so 250 and 251 test both sides of the
// upper limit. One NaN coordinate refuses the whole chain, not just its own point.
TEST(ArcFitTest, ChainsOutsideTheLimitsGiveNoRecords) {
  EXPECT_TRUE(FitArcs(Straight(1, 0, 1), 0.001f).empty());
  EXPECT_TRUE(FitArcs(Straight(0.01, 0.02, 251), 0.001f).empty());
  EXPECT_FALSE(FitArcs(Straight(0.01, 0.02, 250), 0.001f).empty());
  EXPECT_TRUE(FitArcs({{{0, 0}, {std::nanf(""), 1}, {2, 2}}}, 0.001f).empty());
}

TEST(ArcFitTest, FileHoldsLittleEndianRecordsAndReplacesTheOldOne) {
  qbxtest::TempFolder folder;
  const auto file = folder.Path() / "ARCFIT.TMP";
  // The old content is 1000 bytes, no multiple of 48, so the size check below fails if the old
  // length survives the write.
  qbxtest::WriteText(file, std::string(1000, 'x'));
  const auto chain = Arc(0, 0, 2, std::acos(-1.0) / 2, 1, 30);
  const ArcFitResult result = ArcFit(chain, 0.001f, file);
  ASSERT_TRUE(result.written);
  ASSERT_GE(result.records.size(), 2u);
  const std::string bytes = qbxtest::ReadText(file);
  // A record takes 4 bytes of kind, 4 zero bytes and five 8-byte doubles: 4 + 4 + 40 = 48.
  ASSERT_EQ(bytes.size(), 48 * result.records.size());
  for (std::size_t i = 0; i < result.records.size(); ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + 48 * i);
    // The numbers are put together byte by byte, lowest first, so the check gives the same answer
    // whatever the byte order of the machine that runs it.
    auto u32 = [&](int at) {
      return static_cast<uint32_t>(p[at]) | static_cast<uint32_t>(p[at + 1]) << 8 |
             static_cast<uint32_t>(p[at + 2]) << 16 | static_cast<uint32_t>(p[at + 3]) << 24;
    };
    auto f64 = [&](int at) {
      uint64_t v = 0;
      for (int b = 7; b >= 0; --b) v = v << 8 | p[at + b];
      return std::bit_cast<double>(v);
    };
    const ArcFitRecord& r = result.records[i];
    EXPECT_EQ(static_cast<int32_t>(u32(0)), r.kind);
    EXPECT_EQ(u32(4), 0u);
    EXPECT_EQ(f64(8), r.x);
    EXPECT_EQ(f64(16), r.y);
    EXPECT_EQ(f64(24), r.radius);
    EXPECT_EQ(f64(32), r.centreX);
    EXPECT_EQ(f64(40), r.centreY);
  }
}

TEST(ArcFitTest, AFailedWriteIsReportedAndKeepsTheRecords) {
  qbxtest::TempFolder folder;
  const auto chain = Arc(0, 0, 2, 0, 1, 30);
  // The folder "missing" is never created, so the file cannot be opened. The fit must still hand
  // its records back, as many as FitArcs gives without a file.
  const ArcFitResult result = ArcFit(chain, 0.001f, folder.Path() / "missing" / "ARCFIT.TMP");
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.records.size(), FitArcs(chain, 0.001f).size());
  EXPECT_FALSE(result.records.empty());
}

}  // namespace
}  // namespace qbx::geomlib
