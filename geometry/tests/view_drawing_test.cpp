// The fit of the world window, panning, the drawing producers (recorded
// strokes), the picture's event state machine and the entity pick.
#include <cmath>
#include <limits>

#include "geometry/core/drawing.h"
#include "geometry/core/pick.h"
#include "geometry/core/picture_events.h"
#include "geometry/core/view.h"
#include "geometry/core/waits.h"
#include "geometry/tests/test_support.h"

namespace qbx::geometry {
namespace {

using testing::GeometryTest;
constexpr double kPi = 3.14159265358979;

class ViewTest : public GeometryTest {
 protected:
  PictureScale scale_;
  // Fits ViewWindow into a picture of w x h pixels.
  bool Fit(float xmin, float xmax, float ymin, float ymax, int w, int h) {
    window_.View().ViewWindow = WorldWindow{xmax, xmin, ymax, ymin, 0, 0};
    return FitView(window_.View(), scale_, w, h);
  }
};

TEST_F(ViewTest, FitKeepsEqualScaleWithTheSurplusRightOrAbove) {
  struct Case {
    float xmin, xmax, ymin, ymax;
    int w, h;
    double left, top, width, height;
  } cases[] = {
      {-5, 5, -5, 5, 400, 200, -5, 5, 20, 10},      // wider picture: more X to the right
      {-5, 5, -5, 5, 200, 400, -5, 15, 10, 20},     // taller picture: more Y above
      {0, 20, 0, 10, 100, 100, 0, 20, 20, 20},      // 2:1 window in a square: extra room on top
      {1, 3, 1, 4, 300, 300, 1, 4, 3, 3},           // the zoom box of (3,1)..(1,4)
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Fit(c.xmin, c.xmax, c.ymin, c.ymax, c.w, c.h));
    EXPECT_DOUBLE_EQ(scale_.left, c.left);
    EXPECT_NEAR(scale_.top, c.top, 1e-9);
    EXPECT_NEAR(scale_.width, c.width, 1e-9);
    EXPECT_NEAR(scale_.height, c.height, 1e-9);
    // Equal scale in both axes.
    EXPECT_NEAR(scale_.width / c.w, scale_.height / c.h, 1e-12);
    const VisibleRect& v = window_.View().VisibleWindow;
    EXPECT_FLOAT_EQ(v.Left, static_cast<float>(c.left));
    EXPECT_FLOAT_EQ(v.Bottom, c.ymin);
    EXPECT_FLOAT_EQ(window_.View().ScrollOriginX, v.Left);
    EXPECT_FLOAT_EQ(window_.View().ScrollOriginY, v.Top);
  }
}

TEST_F(ViewTest, AWindowThatCannotBeShownKeepsTheView) {
  ASSERT_TRUE(Fit(-5, 5, -5, 5, 200, 200));
  const PictureScale before = scale_;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case { float xmin, xmax, ymin, ymax; } cases[] = {
      {2, 2, 3, 3},              // a single point
      {0, inf, 0, 1}, {nan, 1, 0, 1},
      {5, -5, 5, -5},            // not ordered
      {1e6f, 1e6f + 0.06f, 0, 0.06f},  // a pixel below the float step there
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Fit(c.xmin, c.xmax, c.ymin, c.ymax, 200, 200));
    EXPECT_DOUBLE_EQ(scale_.left, before.left);
    EXPECT_DOUBLE_EQ(scale_.width, before.width);
  }
}

