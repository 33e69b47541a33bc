/*
 * Checks how a line or arc is cut where it crosses one or two edges: the section at the picked
 * point is removed, and one or two pieces remain. Tables of cases go through RunCases, which calls
 * TrimElementAt and checks both outcomes, and a further test tries many arcs and picks against
 * general rules instead of fixed answers. The later tests call TrimEntities on drawing records and
 * check which fields a trim rewrites. The two functions report in opposite ways: TrimElementAt
 * returns 0 after a trim, while TrimEntities returns -1 after a trim and 0 when nothing was cut.
 */
#include "geomlib/core/trimming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

#include "geomlib/core/entity_trim.h"
#include "geomlib/core/geometry.h"
#include "geomlib/core/library_state.h"

namespace qbx::geomlib {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kQuarterPi = kPi / 4;

// Values 0 and 1 of p hold the start and 3 and 4 the end. Values 2 and 5 stay zero, and
// ExpectElement compares them too. The direction counts: a line from 4 to 0 does not equal one
// from 0 to 4.
TrimElement Line(float x1, float y1, float x2, float y2) {
  return {kTrimLine, {x1, y1, 0, x2, y2, 0}};
}

// The centre is in values 0 and 1, the radius in 3 and the start and end angles, in radians, in 4
// and 5. The arc runs counterclockwise from a1 to a2, so an a2 below a1 means that it passes
// through angle zero.
TrimElement Arc(float cx, float cy, float r, float a1, float a2) {
  return {kTrimArc, {cx, cy, 0, r, a1, a2}};
}

// Stands for an edge that is not given, and in the expected results for a second piece that does
// not exist.
const TrimElement kNone{};

// A point on the circle about the origin with radius 5.
float OnX(float angle) { return 5 * std::cos(angle); }
float OnY(float angle) { return 5 * std::sin(angle); }

// Writes out the kind and all values, so that a failure message shows the whole element and not
// just the value that differs.
std::string Describe(const TrimElement& e) {
  std::string s = std::to_string(e.kind) + ":";
  for (const float v : e.p) s += " " + std::to_string(v);
  return s;
}

void ExpectElement(const TrimElement& got, const TrimElement& want, const std::string& name) {
  EXPECT_EQ(got.kind, want.kind) << name << " got " << Describe(got);
  // The same positions mean different things in a line and an arc, so comparing values after a
  // wrong kind would only add noise.
  if (got.kind != want.kind) return;
  for (size_t i = 0; i < want.p.size(); ++i) {
    EXPECT_NEAR(got.p[i], want.p[i], 2e-5f) << name << " value " << i << " got " << Describe(got);
  }
}

// When trimmed is false, RunCases does not look at piece and second, so such rows leave them as
// {}.
struct TrimCase {
  const char* name;
  TrimElement edge1, edge2, element;
  float pickX, pickY;
  bool trimmed;
  TrimElement piece, second;  // expected element and second piece when trimmed
};

// Runs each row on a copy of its element, which leaves the original for comparison. Rows that must
// not trim need a status other than 0, an unchanged element and an empty second piece.
void RunCases(const TrimCase* begin, const TrimCase* end) {
  for (const TrimCase* c = begin; c != end; ++c) {
    TrimElement element = c->element;
    TrimElement second = Line(1, 2, 3, 4);  // whatever the caller left there
    const int status = TrimElementAt(c->edge1, c->edge2, element, second, c->pickX, c->pickY);
    if (!c->trimmed) {
      EXPECT_NE(status, 0) << c->name;
      // The bytes are compared and not the values, because an element holding NaN would never
      // equal itself.
      EXPECT_EQ(std::memcmp(&element, &c->element, sizeof element), 0)
          << c->name << " got " << Describe(element);
      // The second piece is emptied even when nothing was trimmed, so the line put there before
      // the call cannot pass for a result.
      EXPECT_EQ(second.kind, kTrimNone) << c->name;
      continue;
    }
    EXPECT_EQ(status, 0) << c->name;
    ExpectElement(element, c->piece, c->name);
    ExpectElement(second, c->second, std::string(c->name) + " (second piece)");
  }
}

// Resets the library state before each test, so the result does not depend on which tests ran
// earlier.
class TrimmingTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLibraryState(); }
};

