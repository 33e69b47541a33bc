// Circular pocket and bore paths: the record sequences of the edge cases and
// of the mended ones, and the refusals that keep the old file.
#include "geomlib/core/bore_hole.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geomlib/core/generator_status.h"
#include "geomlib/tests/toolpath_fixture.h"

namespace qbx::geomlib {
namespace {

using qbxtest::Rec;

// The default arguments of the record helpers below rely on these matching what Hole() sets.
constexpr float kClear = 1, kDepth = -0.5f, kFeed = 10;

// Hole of radius 1.5 at the origin, tool 0.5, stepover 0.375, no stock or
// pilot, one depth, full clockwise circles, rough only.
BoreParams Hole() {
  BoreParams p;
  p.radius = 1.5f;
  p.zClear = kClear;
  p.zDepth = kDepth;
  p.stepover = 0.375f;
  p.zStep = 0.25f;
  p.feed = kFeed;
  // The tool centre can get as far as 1.5 - 0.5 / 2 = 1.25, the radius of the wall ring in the
  // expected sequences.
  p.toolDiameter = 0.5f;
  p.clockwise = true;
  p.cutMode = 0;
  return p;
}

// A record starts with its code: 0 rapid, 1 feed, 2 clockwise arc, 3 counter-clockwise arc. Then
// come x, y, z and the feed, and for arcs the centre. The helpers fix y at 0 because these paths
// start and end their moves on the X axis.
Rec Feed(float x, float z = kDepth) { return {1, x, 0, z, kFeed}; }
Rec Arc(float x, float cx, float z = kDepth) { return {2, x, 0, z, kFeed, cx, 0}; }
Rec Rapid(float x) { return {0, x, 0, kClear, kFeed}; }

// One roughing pass with stepover 2: the ring at 0 (no arc) and the wall ring.
std::vector<Rec> WidePass(float z) {
  // A stepover of 2 exceeds 1.25, so the first step out from the centre already lands on the wall.
  return {Feed(0, z), Feed(0, z), Feed(1.25f, z), Arc(1.25f, 0, z), Feed(0, z)};
}

std::vector<Rec> Join(std::vector<std::vector<Rec>> parts) {
  std::vector<Rec> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(BoreHoleTest, RecordSequences) {
  struct Case {
    const char* name;
    BoreParams params;
    std::vector<Rec> expected;
  };
  BoreParams spiral = Hole();
  // A link arc is centred midway between its ends: from -0.375 to 0.75 the centre is (-0.375 +
  // 0.75) / 2 = 0.1875. The half circles between the links stay centred on the hole.
  spiral.spiral = true;
  BoreParams counter = Hole();
  counter.clockwise = false;
  counter.stepover = 2;
  BoreParams raised = Hole();
  raised.stepover = 2;
  raised.multiPass = true;
  raised.zTop = 0;
  // From 0 a step of 1 would reach -1, below the final depth of -0.5. The first pass is therefore
  // held at -0.5, and the expected path cuts that depth twice.
  raised.zStep = 1;
  BoreParams stepped = Hole();
  stepped.cutMode = 1;
  stepped.multiPass = true;
  stepped.zDepth = -1;
  // The third step would reach -1.2 and is cut short at the final depth of -1.
  stepped.zStep = -0.4f;  // its size counts
  BoreParams other = Hole();
  other.cutMode = 7;
  BoreParams both = Hole();
  both.cutMode = 2;
  both.stepover = 2;
  // Roughing stops at 1.25 - 0.125 = 1.125, and the finishing circle then takes the wall at 1.25.
  both.stock = 0.125f;
  BoreParams pilot = Hole();
  pilot.radius = 1;
  // With radius 1 the wall ring lies at 1 - 0.25 = 0.75, so a pilot of 3 has to be held back to
  // that ring.
  pilot.pilot = 3;
  // Spelled out because the Arc helper writes code 2; apart from the arc's code it equals
  // WidePass(kDepth).
  const std::vector<Rec> counterPass = {Feed(0), Feed(0), Feed(1.25f),
                                        {3, 1.25f, 0, kDepth, kFeed, 0, 0}, Feed(0)};
  const Case cases[] = {
      {"rings 0, 0.375, 0.75, 1.125, 1.25; none of radius 0", Hole(),
       {Rapid(0), Feed(0), Feed(0), Feed(0.375f), Arc(0.375f, 0), Feed(0.75f), Arc(0.75f, 0),
        Feed(1.125f), Arc(1.125f, 0), Feed(1.25f), Arc(1.25f, 0), Feed(0), Rapid(-0.001f)}},
      {"spiral: half circles but for the last two rings", spiral,
       {Rapid(0), Feed(0), Feed(0), Arc(0.375f, 0.1875f), Feed(0.375f), Arc(-0.375f, 0),
        Arc(0.75f, 0.1875f), Feed(0.75f), Arc(-0.75f, 0), Arc(1.125f, 0.1875f), Feed(1.125f),
        Arc(1.125f, 0), Feed(1.25f), Arc(1.25f, 0), Feed(0), Rapid(-0.001f)}},
      {"counter-clockwise arcs are code 3", counter,
       Join({{Rapid(0)}, counterPass, {Rapid(-0.001f)}})},
      {"the first depth raised to the final one, then once more", raised,
       Join({{Rapid(0)}, WidePass(kDepth), WidePass(kDepth), {Rapid(-0.001f)}})},
      {"finishing at -0.4, -0.8, -1.0", stepped,
       {Rapid(0), Feed(1.25f, -0.4f), Arc(1.25f, 0, -0.4f), Feed(1.25f, -0.8f),
        Arc(1.25f, 0, -0.8f), Feed(1.25f, -1), Arc(1.25f, 0, -1), Rapid(1.249f)}},
      {"cut mode 7 finishes only", other,
       {Rapid(0), Feed(1.25f), Arc(1.25f, 0), Rapid(1.249f)}},
      {"rough to the stock, then finish", both,
       {Rapid(0), Feed(0), Feed(0), Feed(1.125f), Arc(1.125f, 0), Feed(0), Rapid(-0.001f),
        Feed(1.25f), Arc(1.25f, 0), Rapid(1.249f)}},
      {"a pilot beyond the wall enters on the wall ring, not past it", pilot,
       {Rapid(0), Feed(0.75f), Feed(0.75f), Arc(0.75f, 0), Feed(0.75f), Rapid(0.749f)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qbxtest::TempFolder dir;
    ToolpathSink sink(dir.file());
    ASSERT_EQ(BoreHole(c.params, sink), kPathDone);
    // The sink still exists at this point, so BoreHole itself must have put the finished file in
    // place before it returned. The closing rapid in each sequence is shifted by 0.001 in x, as
    // from 1.25 to 1.249.
    qbxtest::ExpectRecords(qbxtest::ReadRecords(dir.file()), c.expected);
  }
}

TEST(BoreHoleTest, RefusalsLeaveTheOldFile) {
  struct Case {
    const char* name;
    BoreParams params;
    int32_t status;
  };
  // Applies one change to a fresh Hole(), so no case inherits a value from another.
  auto with = [](auto change) {
    BoreParams p = Hole();
    change(p);
    return p;
  };
  // Two steps are positive but lost in float arithmetic: 1e-9 added to a ring near 1.25, and 1e-6
  // taken from a depth of 1000, where floats lie about 6e-05 apart. Loops that use them would not
  // advance. A stepover of 1e-6 does advance, but needs about 1.25 million rings, so it gets the
  // separate status kPathTooLong.
  const Case cases[] = {
      {"tool too large", with([](BoreParams& p) { p.radius = 0.25f; }), kPathRefused},
      {"tool exactly the hole", with([](BoreParams& p) { p.radius = 0.25f; p.cutMode = 1; }),
       kPathRefused},
      {"zero stepover", with([](BoreParams& p) { p.stepover = 0; }), kPathBadValue},
      {"negative stepover", with([](BoreParams& p) { p.stepover = -1; }), kPathBadValue},
      {"a stepover that does not move the ring",
       with([](BoreParams& p) { p.stepover = 1e-9f; }), kPathBadValue},
      {"stock beyond the tool-centre radius", with([](BoreParams& p) { p.stock = 2; }),
       kPathBadValue},
      {"negative stock", with([](BoreParams& p) { p.stock = -0.1f; }), kPathBadValue},
      {"negative pilot", with([](BoreParams& p) { p.pilot = -4; }), kPathBadValue},
      {"zero depth step with passes",
       with([](BoreParams& p) { p.multiPass = true; p.zStep = 0; }), kPathBadValue},
      {"a depth step that does not move the depth",
       with([](BoreParams& p) { p.multiPass = true; p.zTop = 1000; p.zStep = 1e-6f; }),
       kPathBadValue},
      {"not finite", with([](BoreParams& p) { p.centerX = INFINITY; }), kPathBadValue},
      {"three million ring records", with([](BoreParams& p) { p.stepover = 1e-6f; }),
       kPathTooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qbxtest::TempFolder dir;
    // Written before the sink is made, so the final check also shows that creating a sink does not
    // clear the file.
    qbxtest::WriteText(dir.file(), "old");
    ToolpathSink sink(dir.file());
    EXPECT_EQ(BoreHole(c.params, sink), c.status);
    EXPECT_EQ(qbxtest::ReadText(dir.file()), "old");
  }
}

TEST(BoreHoleTest, StepsThatAreHarmlessWhereUnused) {
  // Finishing needs no stepover or stock; one depth needs no depth step.
  BoreParams p = Hole();
  // With cutMode 0 the same stepover of 0 or a stock beyond 1.25 is refused. zStep may be 0
  // because multiPass is not set.
  p.cutMode = 1;
  p.stepover = 0;
  p.stock = 5;
  p.zStep = 0;
  qbxtest::TempFolder dir;
  ToolpathSink sink(dir.file());
  EXPECT_EQ(BoreHole(p, sink), kPathDone);
  // The four are the rapid in, the feed to the wall, the full circle and the rapid out.
  EXPECT_EQ(qbxtest::ReadRecords(dir.file()).size(), 4u);
}

}  // namespace
}  // namespace qbx::geomlib