TEST_F(ViewTest, ScrollingPansFromTheOriginAndReturnsExactly) {
  ASSERT_TRUE(Fit(-5, 5, -5, 5, 200, 200));
  PanHorizontal(window_.View(), scale_, 10);
  EXPECT_NEAR(scale_.left, -4.0, 1e-9);
  EXPECT_FLOAT_EQ(window_.View().VisibleWindow.Left, -4.0f);
  PanVertical(window_.View(), scale_, 10);  // positive: lower Y
  EXPECT_NEAR(scale_.top, 4.0, 1e-9);
  PanHorizontal(window_.View(), scale_, 0);
  PanVertical(window_.View(), scale_, 0);
  EXPECT_EQ(scale_.left, -5.0);
  EXPECT_EQ(scale_.top, 5.0);
  // The window asked for is never changed by panning.
  EXPECT_EQ(window_.View().ViewWindow.XMin, -5.0f);
  // While the bars are reset nothing moves.
  window_.View().ScrollUpdating = true;
  PanHorizontal(window_.View(), scale_, 50);
  EXPECT_EQ(scale_.left, -5.0);
}

class DrawTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_TRUE(Fit(-5, 5, -5, 5, 600, 600));
  }
  RecordingTarget target_{10.0f};
};

TEST_F(DrawTest, PointsInsideOrOnTheBorderDrawTheirMark) {
  struct Case { float x, y; size_t strokes; } cases[] = {
      {0, 0, 2}, {5, 5, 2}, {-5, 0, 2}, {5.01f, 0, 0}, {0, -6, 0}};
  for (const Case& c : cases) {
    target_.strokes.clear();
    DrawEntity(MakeEntity(entity_kind::kPoint, c.x, c.y), target_);
    EXPECT_EQ(target_.strokes.size(), c.strokes) << c.x << "," << c.y;
  }
}

TEST_F(DrawTest, ALineAcrossTheWindowDrawsItsVisiblePiece) {
  DrawEntity(MakeEntity(entity_kind::kLine, -100, 1, 0, 100, 1), target_);
  ASSERT_EQ(target_.strokes.size(), 1u);
  const auto& s = target_.strokes[0];
  EXPECT_FLOAT_EQ(std::min(s.x1, s.x2), -5);
  EXPECT_FLOAT_EQ(std::max(s.x1, s.x2), 5);
  EXPECT_EQ(target_.strokes[0].color, 11);
}

// The chords of an arc: how many, and where the last one ends.
TEST_F(DrawTest, ArcChordsComeFromTheSweepCappedAtOneTurn) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float a1, a2;
    size_t chords;
    double endAngle;
  } cases[] = {
      {0, static_cast<float>(2 * kPi), 361, 0},                         // full circle
      {static_cast<float>(350 * kPi / 180), static_cast<float>(10 * kPi / 180), 21, 10 * kPi / 180},
      {1, 1, 361, 1},                                                   // ends coincide: circle
      {0, static_cast<float>(3e7 * kPi / 180), 361, 0},                 // 3e7 degrees: one turn
      {0, static_cast<float>(kPi / 2), 91, kPi / 2},
  };
  for (const Case& c : cases) {
    target_.strokes.clear();
    DrawEntity(MakeEntity(entity_kind::kArc, 0, 0, 2, 0, 0, c.a1, c.a2), target_);
    EXPECT_NEAR(static_cast<double>(target_.strokes.size()), c.chords, 1) << c.a1 << " " << c.a2;
    if (c.chords > 0 && !target_.strokes.empty() && c.a2 < 1e5) {
      EXPECT_NEAR(target_.strokes.back().x2, 2 * std::cos(c.endAngle), 1e-4);
      EXPECT_NEAR(target_.strokes.back().y2, 2 * std::sin(c.endAngle), 1e-4);
    }
  }
  // Values that are not finite draw nothing and never hang.
  target_.strokes.clear();
  DrawEntity(MakeEntity(entity_kind::kArc, 0, 0, 2, 0, 0, 0, inf), target_);
  DrawEntity(MakeEntity(entity_kind::kLine, 0, 0, 0, inf, 1), target_);
  EXPECT_TRUE(target_.strokes.empty());
}

