// The sampled not-a-knot cubic: sampling plan, exact reproduction of lines,
// parabolas and cubics, and refusal of degenerate input.
#include "geomlib/core/spline_sample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace qbx::geomlib {
namespace {

TEST(SplineSampleTest, SamplingPlan) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    double range;
    float tolerance;
    int count;
    double step;
  } rows[] = {
      {1.0, 0.1f, 11, 0.1},            // N = 10
      {1.0, 0.001f, 250, 1.0 / 249},   // N = 1000 passes 249
      {2.828427, 0.01f, 250, 2.828427 / 249},
      {0.05, 0.1f, 6, 0.01},           // range not above the tolerance: step 0.01
      {0.0008, 0.001f, 1, 0},          // N rounds to 0: the one sample at 0
      {0.004, 0.5f, 1, 0},
      {0.006, 0.5f, 2, 0.006},
      {1.0, 0.0f, 250, 1.0 / 249},     // a tolerance that is no step
      {1.0, -0.2f, 250, 1.0 / 249},
      {1.0, nan, 250, 1.0 / 249},
      {1.0, inf, 250, 1.0 / 249},
      {1.0, 1e-30f, 250, 1.0 / 249},   // N far beyond any int
  };
  for (const auto& r : rows) {
    const SamplePlan plan = PlanSamples(r.range, r.tolerance);
    EXPECT_EQ(plan.count, r.count) << r.range << " / " << r.tolerance;
    EXPECT_NEAR(plan.step, r.step, 1e-6) << r.range << " / " << r.tolerance;
  }
}

// Samples of f at the plan's positions over t.
void ExpectSamplesOf(const std::vector<float>& t, double (*f)(double), float tolerance,
                     double within) {
  std::vector<float> v;
  for (const float p : t) v.push_back(static_cast<float>(f(p)));
  const auto got = SplineSample(v, t, tolerance);
  ASSERT_TRUE(got.has_value());
  const SamplePlan plan = PlanSamples(t.back() - t.front(), tolerance);
  ASSERT_EQ(got->size(), static_cast<std::size_t>(plan.count));
  for (int k = 0; k < plan.count; ++k) {
    const double at = k == plan.count - 1 ? t.back() : t.front() + k * plan.step;
    EXPECT_NEAR((*got)[k], f(at), within) << "sample " << k << " at " << at;
  }
  EXPECT_EQ(got->front(), v.front());
  EXPECT_NEAR(got->back(), v.back(), 1e-6);
}

TEST(SplineSampleTest, TwoKnotsGiveTheLineThreeTheParabola) {
  ExpectSamplesOf({0, 2.5f}, [](double t) { return 1.5 - 0.8 * t; }, 0.1f, 1e-6);
  // Uneven knots: the one parabola through three points.
  ExpectSamplesOf({0, 0.4f, 3}, [](double t) { return 2 - t + 0.75 * t * t; }, 0.01f, 1e-5);
}

TEST(SplineSampleTest, ACubicIsReproducedExactly) {
  // The not-a-knot spline of any cubic is that cubic, whatever the knots.
  auto cubic = [](double t) { return 0.5 - 2 * t + 0.3 * t * t - 0.07 * t * t * t; };
  ExpectSamplesOf({0, 0.3f, 1.7f, 2, 3.6f, 5}, cubic, 0.01f, 1e-4);
  ExpectSamplesOf({0, 1, 2, 3}, cubic, 0.05f, 1e-4);
}

TEST(SplineSampleTest, FiveKnotsOverOneAtTheDefaultTolerance) {
  const std::vector<float> t = {0, 0.2f, 0.45f, 0.8f, 1};
  const std::vector<float> v = {0, 1, -1, 0.5f, 2};
  const auto got = SplineSample(v, t, 0.001f);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->size(), 250u);  // N = 1000: 250 samples, step 1/249
  EXPECT_EQ(got->front(), 0.0f);
  EXPECT_NEAR(got->back(), 2.0f, 1e-6);
}

TEST(SplineSampleTest, ARangeTooShortForOneStepGivesTheFirstValue) {
  // 0.0008 is not above the tolerance 0.001: step 0.01, N = round(0.08) = 0.
  const auto got = SplineSample(std::vector<float>{3, 4, 3.5f},
                                std::vector<float>{0, 0.0005f, 0.0008f}, 0.001f);
  ASSERT_TRUE(got.has_value());
  ASSERT_EQ(got->size(), 1u);
  EXPECT_EQ(got->front(), 3.0f);
}

TEST(SplineSampleTest, DegenerateInputIsRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    std::vector<float> t, v;
  } rows[] = {
      {"one knot", {0}, {1}},
      {"no knots", {}, {}},
      {"repeated parameter", {0, 1, 1, 2}, {0, 1, 2, 3}},
      {"falling parameter", {0, 2, 1, 3}, {0, 1, 2, 3}},
      {"repeated first parameter", {0, 0, 1}, {0, 1, 2}},
      {"value not finite", {0, 1, 2}, {0, nan, 2}},
      {"parameter not finite", {0, 1, inf}, {0, 1, 2}},
      {"sizes differ", {0, 1, 2}, {0, 1}},
      {"overflow", {0, 1e-30f, 1}, {0, 3e38f, -3e38f}},
  };
  for (const auto& r : rows) EXPECT_FALSE(SplineSample(r.v, r.t, 0.01f).has_value()) << r.what;
  std::vector<float> t, v;
  for (int i = 0; i < 51; ++i) {
    t.push_back(static_cast<float>(i));
    v.push_back(0);
  }
  EXPECT_FALSE(SplineSample(v, t, 0.1f).has_value()) << "51 knots";
  t.pop_back();
  v.pop_back();
  EXPECT_TRUE(SplineSample(v, t, 0.1f).has_value()) << "50 knots";
}

}  // namespace
}  // namespace qbx::geomlib
