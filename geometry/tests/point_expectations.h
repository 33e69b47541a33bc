#pragma once
// Comparing a calculated point that may be missing with the expected one.
#include <gtest/gtest.h>

#include <optional>

#include "geometry/core/tangents.h"

namespace qbx::geometry::testing {

// Both there or both missing; when there, equal within tolerance.
inline void ExpectSamePoint(const std::optional<WorldPoint>& got,
                            const std::optional<WorldPoint>& want, float tolerance) {
  ASSERT_EQ(got.has_value(), want.has_value());
  if (!got) return;
  EXPECT_NEAR(got->x, want->x, tolerance);
  EXPECT_NEAR(got->y, want->y, tolerance);
}

}  // namespace qbx::geometry::testing