TEST_F(DrawTest, RapidsAreDashedWithTheirToolCircleAndThePenIsLeftSolid) {
  DrawMotion(MakeMotion(motion_kind::kRapid, 1, 1, 0, 0, 0), target_, true, 0.5f);
  ASSERT_EQ(target_.strokes.size(), 37u);  // the move and 36 chords
  for (const auto& s : target_.strokes) EXPECT_EQ(s.style, LineStyle::Dashed);
  EXPECT_EQ(target_.Style(), LineStyle::Solid);
  target_.strokes.clear();
  DrawMotion(MakeMotion(motion_kind::kLinear, 1, 1, 0, 0, 0), target_, true, 0.00004f);
  ASSERT_EQ(target_.strokes.size(), 1u);  // a tool that counts as zero draws no circle
  EXPECT_EQ(target_.strokes[0].style, LineStyle::Solid);
}

TEST_F(DrawTest, MotionArcsWithEqualAnglesAreFullCirclesInBothDirections) {
  for (int16_t kind : {motion_kind::kClockwise, motion_kind::kCounterClockwise}) {
    target_.strokes.clear();
    DrawMotion(MakeMotion(kind, 0, 0, 2, 1, 1), target_, false, 0);
    EXPECT_NEAR(static_cast<double>(target_.strokes.size()), 361, 1);
  }
  // A clockwise quarter from 90 to 0 degrees goes through 45, not 270.
  target_.strokes.clear();
  DrawMotion(MakeMotion(motion_kind::kClockwise, 0, 0, 2, static_cast<float>(kPi / 2), 0), target_,
             false, 0);
  ASSERT_NEAR(static_cast<double>(target_.strokes.size()), 91, 1);
  const auto& mid = target_.strokes[45];
  EXPECT_GT(mid.x1, 1.0f);
  EXPECT_GT(mid.y1, 1.0f);
}

TEST_F(DrawTest, TextsGiveTheirMarkAndAreSkippedWhenTheyCannotBeShown) {
  struct Case { float r; size_t texts; } cases[] = {{1, 1}, {0, 0}, {-1, 0}, {1e9f, 0}};
  for (const Case& c : cases) {
    target_.strokes.clear();
    target_.texts.clear();
    Entity t = MakeEntity(entity_kind::kText, 1, 1, c.r);
    t.Text = "HELLO";
    DrawEntity(t, target_);
    EXPECT_EQ(target_.strokes.size(), 2u);  // the + mark
    EXPECT_EQ(target_.texts.size(), c.texts) << c.r;
  }
}

TEST_F(DrawTest, DrawAllVisitsEntitiesThenMotions) {
  D().Entities[3] = MakeEntity(entity_kind::kLine, 0, 0, 0, 1, 1, 0, 0, 4);
  D().Entities[250] = MakeEntity(entity_kind::kLine, 0, 1, 0, 1, 0, 0, 0, 5);
  int polls = 0;
  DrawAll(D(), target_, [&] { ++polls; });
  ASSERT_GE(target_.strokes.size(), 3u);
  EXPECT_EQ(target_.strokes[0].color, 4);
  EXPECT_EQ(target_.strokes[1].color, 5);
  EXPECT_EQ(polls, 200);  // every 100 slots of each table
}

// --- events -----------------------------------------------------------------

TEST_F(ViewTest, ZoomDragSetsTheWindowExactlyAndAClickWithoutMoveKeepsIt) {
  ASSERT_TRUE(Fit(-5, 5, -5, 5, 200, 200));
  WindowView& s = window_.View();
  s.ZoomMode = true;
  MousePress(s, MouseButton::Left, 3, 1);
  EXPECT_TRUE(MouseMove(s, 1, 4));
  EventOutcome out = MouseRelease(s, MouseButton::Left, 1, 4);
  EXPECT_TRUE(out.zoomed);
  EXPECT_EQ(s.ViewWindow.XMin, 1);
  EXPECT_EQ(s.ViewWindow.XMax, 3);
  EXPECT_EQ(s.ViewWindow.YMin, 1);
  EXPECT_EQ(s.ViewWindow.YMax, 4);
  EXPECT_FALSE(s.ZoomMode);

  // Press and release with no move: no 1 x 1 zoom.
  const WorldWindow before = s.ViewWindow;
  s.ZoomMode = true;
  MousePress(s, MouseButton::Left, 2, 2);
  out = MouseRelease(s, MouseButton::Left, 2, 2);
  EXPECT_FALSE(out.zoomed);
  EXPECT_EQ(s.ViewWindow.XMin, before.XMin);
  EXPECT_FALSE(s.ZoomMode);
}

