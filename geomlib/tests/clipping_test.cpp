/*
 * Checks line clipping against a rectangular window that lives in the shared library state.
 * SetClipBounds stores the window, Outcode tells on which sides of it a point lies, and Clipper
 * shortens a segment in place and returns 0 for untouched, 1 for clipped or 2 for invisible. As
 * the window outlasts a test, the fixture resets the state and sets the bounds anew before each
 * one. Fixed cases come first, then bad numbers, then a pseudo-random sweep.
 */
#include "geomlib/core/clipping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "geomlib/core/library_state.h"

namespace qbx::geomlib {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The window from -1 to 1 in both directions.
class ClippingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLibraryState();
    // The order is top, bottom, right, left.
    SetClipBounds(1, -1, 1, -1);
  }
};

TEST_F(ClippingTest, BoundsStartAtZeroAndAreStoredInArgumentOrder) {
  // Drops the window that SetUp has just set, so that the starting zeros can be seen.
  ResetLibraryState();
  EXPECT_EQ(State().clip.top, 0.0f);
  EXPECT_EQ(State().clip.left, 0.0f);
  SetClipBounds(4, 3, 2, 1);
  EXPECT_EQ(State().clip.top, 4.0f);
  EXPECT_EQ(State().clip.bottom, 3.0f);
  EXPECT_EQ(State().clip.right, 2.0f);
  EXPECT_EQ(State().clip.left, 1.0f);
}

// The bits are 8 above, 4 below, 2 right and 1 left, and a corner adds two of them: (2, 2) gives 8
// + 2 = 10. 1.0000001f is the next float after 1, so the border has no slack. NaN must count as
// outside: to the right for x, above for y.
TEST_F(ClippingTest, Outcode) {
  struct Case {
    float x, y;
    int16_t code;
  };
  const Case cases[] = {
      {0, 0, 0},   {0, 1, 0},     {1, -1, 0},   {-1, 1, 0},  // borders are inside
      {0, 2, 8},   {0, -2, 4},    {2, 0, 2},    {-2, 0, 1},
      {2, 2, 10},  {-2, 2, 9},    {2, -2, 6},   {-2, -2, 5},
      {0, 1.0000001f, 8},        {-kInf, 0, 1}, {0, kInf, 8},
      {kNaN, 0, 2}, {0, kNaN, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Outcode(c.x, c.y), c.code) << c.x << "," << c.y;
  }
}

// Callers cannot rely on the order of the ends after status 1: (-5, 0) to (5, 0) returns as (1, 0)
// to (-1, 0). With status 2 the arguments keep their old values, even in the last case, where the
// first end moves to (2, 1) before the segment proves invisible.
TEST_F(ClippingTest, Clipper) {
  struct Case {
    const char* name;
    float in[4];
    int16_t status;
    float out[4];  // expected values after the call, in order x1, y1, x2, y2
  };
  const Case cases[] = {
      {"inside", {-0.5f, 0.2f, 0.7f, -0.9f}, 0, {-0.5f, 0.2f, 0.7f, -0.9f}},
      {"on the borders", {-1, -1, 1, 1}, 0, {-1, -1, 1, 1}},
      {"through", {-5, 0, 5, 0}, 1, {1, 0, -1, 0}},
      {"inside to outside comes back exchanged", {0, 0, 5, 0}, 1, {1, 0, 0, 0}},
      {"outside to inside", {0, 5, 0, 0}, 1, {0, 1, 0, 0}},
      {"vertical through", {0.5f, -3, 0.5f, 3}, 1, {0.5f, 1, 0.5f, -1}},
      {"diagonal through corners", {-2, -2, 2, 2}, 1, {1, 1, -1, -1}},
      {"wholly above", {-3, 2, 3, 5}, 2, {-3, 2, 3, 5}},
      {"wholly left", {-3, -5, -2, 5}, 2, {-3, -5, -2, 5}},
      // Outside the corner: one move shows the segment beyond the right edge too.
      {"past the corner", {0, 3, 3, 0}, 2, {0, 3, 3, 0}},
  };
  for (const auto& c : cases) {
    float x1 = c.in[0], y1 = c.in[1], x2 = c.in[2], y2 = c.in[3];
    EXPECT_EQ(Clipper(x1, y1, x2, y2), c.status) << c.name;
    EXPECT_NEAR(x1, c.out[0], 1e-6f) << c.name;
    EXPECT_NEAR(y1, c.out[1], 1e-6f) << c.name;
    EXPECT_NEAR(x2, c.out[2], 1e-6f) << c.name;
    EXPECT_NEAR(y2, c.out[3], 1e-6f) << c.name;
  }
}

// The outcodes alone would not reject all of these: (-inf, 5) has code 9 and (inf, -5) has code 6,
// which share no bit. A window with a NaN bound hides even a segment near the origin.
TEST_F(ClippingTest, BadNumbersAreInvisible) {
  const float cases[][4] = {
      {kNaN, 0, 0, 0},  {0, 0, 0, kNaN},  {kNaN, kNaN, kNaN, kNaN},
      {-kInf, 0, 0, 0}, {0, -kInf, 0, kInf}, {-kInf, 5, kInf, -5},
  };
  for (const auto& c : cases) {
    float x1 = c[0], y1 = c[1], x2 = c[2], y2 = c[3];
    EXPECT_EQ(Clipper(x1, y1, x2, y2), 2) << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
  }
  SetClipBounds(kNaN, -1, 1, -1);
  float x1 = 0, y1 = 0, x2 = 0.5f, y2 = 0.5f;
  EXPECT_EQ(Clipper(x1, y1, x2, y2), 2);
}

// A sweep of segments around and through a window with awkward bounds: every
// call ends, and a clipped segment lies inside the window and on the original line.
TEST_F(ClippingTest, ClippedSegmentsLieInTheWindow) {
  SetClipBounds(0.3f, -0.7f, 1.1f, -0.9f);
  const auto& clip = State().clip;
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, and scaling them gives values from -4 up to but not
    // including 4. The fixed seed makes each run test the same segments.
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 8.0f - 4.0f;
  };
  for (int i = 0; i < 2000; ++i) {
    const float ax = next(), ay = next(), bx = next(), by = next();
    float x1 = ax, y1 = ay, x2 = bx, y2 = by;
    const int16_t status = Clipper(x1, y1, x2, y2);
    ASSERT_TRUE(status >= 0 && status <= 2);
    // Just the clipped segments have new ends to check; for the others the status range is the
    // whole test.
    if (status != 1) continue;
    for (const float x : {x1, x2}) {
      EXPECT_GE(x, clip.left - 1e-5f);
      EXPECT_LE(x, clip.right + 1e-5f);
    }
    for (const float y : {y1, y2}) {
      EXPECT_GE(y, clip.bottom - 1e-5f);
      EXPECT_LE(y, clip.top + 1e-5f);
    }
    // Both ends stay on the line through the original ends.
    const double cross1 = (double(bx) - ax) * (double(y1) - ay) - (double(by) - ay) * (double(x1) - ax);
    const double cross2 = (double(bx) - ax) * (double(y2) - ay) - (double(by) - ay) * (double(x2) - ax);
    // The cross product is the end's distance from the original line times that segment's length,
    // so it is near zero on the line whichever way round the ends come back.
    EXPECT_NEAR(cross1, 0.0, 1e-4);
    EXPECT_NEAR(cross2, 0.0, 1e-4);
  }
}

}  // namespace
}  // namespace qbx::geomlib
