// The library is found in the program folder; a missing one is named with the
// folder searched.
#include "shell/core/library_binding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <cstdlib>
#include <filesystem>

namespace qbx::shell {
namespace {

TEST(LibraryBindingTest, LoadsFromTheProgramFolderAndCalls) {
  ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
  float value = 0;
  int16_t pos = -1;
  EXPECT_EQ(lib::Eval("3/4", value, pos), 0);
  EXPECT_FLOAT_EQ(value, 0.75f);
  EXPECT_EQ(pos, 0);
  EXPECT_NO_THROW(lib::Setdgr(6));
  EXPECT_NE(ResolveEntryPoint("Orient"), nullptr);
  try {
    ResolveEntryPoint("orient");
    ADD_FAILURE() << "a lower-case name must not bind";
  } catch (const LibraryError& e) {
    EXPECT_NE(std::string(e.what()).find("orient"), std::string::npos);
  }
}

// Each geometry wrapper through the real library: its arguments arrive in
// order and its results come back.
TEST(LibraryBindingTest, GeometryWrappersCallTheLibrary) {
  ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
  lib::SetClipBounds(10, -10, 10, -10);
  EXPECT_EQ(lib::Outcode(0, 0), 0);
  EXPECT_EQ(lib::Outcode(20, 0), 2);
  EXPECT_EQ(lib::Outcode(-20, 20), 9);

  EXPECT_EQ(lib::Intersect_LL(0, 0, 2, 2, 0, 2, 2, 0), 0);
  auto r = lib::GetResults();
  EXPECT_FLOAT_EQ(r.x1, 1);
  EXPECT_FLOAT_EQ(r.y1, 1);
  EXPECT_EQ(lib::Intersect_LL(0, 0, 1, 0, 0, 1, 1, 1), 4);

  EXPECT_EQ(lib::Intersect_CC(0, 0, 1, 1, 0, 1), 0);
  r = lib::GetResults();
  EXPECT_FLOAT_EQ(r.x1, 0.5f);
  EXPECT_FLOAT_EQ(r.x2, 0.5f);
  EXPECT_NEAR(std::fabs(r.y1), 0.8660254f, 1e-6);
  EXPECT_FLOAT_EQ(r.y1, -r.y2);
  EXPECT_EQ(r.tangent, 0);

  {
    // A line just off the circle touches it within a wide tolerance; the
    // old tolerance is back after the scope.
    const float before = lib::GetChecktan();
    {
      lib::ChecktanScope scope(0.01f);
      EXPECT_FLOAT_EQ(lib::GetChecktan(), 0.01f);
      EXPECT_EQ(lib::Intersect_LC(-5, 1.001f, 5, 1.001f, 0, 0, 1), 0);
      r = lib::GetResults();
      EXPECT_NE(r.tangent, 0);
      EXPECT_NEAR(r.x1, 0, 1e-5);
    }
    EXPECT_EQ(lib::GetChecktan(), before);
    try {
      lib::ChecktanScope scope(0.5f);
      throw std::runtime_error("leaving early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(lib::GetChecktan(), before);
    lib::SetChecktan(0.00005f);
    EXPECT_EQ(lib::Intersect_LC(-5, 1.001f, 5, 1.001f, 0, 0, 1), 3);
    lib::SetChecktan(before);
  }

  EXPECT_FLOAT_EQ(lib::Dist_Pt_Line(0, -1, 0, 0, 1, 0), 1);  // right of the direction
  EXPECT_FLOAT_EQ(lib::Dist_Pt_Line(0, 1, 0, 0, 1, 0), -1);
  EXPECT_FLOAT_EQ(std::fabs(lib::Dist_Two_Lines(0, 0, 1, 0, 0, 2, 1, 2)), 2);
  EXPECT_FLOAT_EQ(lib::Dist_Two_Circles(0, 0, 1, 5, 0, 1), 3);
  float mx = 0, my = 0;
  lib::Mid_Point(0, 0, 2, 4, mx, my);
  EXPECT_FLOAT_EQ(mx, 1);
  EXPECT_FLOAT_EQ(my, 2);

  float cx = -9, cy = -9, radius = -9;
  EXPECT_EQ(lib::Circle3pt(1, 0, 0, 1, -1, 0, cx, cy, radius), 0);
  EXPECT_NEAR(cx, 0, 1e-6);
  EXPECT_NEAR(cy, 0, 1e-6);
  EXPECT_FLOAT_EQ(radius, 1);
  EXPECT_NE(lib::Circle3pt(0, 0, 1, 1, 2, 2, cx, cy, radius), 0);
}

// Runs in a freshly started child process, where nothing is loaded yet.
// The typed intersections give the points of their own call, and nothing at
// all when they find none: never the points an earlier call left behind.
TEST(LibraryBindingTest, TypedIntersectionsReturnTheirOwnPoints) {
  ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
  const auto crossing = lib::IntersectLines(0, 0, 2, 2, 0, 2, 2, 0);
  ASSERT_TRUE(crossing.has_value());
  EXPECT_FLOAT_EQ(crossing->x1, 1);
  EXPECT_FLOAT_EQ(crossing->y1, 1);
  EXPECT_FALSE(lib::IntersectLines(0, 0, 1, 0, 0, 1, 1, 1).has_value());  // parallel

  const auto two = lib::IntersectCircles(0, 0, 1, 1, 0, 1);
  ASSERT_TRUE(two.has_value());
  EXPECT_FALSE(two->Touching());
  EXPECT_FLOAT_EQ(two->x1, 0.5f);
  EXPECT_NEAR(std::fabs(two->y1), 0.8660254f, 1e-6);
  EXPECT_FLOAT_EQ(two->y2, -two->y1);
  EXPECT_FALSE(lib::IntersectCircles(0, 0, 1, 5, 0, 1).has_value());  // apart
  EXPECT_FALSE(lib::IntersectCircles(0, 0, 1, 0, 0, 2).has_value());  // concentric

  const auto touching = lib::IntersectLineCircle(-5, 1, 5, 1, 0, 0, 1);
  ASSERT_TRUE(touching.has_value());
  EXPECT_TRUE(touching->Touching());
  EXPECT_NEAR(touching->x1, 0, 1e-5);
  EXPECT_FLOAT_EQ(touching->y1, 1);
  EXPECT_FALSE(lib::IntersectLineCircle(-5, 3, 5, 3, 0, 0, 1).has_value());  // misses
}

TEST(LibraryBindingTest, MissingLibraryNamesFileAndFolder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto empty = std::filesystem::temp_directory_path() / "qbx-no-library-here";
  std::filesystem::create_directories(empty);
  EXPECT_EXIT(
      {
        ::setenv("QBX_PROGRAM_DIR", empty.c_str(), 1);
        for (int attempt = 0; attempt < 2; ++attempt) {  // stays missing, never crashes
          try {
            lib::Setdgr(6);
            std::exit(2);
          } catch (const LibraryError& e) {
            if (attempt == 1) {
              std::fputs(e.what(), stderr);
              std::exit(0);
            }
          }
        }
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "libQbxlib32\\.so could not be loaded from the folder .*qbx-no-library-here");
}

}  // namespace
}  // namespace qbx::shell