TEST_F(ViewTest, AZoomDuringAWaitNeitherPicksNorCancels) {
  ASSERT_TRUE(Fit(-5, 5, -5, 5, 200, 200));
  WindowView& s = window_.View();
  s.PickPending = true;
  s.ZoomMode = true;
  MousePress(s, MouseButton::Left, 0, 0);
  MouseMove(s, 2, 2);
  const EventOutcome out = MouseRelease(s, MouseButton::Left, 2, 2);
  EXPECT_TRUE(out.zoomed);
  EXPECT_FALSE(out.waitEnded);
  EXPECT_TRUE(s.PickPending);
  // Esc does not leave zoom mode.
  s.ZoomMode = true;
  KeyPress(s, 27);
  EXPECT_TRUE(s.ZoomMode);
}

TEST_F(ViewTest, ReleasesEndWaitsAndTheRightButtonOpensNoMenuDuringOne) {
  ASSERT_TRUE(Fit(-5, 5, -5, 5, 200, 200));
  WindowView& s = window_.View();
  EXPECT_TRUE(MousePress(s, MouseButton::Right, 0, 0).showViewMenu);
  s.PickPending = true;
  EXPECT_FALSE(MousePress(s, MouseButton::Right, 0, 0).showViewMenu);
  const EventOutcome right = MouseRelease(s, MouseButton::Right, 1.5f, 2);
  EXPECT_TRUE(right.waitEnded);
  ASSERT_TRUE(right.click.has_value());
  EXPECT_EQ(right.click->button, MouseButton::Right);
  EXPECT_EQ(right.click->x, 1.5f);
  EXPECT_EQ(right.click->y, 2.0f);
  // Outside the visible window a release ends only the tracking.
  s.PickPending = true;
  s.ButtonHeld = true;
  EXPECT_FALSE(MouseRelease(s, MouseButton::Left, 50, 0).waitEnded);
  EXPECT_FALSE(s.ButtonHeld);
  EXPECT_TRUE(s.PickPending);
  // Esc ends the wait and the rubber line.
  s.RubberLine = true;
  const EventOutcome esc = KeyPress(s, 27);
  EXPECT_TRUE(esc.waitEnded);
  EXPECT_FALSE(esc.click.has_value());
  EXPECT_TRUE(esc.restorePen);
  EXPECT_FALSE(s.RubberLine);
}

TEST_F(ViewTest, ReadoutFormats) {
  D().State.ToolZ = 2;
  EXPECT_EQ(Readout(D().State, 12.5f, -6.75f, false, true), "X12.5,Y-6.75\r\nZ2.0");
  EXPECT_EQ(Readout(D().State, -1.25f, 0.5f, true, false), "X0.5,Z-1.25");
}

// --- waits and picking -------------------------------------------------------

TEST_F(GeometryTest, IndicatePointShowsItsPromptAndGivesTheClick) {
  window_.SetPrompt("before");
  window_.QueueInput({ScriptedWindow::Input::Click, 1.5f, 2, 0});
  const std::optional<Click> click = IndicatePoint(window_, "Circle Center, ");
  ASSERT_TRUE(click.has_value());
  EXPECT_EQ(click->x, 1.5f);
  EXPECT_EQ(click->y, 2.0f);
  const auto waits = window_.CallsOf(ScriptedWindow::Kind::Wait);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].text, "Circle Center, Indicate the Approximate Position");
  EXPECT_EQ(window_.PromptText(), "before");
  // A middle click or Esc: nothing.
  window_.QueueInput({ScriptedWindow::Input::Click, 0, 0, 2});
  EXPECT_FALSE(IndicatePoint(window_, ""));
  window_.QueueInput({ScriptedWindow::Input::Esc});
  EXPECT_FALSE(IndicatePoint(window_, ""));
}