// For a line element, edges act without their ends: a segment cuts as its endless line and an arc
// as its full circle. The picked point need not lie on the element.
TEST_F(TrimmingTest, LineElement) {
  const TrimElement line = Line(0, 0, 10, 0);
  // These two edges cross the element at x = 4 and x = 6.
  const TrimElement at4 = Line(4, -1, 4, 1);
  const TrimElement at6 = Line(6, -1, 6, 1);
  // The expected direction depends on the number of pieces. A single piece starts at the cut and
  // runs to the end that is kept, as 4 to 0 after a pick at 7. Two pieces start at the old ends
  // and run to the cuts, 0 to 4 and 10 to 6. The circle about (5, 0) with radius 2 cuts at 3 and
  // 7; with a third cut at 8.5, a pick at 8 removes 7 to 8.5.
  const TrimCase cases[] = {
      {"pick before the cut", at4, kNone, line, 2, 1, true, Line(4, 0, 10, 0), kNone},
      {"pick after the cut", at4, kNone, line, 7, -1, true, Line(4, 0, 0, 0), kNone},
      {"between two cuts", at4, at6, line, 5, 0.5f, true, Line(0, 0, 4, 0), Line(10, 0, 6, 0)},
      {"edges in the other order", at6, at4, line, 5, 0.5f, true, Line(0, 0, 4, 0),
       Line(10, 0, 6, 0)},
      {"two cuts, pick before both", at4, at6, line, 1, 0, true, Line(4, 0, 10, 0), kNone},
      {"two cuts, pick after both", at4, at6, line, 9, 0, true, Line(6, 0, 0, 0), kNone},
      {"edge segment misses but its line crosses", Line(4, 5, 4, 9), kNone, line, 2, 1, true,
       Line(4, 0, 10, 0), kNone},
      {"parallel edge", Line(0, 1, 10, 1), kNone, line, 2, 0, false, {}, {}},
      {"edge crosses beyond the element", Line(12, -1, 12, 1), kNone, line, 2, 0, false, {}, {}},
      // An arc edge acts as its full circle: (3, 0) is not on the arc from 0 to pi/2.
      {"arc edge as full circle", Arc(5, 0, 2, 0, kHalfPi), kNone, line, 5, 0, true,
       Line(0, 0, 3, 0), Line(10, 0, 7, 0)},
      {"three cuts, middle section", Arc(5, 0, 2, 0, kHalfPi), Line(8.5f, 1, 8.5f, -1), line,
       8, 0, true, Line(0, 0, 7, 0), Line(10, 0, 8.5f, 0)},
      {"three cuts, end section", Arc(5, 0, 2, 0, kHalfPi), Line(8.5f, 1, 8.5f, -1), line, 9,
       0, true, Line(8.5f, 0, 0, 0), kNone},
      {"three cuts, start section", Arc(5, 0, 2, 0, kHalfPi), Line(8.5f, 1, 8.5f, -1), line, 1,
       0, true, Line(3, 0, 10, 0), kNone},
      {"tangent circle edge", Arc(5, 1, 1, 0, kTwoPi), kNone, line, 2, 0, true,
       Line(5, 0, 10, 0), kNone},
      {"slanted element", Line(0, 4, 1, 4), kNone, Line(0, 0, 10, 10), 1, 1.5f, true,
       Line(4, 4, 10, 10), kNone},
      {"vertical element", Line(-1, 3, 1, 3), Line(-1, 7, 1, 7), Line(0, 0, 0, 10), 0.2f, 5,
       true, Line(0, 0, 0, 3), Line(0, 10, 0, 7)},
      // Cuts at an end (or just beyond it) do not split the line.
      {"only cut at the end", Line(10, -1, 10, 1), kNone, line, 5, 0, false, {}, {}},
      {"cut just beyond the end", Line(10.005f, -1, 10.005f, 1), kNone, line, 5, 0, false, {},
       {}},
      {"cut at the end and inside", Line(10, -1, 10, 1), at4, line, 7, 0, true,
       Line(4, 0, 0, 0), kNone},
      {"two edges through one point", at4, Line(3, -1, 5, 1), line, 7, 0, true,
       Line(4, 0, 0, 0), kNone},
      {"pick beyond the first end", at4, kNone, line, -3, 0, true, Line(4, 0, 10, 0), kNone},
      {"pick beyond the second end", at4, kNone, line, 13, 0, true, Line(4, 0, 0, 0), kNone},
      {"no first edge", kNone, kNone, line, 2, 0, false, {}, {}},
      {"line of no length", at4, kNone, Line(4, 0, 4, 0.00001f), 4, 0, false, {}, {}},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// For an arc element, edges count only as far as they reach, unlike for a line: the segment from
// the centre to (0, 3) does not cut the circle of radius 5.
TEST_F(TrimmingTest, ArcElement) {
  const TrimElement upper = Arc(0, 0, 5, 0, kPi);
  // Starts at the centre and so crosses the circle only once, at pi/2. The two full axes below
  // cross it twice each.
  const TrimElement upY = Line(0, 0, 0, 10);
  const TrimElement full = Arc(0, 0, 5, 0, kTwoPi);
  const TrimElement xAxis = Line(-10, 0, 10, 0);
  const TrimElement yAxis = Line(0, -10, 0, 10);
  const TrimElement rightHalf = Arc(0, 0, 5, kThreeHalfPi, kHalfPi);  // through angle 0
  // The circle about (5, 0) with radius 5 meets the element's circle at x = 2.5, which is at pi/3
  // and -pi/3 seen from the origin. Seen from (5, 0) the upper crossing lies at 2pi/3, so an edge
  // arc that starts at that angle only just touches it.
  const float third = kPi / 3;
  // One cut does not bound a section of a full circle, so nothing is trimmed; two cuts leave a
  // single arc, which may pass through zero. In the rows with a pick outside the sweep, the nearer
  // end decides: -0.3 is closest to the start at 0 and removes the first section, while 3.5 is
  // just past pi and removes the last.
  const TrimCase cases[] = {
      {"pick at 45 degrees", upY, kNone, upper, OnX(kQuarterPi), OnY(kQuarterPi), true,
       Arc(0, 0, 5, kHalfPi, kPi), kNone},
      {"pick at 135 degrees", upY, kNone, upper, OnX(3 * kQuarterPi), OnY(3 * kQuarterPi), true,
       Arc(0, 0, 5, 0, kHalfPi), kNone},
      {"pick off the circle", upY, kNone, upper, 1, 1, true, Arc(0, 0, 5, kHalfPi, kPi), kNone},
      {"two edges, middle section", Line(0, 0, 10, 10), Line(0, 0, -10, 10), upper, 0, 5, true,
       Arc(0, 0, 5, 0, kQuarterPi), Arc(0, 0, 5, 3 * kQuarterPi, kPi)},
      {"edge segment does not reach", Line(0, 0, 0, 3), kNone, upper, 0, 5, false, {}, {}},
      {"only cut outside the sweep", Line(0, -10, 0, 0), kNone, upper, 0, 5, false, {}, {}},
      // The crossing at 3pi/2 lies outside the sweep and does not count.
      {"second crossing outside the sweep", yAxis, kNone, upper, OnX(3 * kQuarterPi),
       OnY(3 * kQuarterPi), true, Arc(0, 0, 5, 0, kHalfPi), kNone},
      {"cut at the start of the sweep", xAxis, upY, upper, OnX(3 * kQuarterPi),
       OnY(3 * kQuarterPi), true, Arc(0, 0, 5, 0, kHalfPi), kNone},
      {"pick beyond the end of the sweep", upY, kNone, upper, OnX(-0.3f), OnY(-0.3f), true,
       Arc(0, 0, 5, kHalfPi, kPi), kNone},
      {"pick beyond the start of the sweep", upY, kNone, upper, OnX(3.5f), OnY(3.5f), true,
       Arc(0, 0, 5, 0, kHalfPi), kNone},
      {"through zero, pick before the cut", xAxis, kNone, rightHalf, OnX(-kQuarterPi),
       OnY(-kQuarterPi), true, Arc(0, 0, 5, 0, kHalfPi), kNone},
      {"through zero, pick after the cut", xAxis, kNone, rightHalf, OnX(kQuarterPi),
       OnY(kQuarterPi), true, Arc(0, 0, 5, kThreeHalfPi, 0), kNone},
      {"through zero, section across zero", Line(0, 0, 10, -10), Line(0, 0, 10, 10), rightHalf,
       5, 0, true, Arc(0, 0, 5, kThreeHalfPi, 7 * kQuarterPi), Arc(0, 0, 5, kQuarterPi, kHalfPi)},
      {"full circle, one cut", upY, kNone, full, 5, 0, false, {}, {}},
      {"full circle, section inside", Line(-10, -10, 10, 10), kNone, full, 0, 5, true,
       Arc(0, 0, 5, 5 * kQuarterPi, kQuarterPi), kNone},
      {"full circle, section across zero", Line(-10, -10, 10, 10), kNone, full, 5, 0, true,
       Arc(0, 0, 5, kQuarterPi, 5 * kQuarterPi), kNone},
      {"full circle, section across zero from below", Line(-10, -10, 10, 10), kNone, full, 0,
       -5, true, Arc(0, 0, 5, kQuarterPi, 5 * kQuarterPi), kNone},
      {"full circle, four cuts", xAxis, yAxis, full, OnX(kQuarterPi), OnY(kQuarterPi), true,
       Arc(0, 0, 5, kHalfPi, 0), kNone},
      {"full circle, four cuts, last section", xAxis, yAxis, full, OnX(7 * kQuarterPi),
       OnY(7 * kQuarterPi), true, Arc(0, 0, 5, 0, kThreeHalfPi), kNone},
      // Arc edges count only along their own sweep.
      {"arc edge", Arc(5, 0, 5, kHalfPi, kPi), kNone, upper, OnX(0.5f), OnY(0.5f), true,
       Arc(0, 0, 5, third, kPi), kNone},
      {"arc edge whose crossing is outside the element", Arc(5, 0, 5, kPi, kThreeHalfPi), kNone,
       upper, OnX(0.5f), OnY(0.5f), false, {}, {}},
      {"arc edge starting at the crossing, as second edge", Line(20, 20, 21, 20),
       Arc(5, 0, 5, 2 * third, kPi), upper, OnX(0.5f), OnY(0.5f), true,
       Arc(0, 0, 5, third, kPi), kNone},
      {"arc edge through zero", Arc(5, 0, 5, 2, 1), kNone, upper, OnX(0.5f), OnY(0.5f), true,
       Arc(0, 0, 5, third, kPi), kNone},
      {"pick at the centre", upY, kNone, upper, 0, 0, false, {}, {}},
      {"zero radius", upY, kNone, Arc(0, 0, 0, 0, kPi), 0, 5, false, {}, {}},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// Sweep of the arc from a1 to a2 (a whole turn for a full circle).
double SweepOf(double a1, double a2) {
  const double turn = 2 * std::numbers::pi;
  const double raw = a2 - a1;
  // A full circle must be caught before the remainder is taken, which would turn its sweep into
  // about zero. The margin allows for angles stored as floats.
  if (raw >= turn - 1e-4) return turn;
  // fmod keeps the sign of its first argument, so a turn is added and the remainder taken again to
  // land in 0 up to one turn. From 3pi/2 to pi/2 the difference is -pi, and the sweep comes out as
  // pi.
  return std::fmod(std::fmod(raw, turn) + turn, turn);
}

// Tells how far counterclockwise from start the angle lies, from 0 up to but not including a turn,
// give or take rounding. From 5.5 to 5.0 it is 2pi - 0.5 = 5.783.
double OffsetFrom(double start, double angle) {
  const double turn = 2 * std::numbers::pi;
  return std::fmod(std::fmod(angle - start, turn) + turn, turn);
}

// Whatever is picked, the pieces that remain lie within the arc that was given,
// are shorter than it together, and do not hold the picked point.
TEST_F(TrimmingTest, ArcPiecesNeverOutgrowTheArc) {
  // Among these are a half circle through zero, a full circle, an arc that lacks only half a
  // radian of a full turn, and one that ends at 2pi without starting at 0.
  const TrimElement arcs[] = {
      Arc(0, 0, 5, 0, kPi),          Arc(0, 0, 5, kThreeHalfPi, kHalfPi),
      Arc(0, 0, 5, 0, kTwoPi),       Arc(0, 0, 5, 5.5f, 5.0f),
      Arc(0, 0, 5, 1.0f, kTwoPi),
  };
  const TrimElement edges[][2] = {
      {Line(-10, 0, 10, 0), Line(0, -10, 0, 10)},
      {Line(-10, -10, 10, 10), kNone},
      {Line(-10, 3, 10, 3), Arc(5, -5, 6, 0, kTwoPi)},
      {Arc(3, 3, 4, 0, kTwoPi), Line(-10, -1, 10, -1)},
  };
  int trims = 0;
  for (const auto& arc : arcs) {
    const double a1 = arc.p[4];
    const double sweep = SweepOf(arc.p[4], arc.p[5]);
    for (const auto& pair : edges) {
      // Steps of 7 degrees give 52 picks from 0 to 357, so 5 arcs with 4 pairs of edges make 1040
      // tries.
      for (int degree = 0; degree < 360; degree += 7) {
        const float pick = static_cast<float>(degree * std::numbers::pi / 180);
        TrimElement element = arc;
        TrimElement second;
        const std::string name = Describe(arc) + " pick " + std::to_string(degree);
        // Some combinations have no usable cut. They are skipped here, and the count after the
        // loops makes sure that enough others remain.
        if (TrimElementAt(pair[0], pair[1], element, second, OnX(pick), OnY(pick)) != 0) {
          continue;
        }
        ++trims;
        double total = 0;
        for (const TrimElement* piece : {&element, &second}) {
          if (piece->kind == kTrimNone) continue;
          ASSERT_EQ(piece->kind, kTrimArc) << name;
          const double from = piece->p[4];
          const double length = SweepOf(piece->p[4], piece->p[5]);
          total += length;
          // A full circle has no real start, so a piece of it may begin anywhere and the check
          // below does not apply. For other arcs this is the distance from the start of the arc to
          // the start of the piece.
          const double start = sweep >= 2 * std::numbers::pi ? 0 : OffsetFrom(a1, from);
          if (sweep < 2 * std::numbers::pi) {
            // Distance plus length must stay within the sweep. A piece that ran the wrong way
            // round the circle would come out too long here.
            EXPECT_LE(start + length, sweep + 1e-5) << name;
          }
          // The pick is measured from the start of the piece, so it lies inside when the offset is
          // between 0 and the length, also for a piece that passes through zero.
          const double pickOffset = OffsetFrom(from, pick);
          // A pick exactly on a cut may touch a piece's end; never inside it.
          EXPECT_FALSE(pickOffset > 1e-4 && pickOffset < length - 1e-4) << name;
        }
        // Something must really have been removed: the remaining pieces together are shorter than
        // the arc that was given.
        EXPECT_LT(total, sweep) << name;
      }
    }
  }
  // Without this the test would pass even if every call declined to trim.
  EXPECT_GT(trims, 100);
}

// Values that are not finite and kinds that are not known must leave the element as it was,
// whether they come in by the pick, an edge or the element itself.
TEST_F(TrimmingTest, BadNumbersTrimNothing) {
  const TrimElement line = Line(0, 0, 10, 0);
  const TrimElement arc = Arc(0, 0, 5, 0, kPi);
  // With an ordinary pick this edge cuts the line at x = 4, so the rows built on it fail to trim
  // only because of the value or kind they spoil.
  const TrimElement at4 = Line(4, -1, 4, 1);
  const TrimElement upY = Line(0, 0, 0, 10);
  const TrimCase cases[] = {
      {"NaN pick", at4, kNone, line, kNaN, 0, false, {}, {}},
      {"infinite pick", at4, kNone, line, 2, kInf, false, {}, {}},
      {"NaN in the line", at4, kNone, Line(0, kNaN, 10, 0), 2, 0, false, {}, {}},
      {"infinite line", at4, kNone, Line(-kInf, 0, 10, 0), 2, 0, false, {}, {}},
      {"NaN edge", Line(kNaN, -1, 4, 1), kNone, line, 2, 0, false, {}, {}},
      {"infinite arc edge", Arc(5, 0, kInf, 0, kTwoPi), kNone, line, 2, 0, false, {}, {}},
      {"NaN pick on arc", upY, kNone, arc, 0, kNaN, false, {}, {}},
      {"infinite radius", upY, kNone, Arc(0, 0, kInf, 0, kPi), 0, 5, false, {}, {}},
      {"NaN angle", upY, kNone, Arc(0, 0, 5, kNaN, kPi), 0, 5, false, {}, {}},
      {"infinite angle", upY, kNone, Arc(0, 0, 5, 0, kInf), 0, 5, false, {}, {}},
      {"NaN arc edge", Arc(kNaN, 0, 5, 0, kTwoPi), kNone, arc, 0, 5, false, {}, {}},
      {"arc edge with NaN angles", Arc(5, 0, 5, kNaN, kNaN), kNone, arc, 0, 5, false, {}, {}},
      {"unknown edge kind", TrimElement{7, {4, -1, 0, 4, 1, 0}}, kNone, line, 2, 0, false, {},
       {}},
      {"unknown element kind", at4, kNone, TrimElement{1, {0, 0, 0, 10, 0, 0}}, 2, 0, false,
       {}, {}},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// ------------------------------------------------------------ drawing records

EntityHead Record(int16_t kind, float x1, float y1, float r, float x2, float y2, float a1,
                  float a2) {
  EntityHead h{};
  h.kind = kind;
  // Color, layer and mark get different values other than zero, so that a trim which clears or
  // swaps them is noticed.
  h.color = 1;
  h.layer = 2;
  h.unused = 0;
  h.mark = 3;
  h.x1 = x1;
  h.y1 = y1;
  h.r = r;
  h.x2 = x2;
  h.y2 = y2;
  h.a1 = a1;
  h.a2 = a2;
  return h;
}

// Kind 2 is a line in the drawing records. The radius and the angles are not part of its geometry
// and are zero here; kind 3 below is an arc, which leaves x2 and y2 at zero.
EntityHead LineRecord(float x1, float y1, float x2, float y2) {
  return Record(2, x1, y1, 0, x2, y2, 0, 0);
}

EntityHead ArcRecord(float cx, float cy, float r, float a1, float a2) {
  return Record(3, cx, cy, r, 0, 0, a1, a2);
}

// Compares the raw bytes, so that a record with NaN in it can still be found unchanged.
bool SameBytes(const EntityHead& a, const EntityHead& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Adds a second-piece record with easily recognised numbers. Where x1 still reads 91 after a call,
// the geometry of that record was not written.
class TrimEntitiesTest : public TrimmingTest {
 protected:
  // What the caller happened to leave in the second-piece record.
  EntityHead leftover_ = Record(2, 91, 92, 93, 94, 95, 96, 97);
};

TEST_F(TrimEntitiesTest, LineIntoTwoPiecesCopiesTheHeadIntoTheSecond) {
  // The radius and the angles mean nothing for a line. They are set to values other than zero to
  // show that they are carried along and not cleared.
  EntityHead element = Record(2, 0, 0, 0.5f, 10, 0, 0.25f, 0.75f);
  element.color = 5;
  element.layer = 7;
  element.mark = 100;
  EntityHead second = leftover_;
  // The cuts lie at 4 and 6 and the pick at 5, so the middle section goes and both ends remain.
  ASSERT_EQ(TrimEntities(LineRecord(4, -1, 4, 1), LineRecord(6, -1, 6, 1), element, second, 5,
                         0.5f),
            -1);
  // Only the line's geometry fields are rewritten.
  EXPECT_EQ(element.kind, 2);
  EXPECT_EQ(element.color, 5);
  EXPECT_EQ(element.layer, 7);
  EXPECT_EQ(element.mark, 100);
  EXPECT_FLOAT_EQ(element.x1, 0);
  EXPECT_FLOAT_EQ(element.x2, 4);
  EXPECT_EQ(element.r, 0.5f);
  EXPECT_EQ(element.a1, 0.25f);
  EXPECT_EQ(element.a2, 0.75f);

  EXPECT_EQ(second.kind, 2);
  EXPECT_EQ(second.color, 5);
  EXPECT_EQ(second.layer, 7);
  EXPECT_EQ(second.mark, 100);
  // The second piece starts at the old far end and runs back to the cut, from 10 to 6.
  EXPECT_FLOAT_EQ(second.x1, 10);
  EXPECT_FLOAT_EQ(second.y1, 0);
  EXPECT_FLOAT_EQ(second.x2, 6);
  EXPECT_FLOAT_EQ(second.y2, 0);
  EXPECT_EQ(second.r, 0.5f);  // from the element's head
  EXPECT_EQ(second.a1, 0.25f);
}

// The edges leave the centre at pi/4 and 3pi/4, and the pick lies at pi/2. What remains is 0 to
// pi/4 in the element and 3pi/4 to pi in the second record.
TEST_F(TrimEntitiesTest, ArcIntoTwoPieces) {
  EntityHead element = ArcRecord(0, 0, 5, 0, kPi);
  element.x2 = 8;  // not arc geometry: carried, not rewritten
  element.color = 12;
  EntityHead second = leftover_;
  ASSERT_EQ(TrimEntities(LineRecord(0, 0, 10, 10), LineRecord(0, 0, -10, 10), element, second,
                         0, 5),
            -1);
  EXPECT_EQ(element.kind, 3);
  EXPECT_FLOAT_EQ(element.r, 5);
  EXPECT_FLOAT_EQ(element.a1, 0);
  EXPECT_NEAR(element.a2, kQuarterPi, 1e-6f);
  EXPECT_EQ(element.x2, 8.0f);
  EXPECT_EQ(second.kind, 3);
  EXPECT_EQ(second.color, 12);
  // The 8 comes from the element; the leftover record held 94 here.
  EXPECT_EQ(second.x2, 8.0f);
  EXPECT_FLOAT_EQ(second.x1, 0);
  EXPECT_FLOAT_EQ(second.r, 5);
  EXPECT_NEAR(second.a1, 3 * kQuarterPi, 1e-6f);
  EXPECT_FLOAT_EQ(second.a2, kPi);
}

// A record of kind 0 serves as the missing second edge. The cut at 4 with a pick at 2 keeps 4 to
// 10.
TEST_F(TrimEntitiesTest, OnePieceLeavesTheSecondRecordEmpty) {
  EntityHead element = LineRecord(0, 0, 10, 0);
  EntityHead second = leftover_;
  ASSERT_EQ(TrimEntities(LineRecord(4, -1, 4, 1), Record(0, 0, 0, 0, 0, 0, 0, 0), element,
                         second, 2, 1),
            -1);
  EXPECT_FLOAT_EQ(element.x1, 4);
  EXPECT_FLOAT_EQ(element.x2, 10);
  EXPECT_EQ(second.kind, 0);
  EXPECT_EQ(second.x1, 91.0f);  // only the kind is touched
}

TEST_F(TrimEntitiesTest, OtherKindsOfEdgeCutNothing) {
  struct Case {
    const char* name;
    EntityHead edge1, edge2;
  };
  // Point and text records hold numbers that would cut the line at x = 4 and
  // x = 6 if they were read as lines.
  const Case cases[] = {
      {"point as first edge", Record(1, 4, -1, 0, 4, 1, 0, 0), Record(0, 0, 0, 0, 0, 0, 0, 0)},
      {"text as first edge", Record(4, 4, -1, 0, 4, 1, 0, 0), Record(0, 0, 0, 0, 0, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    EntityHead element = LineRecord(0, 0, 10, 0);
    const EntityHead before = element;
    EntityHead second = leftover_;
    // Without a line or arc as the first edge nothing is trimmed, and the return value is 0.
    EXPECT_EQ(TrimEntities(c.edge1, c.edge2, element, second, 5, 0.5f), 0) << c.name;
    EXPECT_TRUE(SameBytes(element, before)) << c.name;
    EXPECT_EQ(second.kind, 0) << c.name;
  }
  // A point as the second edge: a single-edge trim.
  EntityHead element = LineRecord(0, 0, 10, 0);
  EntityHead second = leftover_;
  EXPECT_EQ(TrimEntities(LineRecord(4, -1, 4, 1), Record(1, 6, -1, 0, 6, 1, 0, 0), element,
                         second, 5, 0.5f),
            -1);
  // Only the cut at 4 counts, so the pick at 5 removes everything beyond it and leaves one piece
  // from 4 back to 0. Had the point cut at 6 as well, two pieces would remain.
  EXPECT_FLOAT_EQ(element.x1, 4);
  EXPECT_FLOAT_EQ(element.x2, 0);
  EXPECT_EQ(second.kind, 0);
}

TEST_F(TrimEntitiesTest, NothingTrimmedLeavesTheElementAlone) {
  struct Case {
    const char* name;
    EntityHead edge, element;
  };
  // All cases are picked at (5, 0.5) with no second edge. Between them they cover an edge without
  // a crossing, an element of a kind that is not trimmed, an edge too short to reach the arc, and
  // a coordinate that is not a number.
  const Case cases[] = {
      {"parallel edge", LineRecord(0, 1, 10, 1), LineRecord(0, 0, 10, 0)},
      {"text element", LineRecord(4, -1, 4, 1), Record(4, 0, 0, 1, 10, 0, 0, 0)},
      {"edge misses the arc", LineRecord(0, 0, 0, 3), ArcRecord(0, 0, 5, 0, kPi)},
      {"NaN in the element", LineRecord(4, -1, 4, 1), LineRecord(0, kNaN, 10, 0)},
  };
  for (const auto& c : cases) {
    EntityHead element = c.element;
    EntityHead second = leftover_;
    EXPECT_EQ(TrimEntities(c.edge, Record(0, 0, 0, 0, 0, 0, 0, 0), element, second, 5, 0.5f),
              0)
        << c.name;
    EXPECT_TRUE(SameBytes(element, c.element)) << c.name;
    // The kind is cleared even though nothing was trimmed, so a caller who looks only at the
    // second record finds no piece there. The rest of that record keeps its old contents.
    EXPECT_EQ(second.kind, 0) << c.name;
    EXPECT_EQ(second.x1, 91.0f) << c.name;
  }
}

}  // namespace
}  // namespace qbx::geomlib
