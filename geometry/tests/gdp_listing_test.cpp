// The tool-path listing of Print GDP.
#include <gtest/gtest.h>

#include "geometry/core/gdp_listing.h"
#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {
namespace {

// Checks the text lines made from tool motions: one motion at a time through GdpLine, then the
// whole table through GdpListing, which takes the used slots in order. Numbers are compared
// exactly, with four decimals and no zero before the point.
class GdpListingTest : public GeometryTest {};

TEST_F(GdpListingTest, LinesOfEachKindForMillAndLathe) {
  struct Case {
    const char* what;
    int slot;
    ToolMotion motion;
    bool lathe;
    const char* line;
  };
  // Arcs list the end point, worked out from centre, radius and end angle: 12345.5 + 0.5 gives
  // X=12346. On the lathe a motion's first value is Z and its second a radius, so (-2, 0.75)
  // becomes X=1.5000 Z=-2.0000.
  const std::vector<Case> cases = {
      {"mill linear", 2, MakeMotion(1, 1.5f, -0.25f, -0.1f), false,
       "TP0002 LINEAR X=1.5000 Y=-.2500 Z=-.1000"},
      {"mill rapid, zero and tiny values", 1, MakeMotion(0, 0, -0.0001f, 2.5f), false,
       "TP0001 RAPID  X=.0000 Y=-.0001 Z=2.5000"},
      // Centre (1, 2), radius 1, ending at 90 degrees: (1, 3).
      {"mill clockwise arc", 17, MakeMotion(2, 1, 2, 1, 3.14159265f, 1.57079633f), false,
       "TP0017 CW     X=1.0000 Y=3.0000 XC=1.0000 YC=2.0000"},
      {"mill counter-clockwise arc, big numbers", 10000,
       MakeMotion(3, 12345.5f, 0, 0.5f, 0, 0), false,
       "TP10000 CCW    X=12346.0000 Y=.0000 XC=12345.5000 YC=.0000"},
      {"lathe linear lists a diameter", 3, MakeMotion(1, -2, 0.75f, 0), true,
       "TP0003 LINEAR X=1.5000 Z=-2.0000"},
      {"lathe rapid", 1, MakeMotion(0, 0.5f, 1, 0.1f), true, "TP0001 RAPID  X=2.0000 Z=.5000"},
      {"lathe arc: centre's X not doubled", 4, MakeMotion(3, -1, 0.5f, 0.25f, 0, 1.57079633f), true,
       "TP0004 CCW    X=1.5000 Z=-1.0000 XC=.5000 ZC=-1.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GdpLine(c.slot, c.motion, c.lathe), c.line);
  }
}

TEST_F(GdpListingTest, ListingNumbersBySlotAndSkipsFreeSlots) {
  // After the reset only the start block in slot 1 is used.
  EXPECT_EQ(GdpListing(D().ToolMotions, false),
            std::vector<std::string>{"TP0001 RAPID  X=.0000 Y=.0000 Z=.1000"});
  // Slot 2 stays free, yet the line must read TP0003: numbers come from the slot, not from the
  // count.
  D().ToolMotions[3] = MakeMotion(1, 1, 1, 0);
  const auto lines = GdpListing(D().ToolMotions, false);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 6), "TP0003");
}

}  // namespace
}  // namespace qbx::geometry::testing