class PickTest : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();  // inch: aperture 0.1
    D().Entities[1] = MakeEntity(entity_kind::kPoint, 0, 0);
    D().Entities[2] = MakeEntity(entity_kind::kLine, 2, 0, 0, 4, 0);
    D().Entities[3] = MakeEntity(entity_kind::kArc, 10, 0, 1, 0, 0, 0, static_cast<float>(kPi / 2));
    D().Entities[4] = MakeEntity(entity_kind::kArc, 20, 0, 3, 0, 0, 0, static_cast<float>(2 * kPi));
    Entity t = MakeEntity(entity_kind::kText, 0.05f, 0);
    D().Entities[5] = t;
    D().Entities[6] = MakeEntity(entity_kind::kPoint, 30, 0);
    D().Entities[7] = MakeEntity(entity_kind::kPoint, 30, 0);  // same place, higher slot
    // Rotated two turns past, stored negative: a quarter from 0 to 90 degrees.
    D().Entities[8] = MakeEntity(entity_kind::kArc, 40, 0, 1, 0, 0,
                                 static_cast<float>(-4 * kPi), static_cast<float>(-3.5 * kPi));
    D().Entities[9] = MakeEntity(7, 50, 0);  // an unknown kind
    // A full circle of radius 400 stored 0 to the float nearest 2 pi.
    D().Entities[10] = MakeEntity(entity_kind::kArc, 0, 1000, 400, 0, 0, 0, static_cast<float>(2 * kPi));
  }
  int Pick(float x, float y, int filter = 0) {
    return NearestEntity(D(), x, y, filter, D().State.PickAperture);
  }
};

TEST_F(PickTest, NearestWithinTheApertureByKind) {
  struct Case { float x, y; int filter; int slot; } cases[] = {
      {0.09f, 0, 1, 1},          // point within the aperture
      {0.2f, 0, 1, 0},           // point just beyond
      {3, 0.05f, 0, 2},          // line
      {4.05f, 0.01f, 0, 2},      // past the end, within the aperture
      {4.5f, 0, 0, 0},           // on the extension beyond it
      {10, 1.02f, 0, 3},         // arc inside its sweep
      {10, -1.02f, 0, 0},        // near its circle outside the sweep
      {20, -3.02f, 0, 4},        // full circle: any direction
      {20, 0, 0, 0},             // inside a large circle, far from it
      {0.04f, 0, 4, 5},          // "t": the text though the point is nearer
      {30, 0, 0, 6},             // ties: lowest slot
      {40.71f, 0.71f, 0, 8},     // arc with angles beyond two turns
      {50, 0, 0, 0},             // unknown kinds are skipped
      {0, 1400.05f, 0, 10},      // a large full circle: any direction
      {-400.05f, 1000, 0, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pick(c.x, c.y, c.filter), c.slot) << c.x << "," << c.y << " filter " << c.filter;
  }
}

TEST_F(PickTest, PickEntityTakesTheFilterKeyForThisPickOnly) {
  window_.QueueInput({ScriptedWindow::Input::Key, 0, 0, 0, 'c'});
  window_.QueueInput({ScriptedWindow::Input::Click, 0.05f, 0, 0});
  int slot = -5;
  EXPECT_FALSE(PickEntity(D(), window_, slot));  // only arcs and circles
  EXPECT_EQ(slot, -5);
  window_.QueueInput({ScriptedWindow::Input::Click, 0.01f, 0, 0});
  EXPECT_TRUE(PickEntity(D(), window_, slot));
  EXPECT_EQ(slot, 1);
}

}  // namespace
}  // namespace qbx::geometry
