// Facing paths: the record sequences of the edge cases, the link feed and the
// last strip below the top edge, and the refusals that keep the old file.
#include "geomlib/core/face_milling.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geomlib/core/generator_status.h"
#include "geomlib/tests/toolpath_fixture.h"

namespace qbx::geomlib {
namespace {

using qbxtest::Rec;

// Width 4 at base (0, 0), tool 1, clearance 2, depth -0.25, feed 10, link feed 50.
FaceMillingParams Face(float height, float stepover, float sideClear) {
  // The base point is not set here, so the expected records rely on the struct's defaults putting
  // it at (0, 0).
  FaceMillingParams p;
  p.width = 4;
  p.height = height;
  p.stepover = stepover;
  p.zClear = 2;
  p.zDepth = -0.25f;
  p.sideClear = sideClear;
  p.feed = 10;
  p.linkFeed = 50;
  p.toolDiameter = 1;
  return p;
}

TEST(FaceMillingTest, RecordSequences) {
  // Must match zClear and zDepth as Face sets them.
  const float zc = 2, zd = -0.25f;
  struct Case {
    const char* name;
    FaceMillingParams params;
    // A record is a code, x, y, z and feed; the link arcs, 2 on the left side and 3 on the right,
    // add their centre, half a stepover above the pass just cut.
    std::vector<Rec> expected;
  };
  // The first pass lies at stepover less tool radius: 0.75 - 0.5 = 0.25. Passes run from 4 +
  // sideClear to -sideClear and back. Whether a last link is followed by a cut depends on what the
  // tool has already covered: at height 0.7 the pass at 0.5 reaches 1.0, so none is needed, while
  // at height 2 the pass at 1.3 reaches only 1.8 and the one at 2.2 has to follow.
  const Case cases[] = {
      // The tool comes down a twentieth of its diameter off the face's edge
      // (4 + 0.5 + 0.05), then feeds to the pass start.
      {"passes at 0, 0.5, 1.0; side clearance below the tool radius links at the feed",
       Face(1, 0.5f, 0.1f),
       {{0, 4.55f, 0, zc, 0},
        {1, 4.55f, 0, zd, 10},
        {1, 4.1f, 0, zd, 10},
        {1, -0.1f, 0, zd, 10},
        {2, -0.1f, 0.5f, zd, 10, -0.1f, 0.25f},
        {1, 4.1f, 0.5f, zd, 10},
        {3, 4.1f, 1.0f, zd, 10, 4.1f, 0.75f},
        {1, -0.1f, 1.0f, zd, 10},
        {0, -0.1f, 1.0f, zc, 0}}},
      {"side clearance 0 comes down beside the face too", Face(0.5f, 0.5f, 0),
       {{0, 4.55f, 0, zc, 0},
        {1, 4.55f, 0, zd, 10},
        {1, 4.0f, 0, zd, 10},
        {1, 0, 0, zd, 10},
        {2, 0, 0.5f, zd, 10, 0, 0.25f},
        {1, 4.0f, 0.5f, zd, 10},
        {3, 4.0f, 1.0f, zd, 10, 4.0f, 0.75f},
        {0, 4.0f, 1.0f, zc, 0}}},
      {"links clear of the face run at the link feed", Face(1, 0.5f, 0.5f),
       {{0, 4.5f, 0, zc, 0},
        {1, 4.5f, 0, zd, 10},
        {1, -0.5f, 0, zd, 10},
        {2, -0.5f, 0.5f, zd, 50, -0.5f, 0.25f},
        {1, 4.5f, 0.5f, zd, 10},
        {3, 4.5f, 1.0f, zd, 50, 4.5f, 0.75f},
        {1, -0.5f, 1.0f, zd, 10},
        {0, -0.5f, 1.0f, zc, 0}}},
      {"height 0.7 ends after the link to 1.0", Face(0.7f, 0.5f, 0.5f),
       {{0, 4.5f, 0, zc, 0},
        {1, 4.5f, 0, zd, 10},
        {1, -0.5f, 0, zd, 10},
        {2, -0.5f, 0.5f, zd, 50, -0.5f, 0.25f},
        {1, 4.5f, 0.5f, zd, 10},
        {3, 4.5f, 1.0f, zd, 50, 4.5f, 0.75f},
        {0, 4.5f, 1.0f, zc, 0}}},
      {"a first pass above the face still cuts once", Face(1, 2, 0.5f),
       {{0, 4.5f, 1.5f, zc, 0}, {1, 4.5f, 1.5f, zd, 10}, {1, -0.5f, 1.5f, zd, 10},
        {0, -0.5f, 1.5f, zc, 0}}},
      {"the strip 0.75 to 0.9 gets a pass after its link", Face(0.9f, 0.75f, 0.5f),
       {{0, 4.5f, 0.25f, zc, 0},
        {1, 4.5f, 0.25f, zd, 10},
        {1, -0.5f, 0.25f, zd, 10},
        {2, -0.5f, 1.0f, zd, 50, -0.5f, 0.625f},
        {1, 4.5f, 1.0f, zd, 10},
        {0, 4.5f, 1.0f, zc, 0}}},
      {"after a right link the tool is already at the missing pass", Face(2, 0.9f, 0.5f),
       {{0, 4.5f, 0.4f, zc, 0},
        {1, 4.5f, 0.4f, zd, 10},
        {1, -0.5f, 0.4f, zd, 10},
        {2, -0.5f, 1.3f, zd, 50, -0.5f, 0.85f},
        {1, 4.5f, 1.3f, zd, 10},
        {3, 4.5f, 2.2f, zd, 50, 4.5f, 1.75f},
        {1, -0.5f, 2.2f, zd, 10},
        {0, -0.5f, 2.2f, zc, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qbxtest::TempFolder dir;
    ToolpathSink sink(dir.file());
    ASSERT_EQ(MillFace(c.params, sink), kPathDone);
    // The sink still exists while the file is read, so MillFace itself must have completed the
    // file by the time it returns.
    qbxtest::ExpectRecords(qbxtest::ReadRecords(dir.file()), c.expected);
  }
}

TEST(FaceMillingTest, RefusalsLeaveTheOldFile) {
  struct Case {
    const char* name;
    FaceMillingParams params;
    int32_t status;
  };
  FaceMillingParams far = Face(1, 1e-9f, 0.5f);
  // Single-precision numbers near 1000 are about 0.00006 apart, so adding 1e-9 gives the same y
  // again and the passes would never reach the top.
  far.baseY = 1000;
  FaceMillingParams notFinite = Face(1, 0.5f, 0.5f);
  // NaN compares false with every number, so a plain test for values of zero or less would let it
  // through.
  notFinite.width = NAN;
  FaceMillingParams negativeTool = Face(1, 0.5f, 0.5f);
  negativeTool.toolDiameter = -1;
  // The last case has a stepover that is small but still moves the pass, even near y = 100. It is
  // refused for the number of passes, 100 / 1e-5, and so has a status of its own.
  const Case cases[] = {
      {"zero stepover", Face(1, 0, 0.5f), kPathBadValue},
      {"negative stepover", Face(1, -0.5f, 0.5f), kPathBadValue},
      {"a stepover that does not move the pass", far, kPathBadValue},
      {"not finite", notFinite, kPathBadValue},
      {"negative tool", negativeTool, kPathBadValue},
      {"ten million passes", Face(100, 1e-5f, 0.5f), kPathTooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qbxtest::TempFolder dir;
    qbxtest::WriteText(dir.file(), "old");
    // The old text is in place before the sink is made, so the check below covers creating the
    // sink as well as the refusal.
    ToolpathSink sink(dir.file());
    EXPECT_EQ(MillFace(c.params, sink), c.status);
    EXPECT_EQ(qbxtest::ReadText(dir.file()), "old");
  }
}

}  // namespace
}  // namespace qbx::geomlib
