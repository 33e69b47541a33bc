// The fit of a world window onto a device, shared by the viewer, the
// geometry window and the printed page.
#include "platform/draw/core/view_fit.h"

#include <gtest/gtest.h>

#include <limits>

namespace qbx::draw {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(FitViewTest, EqualScaleWithTheLowerLeftCornerFixedAndTheSurplusRightOrAbove) {
  struct Case {
    ViewWindow window;
    double aspect;
    int w, h;
    double left, top, width, height;
  } cases[] = {
      {{-5, 5, -5, 5}, 2.0, 400, 200, -5, 5, 20, 10},     // wider device: more X to the right
      {{-5, 5, -5, 5}, 0.5, 200, 400, -5, 15, 10, 20},    // taller device: more Y above
      {{0, 20, 0, 10}, 1.0, 100, 100, 0, 20, 20, 20},     // 2:1 window in a square
      {{1, 2, 1, 5}, 2.0, 400, 200, 1, 5, 8, 4},          // the height decides the width
      // The aspect comes from the caller (a page's shape in twips), not
      // from the device's pixels.
      {{0, 10, 0, 10}, 1.5, 300, 300, 0, 10, 15, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.xMin << ".." << c.window.xMax << " x "
                                    << c.window.yMin << ".." << c.window.yMax);
    const std::optional<Viewport> vp = FitView(c.window, c.aspect, c.w, c.h);
    ASSERT_TRUE(vp.has_value());
    EXPECT_DOUBLE_EQ(vp->left, c.left);
    EXPECT_NEAR(vp->top, c.top, 1e-12);
    EXPECT_NEAR(vp->width, c.width, 1e-12);
    EXPECT_NEAR(vp->height, c.height, 1e-12);
    EXPECT_EQ(vp->deviceWidth, c.w);
    EXPECT_EQ(vp->deviceHeight, c.h);
    // The lower-left corner lands on the device's lower-left corner.
    EXPECT_NEAR(vp->DeviceX(c.window.xMin), 0, 1e-9);
    EXPECT_NEAR(vp->DeviceY(c.window.yMin), c.h, 1e-9);
    EXPECT_FLOAT_EQ(vp->clipLeft, static_cast<float>(c.left));
    EXPECT_FLOAT_EQ(vp->clipRight, static_cast<float>(c.left + c.width));
    EXPECT_FLOAT_EQ(vp->clipTop, static_cast<float>(c.top));
    EXPECT_FLOAT_EQ(vp->clipBottom, c.window.yMin);
    EXPECT_DOUBLE_EQ(vp->WorldX(vp->DeviceX(1.25)), 1.25);
    EXPECT_DOUBLE_EQ(vp->WorldY(vp->DeviceY(2.5)), 2.5);
  }
}

TEST(FitViewTest, AWindowThatCannotBeShownHasNoViewport) {
  struct Case {
    const char* what;
    ViewWindow window;
    double aspect;
    int w, h;
  } cases[] = {
      {"a single point", {1, 1, 2, 2}, 1.0, 100, 100},
      {"no width, the height taken", {1, 1, 2, 2}, 2.0, 200, 100},
      {"both edges reversed", {900, -900, 900, -900}, 1.0, 100, 100},
      // Out of order X would otherwise be hidden by a tall enough window.
      {"X reversed, Y spans", {5, -5, 0, 100}, 1.0, 100, 100},
      {"Y reversed, X spans", {0, 100, 5, -5}, 1.0, 100, 100},
      {"infinite edge", {0, kInf, 0, 1}, 1.0, 100, 100},
      {"infinite low edge", {-kInf, 1, 0, 1}, 1.0, 100, 100},
      {"NaN edge", {kNaN, 1, 0, 1}, 1.0, 100, 100},
      {"NaN Y edge", {0, 1, 0, kNaN}, 1.0, 100, 100},
      {"a width single precision cannot hold there", {1e9f, 1e9f, 5, 5}, 1.0, 100, 100},
      {"a width that overflows single precision", {-3e38f, 3e38f, 0, 1}, 1.0, 100, 100},
      {"no device width", {0, 1, 0, 1}, 1.0, 0, 100},
      {"no device height", {0, 1, 0, 1}, 1.0, 100, 0},
      {"no aspect", {0, 1, 0, 1}, 0.0, 100, 100},
      {"aspect not a number", {0, 1, 0, 1}, std::numeric_limits<double>::quiet_NaN(), 100, 100},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(FitView(c.window, c.aspect, c.w, c.h).has_value()) << c.what;
  }
}

TEST(FitViewTest, APixelMustBeWiderThanTheFloatStepAtTheWindow) {
  struct Case {
    const char* what;
    ViewWindow window;
    int w, h;
    bool expected;
  } cases[] = {
      {"a plain window", {-5, 5, -5, 5}, 200, 200, true},
      {"a far window of 6 cm", {1e6f, 1e6f + 0.0625f, 0, 0.0625f}, 200, 200, false},
      {"the same window on one pixel", {1e6f, 1e6f + 0.5f, 0, 0.5f}, 1, 1, true},
      // The longer side of the device counts, not only its width.
      {"a tall device", {1000, 1000.0625f, 0, 0.0625f}, 10, 1000, false},
      {"the same on a short device", {1000, 1000.0625f, 0, 0.0625f}, 10, 10, true},
  };
  for (const Case& c : cases) {
    const std::optional<Viewport> vp =
        FitView(c.window, static_cast<double>(c.w) / c.h, c.w, c.h);
    ASSERT_TRUE(vp.has_value()) << c.what;
    EXPECT_EQ(PixelAboveFloatStep(c.window, *vp), c.expected) << c.what;
  }
}

TEST(FitViewTest, MovedEdgesCarryTheClipRectangleAlong) {
  std::optional<Viewport> vp = FitView({0, 10, 0, 10}, 1.0, 100, 100);
  ASSERT_TRUE(vp.has_value());
  vp->left += 2.5;
  vp->top -= 1.0;
  vp->UpdateClip();
  EXPECT_EQ(vp->clipLeft, 2.5f);
  EXPECT_EQ(vp->clipRight, 12.5f);
  EXPECT_EQ(vp->clipTop, 9.0f);
  EXPECT_EQ(vp->clipBottom, -1.0f);
  EXPECT_DOUBLE_EQ(vp->DeviceX(2.5), 0);
}

}  // namespace
}  // namespace qbx::draw
