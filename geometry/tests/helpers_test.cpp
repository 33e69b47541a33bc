// Extents, nearest end, zero length, mirror, full circle and the printed marks.
#include "geometry/core/helpers.h"

#include "shell/core/numeric_helpers.h"

#include <cmath>

#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {
namespace {

class HelpersTest : public GeometryTest {};

struct Box {
  float xMin, xMax, yMin, yMax;
};

Box Extents(const Drawing& d, Box start) {
  ComputeExtents(d, start.xMax, start.yMax, start.xMin, start.yMin);
  return start;
}

TEST_F(HelpersTest, ExtentsGrowByFivePercentOfEachSpan) {
  const Box caller{-7, 7, -3, 3};
  // Only the start block at the origin: one point, the caller's box stays.
  Box b = Extents(D(), caller);
  EXPECT_EQ(b.xMin, -7);
  EXPECT_EQ(b.yMax, 3);

  // A circle of radius 1 at (10, 10) with the start block: 0..11 plus 5%.
  D().Entities[1] = MakeEntity(entity_kind::kArc, 10, 10, 1, 0, 0, 0, 1.0f);
  b = Extents(D(), caller);
  EXPECT_FLOAT_EQ(b.xMin, -0.55f);
  EXPECT_FLOAT_EQ(b.xMax, 11.55f);
  EXPECT_FLOAT_EQ(b.yMin, -0.55f);
  EXPECT_FLOAT_EQ(b.yMax, 11.55f);

  // 0..10 wide, 0..2 high; texts add nothing, motion starts count.
  ClearAll(D());
  D().Entities[1] = MakeEntity(entity_kind::kLine, 0, 0, 0, 10, 2);
  D().Entities[2] = MakeEntity(entity_kind::kText, 50, 50, 1);
  b = Extents(D(), caller);
  EXPECT_FLOAT_EQ(b.xMin, -0.5f);
  EXPECT_FLOAT_EQ(b.xMax, 10.5f);
  EXPECT_FLOAT_EQ(b.yMin, -0.1f);
  EXPECT_FLOAT_EQ(b.yMax, 2.1f);

  // Everything on one horizontal line keeps the caller's box.
  ClearAll(D());
  D().Entities[1] = MakeEntity(entity_kind::kLine, -3, 0, 0, 8, 0);
  b = Extents(D(), caller);
  EXPECT_EQ(b.xMin, -7);
  EXPECT_EQ(b.xMax, 7);
}

TEST_F(HelpersTest, ExtentsStartFromTheFirstPointNotFromAThousand) {
  const Box caller{-7, 7, -3, 3};
  D().ToolMotions[1].Kind = motion_kind::kFree;
  // Nothing at all: the caller's box stays (no inverted box).
  Box b = Extents(D(), caller);
  EXPECT_EQ(b.xMin, -7);
  EXPECT_EQ(b.xMax, 7);

  D().Entities[1] = MakeEntity(entity_kind::kPoint, 5000, 20);
  D().Entities[2] = MakeEntity(entity_kind::kPoint, 5100, 30);
  // An arc motion includes the box of its circle.
  D().ToolMotions[1] = MakeMotion(motion_kind::kClockwise, 5050, 25, 1);
  b = Extents(D(), caller);
  EXPECT_FLOAT_EQ(b.xMin, 5000 - 5);
  EXPECT_FLOAT_EQ(b.xMax, 5100 + 5);
  // A box that would grow past the float range keeps the caller's.
  D().Entities[3] = MakeEntity(entity_kind::kPoint, 3.4e38f, -3.4e38f);
  const Box kept = Extents(D(), caller);
  EXPECT_EQ(kept.xMax, 7);
  D().Entities[3].Kind = entity_kind::kFree;
  b = Extents(D(), caller);
  EXPECT_FLOAT_EQ(b.xMax, 5100 + 5);
  EXPECT_FLOAT_EQ(b.yMin, 20 - 0.5f);
  EXPECT_FLOAT_EQ(b.yMax, 30 + 0.5f);
}

TEST_F(HelpersTest, NearestEndpointSkipsPointsTextsAndCutEntities) {
  D().Entities[1] = MakeEntity(entity_kind::kPoint, 0, 0);
  D().Entities[2] = MakeEntity(entity_kind::kText, 0, 0, 1);
  D().Entities[3] = MakeEntity(entity_kind::kLine, 5, 0, 0, 9, 0);
  // An arc of radius 2 about (0, 5) from 270 to 360 degrees: ends (0, 3), (2, 5).
  D().Entities[4] = MakeEntity(entity_kind::kArc, 0, 5, 2, 0, 0, 4.712389f, 6.2831855f);
  D().Entities[5] = MakeEntity(entity_kind::kLine, 0, 3, 0, 4, 4);  // ties with slot 4
  EXPECT_EQ(NearestEndpointEntity(D(), 0, 2.9f), 4);
  EXPECT_EQ(NearestEndpointEntity(D(), 9, 1), 3);
  D().Entities[4].Mark = 100;
  EXPECT_EQ(NearestEndpointEntity(D(), 0, 2.9f), 5);
  D().Entities[3].Mark = 100;
  D().Entities[5].Mark = 150;
  EXPECT_EQ(NearestEndpointEntity(D(), 0, 2.9f), -1);
}

TEST_F(HelpersTest, ZeroLengthFollowsTheUnitsAndDiffersFromTheProgramZero) {
  EXPECT_FALSE(IsZeroLength(0.02f));
  EXPECT_TRUE(IsZeroLength(-0.0009f));
  EXPECT_FALSE(shell::IsNearZero(0.0009f));
  UseMachine(true, false);
  EXPECT_TRUE(IsZeroLength(0.02f));
  EXPECT_FALSE(IsZeroLength(0.0254f));
  EXPECT_EQ(MaxOf(2, -3), 2);
  EXPECT_EQ(MinOf(2, -3), -3);
}

TEST_F(HelpersTest, MirrorPointReflectsAcrossTheLine) {
  struct Case {
    float x, y, lineX, lineY, angle, wantX, wantY;
  } cases[] = {
      {3, 1, 0, 0, 0, 3, -1},
      {3, 5, 1, 0, 1.5707964f, -1, 5},
      {2, 2, 0, 0, 0.7853982f, 2, 2},  // on the line: stays
      {1, 0, 0, 0, 0.7853982f, 0, 1},
  };
  for (const Case& c : cases) {
    float x = c.x, y = c.y;
    MirrorPoint(x, y, c.lineX, c.lineY, c.angle);
    EXPECT_NEAR(x, c.wantX, 1e-5) << c.x << "," << c.y;
    EXPECT_NEAR(y, c.wantY, 1e-5) << c.x << "," << c.y;
  }
}

TEST_F(HelpersTest, FullCircleMeansStartAndEndCoincide) {
  EXPECT_TRUE(IsFullCircle(MakeEntity(entity_kind::kArc, 1, 1, 2, 0, 0, 0, 6.2831855f)));
  EXPECT_TRUE(IsFullCircle(MakeEntity(entity_kind::kArc, 1, 1, 2, 0, 0, 1, 1)));
  EXPECT_FALSE(IsFullCircle(MakeEntity(entity_kind::kArc, 1, 1, 2, 0, 0, 0, 1.5707964f)));
  // Angles a whole turn apart are a circle on any radius (the float nearest
  // 2 pi puts the end points 0.0002 apart at R 1000).
  EXPECT_TRUE(IsFullCircle(MakeEntity(entity_kind::kArc, 0, 0, 1000, 0, 0, 0, 6.2831855f)));
  EXPECT_TRUE(IsFullCircle(MakeEntity(entity_kind::kArc, 0, 0, 1000, 0, 0, 0.5f, 6.7831855f)));
  EXPECT_FALSE(IsFullCircle(MakeEntity(entity_kind::kArc, 0, 0, 1000, 0, 0, 0, 3.1415927f)));
  // A short arc on a large radius is no circle.
  EXPECT_FALSE(IsFullCircle(MakeEntity(entity_kind::kArc, 0, 0, 1e5f, 0, 0, 0, 1e-6f)));
  EXPECT_FALSE(IsFullCircle(MakeEntity(entity_kind::kLine, 0, 0, 0, 0, 0)));
}

TEST_F(HelpersTest, PrintPointMarkIsAnXOfOneSixtiethOfTheWidth) {
  RecordingTarget target(60);
  target.SetLineStyle(LineStyle::Dashed);
  PrintPointMark(target, 2, 3);
  ASSERT_EQ(target.strokes.size(), 2u);
  const auto& a = target.strokes[0];
  const auto& b = target.strokes[1];
  EXPECT_EQ(a.style, LineStyle::Solid);
  EXPECT_FLOAT_EQ(a.x1, 1.5f);
  EXPECT_FLOAT_EQ(a.y1, 3.5f);
  EXPECT_FLOAT_EQ(a.x2, 2.5f);
  EXPECT_FLOAT_EQ(a.y2, 2.5f);
  EXPECT_FLOAT_EQ(b.x1, 2.5f);
  EXPECT_FLOAT_EQ(b.y1, 3.5f);
  EXPECT_FLOAT_EQ(b.x2, 1.5f);
  EXPECT_FLOAT_EQ(b.y2, 2.5f);
  EXPECT_EQ(target.currentX, 2);
  EXPECT_EQ(target.currentY, 3);
}

TEST_F(HelpersTest, PrintToolCircleDrawsThirtySixClippedChords) {
  shell::lib::SetClipBounds(10, -10, 10, -10);
  RecordingTarget inside;
  PrintToolCircle(inside, 1, 1, 2);
  ASSERT_EQ(inside.strokes.size(), 36u);
  EXPECT_NEAR(inside.strokes[0].x1, 2, 1e-6);
  EXPECT_NEAR(inside.strokes[8].x2, 1, 1e-5);  // 90 degrees
  EXPECT_NEAR(inside.strokes[8].y2, 2, 1e-5);
  EXPECT_NEAR(inside.strokes[35].x2, 2, 1e-5);
  EXPECT_EQ(inside.currentX, 1);

  RecordingTarget zero;
  PrintToolCircle(zero, 3, 4, 0);
  ASSERT_EQ(zero.strokes.size(), 36u);
  for (const auto& s : zero.strokes) {
    EXPECT_EQ(s.x1, s.x2);
    EXPECT_EQ(s.y1, s.y2);
  }

  // Centred on the right edge: the chords wholly outside are skipped, the
  // crossing ones are cut at the edge.
  RecordingTarget edge;
  PrintToolCircle(edge, 10, 0, 4);
  EXPECT_GT(edge.strokes.size(), 16u);
  EXPECT_LT(edge.strokes.size(), 22u);
  for (const auto& s : edge.strokes) {
    EXPECT_LE(s.x1, 10.0f);
    EXPECT_LE(s.x2, 10.0f);
  }
}

}  // namespace
}  // namespace qbx::geometry::testing
