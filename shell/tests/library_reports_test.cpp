// The report wrappers give the status and the text the calculators show.
#include "shell/core/library_binding.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qbx::shell {
namespace {

TEST(LibraryReportsTest, EachWrapperReturnsStatusAndText) {
  ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
  lib::Setdgr(5);

  // 3, 4, 5 is a right triangle (9 + 16 = 25), hence the 90 degrees expected for angle c.
  const auto triangle = lib::Triangle(3, 4, 5, 0, 0, 0);
  EXPECT_EQ(triangle.status, 0);
  // rfind with position 0 matches only at the very start, so this checks the heading as a prefix.
  EXPECT_EQ(triangle.text.rfind(" Triangle results :\r\n", 0), 0u);
  EXPECT_NE(triangle.text.find(" Angle c =  90.00000 Deg =   90 Min =    0 Sec =    0\r\n"),
            std::string::npos);

  const auto thread = lib::ThreadCalc(1, 2, true, true, 0.125f, 75, 0.0722f, 1, 1);
  // The status has its own meaning in each wrapper: here -1 comes with a full report, while
  // PolyCalc gives 0 for a report and -1 for a refusal.
  EXPECT_EQ(thread.status, -1);
  // 1 - 0.649519 x 0.125 = 0.91881, the basic pitch diameter of a 60 degree thread.
  EXPECT_NE(thread.text.find("Pitch Diameter .........................   0.91881\r\n"),
            std::string::npos);
  EXPECT_EQ(thread.text.substr(thread.text.size() - 4), "\r\n\r\n");

  const auto polygon = lib::PolyCalc(3, 2, 1, 0);
  EXPECT_EQ(polygon.status, 0);
  EXPECT_NE(polygon.text.find("Bar stock diameter .....................   1.41421\r\n"),
            std::string::npos);

  const auto gear = lib::Gears(0, 0.31416f, 10, 20, 30);
  EXPECT_EQ(gear.status, 0);
  // Circular pitch 0.31416 with 30 teeth gives a pitch diameter of 3; 3 x cos 20 = 2.81908.
  EXPECT_NE(gear.text.find("Base Circle ............................   2.81908\r\n"),
            std::string::npos);
}

TEST(LibraryReportsTest, FailuresGiveTheStatusAndNoText) {
  ::setenv("QBX_PROGRAM_DIR", QBX_TEST_PROGRAM_DIR, 1);
  // The calls run in order while the array is being filled, and each result is kept beside its
  // expected status until the loop.
  struct Case {
    lib::ReportText got;
    int32_t status;
  } cases[] = {
      {lib::Triangle(1, 3, 0, 30, 0, 0), 5},
      {lib::ThreadCalc(1, 2, true, true, 0, 75, 0.0722f, 1, 1), 0},
      {lib::PolyCalc(4, 1, 1, 2), -1},
      {lib::Gears(0, 0.31416f, 10, 20, 1), 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.status, c.status);
    EXPECT_TRUE(c.got.text.empty());
  }
}

}  // namespace
}  // namespace qbx::shell
