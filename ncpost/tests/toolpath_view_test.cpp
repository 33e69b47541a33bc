// The viewer's display list: what a tool-path file becomes (moves, styles,
// arcs, drill points, extents), how it is drawn through the library's
// clipping onto a device, and when the file is read again.
#include "ncpost/core/toolpath_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "geomlib/core/clipping.h"
#include "geomlib/core/library_state.h"
#include "platform/testing/temp_folder.h"

namespace qbx::ncpost {
namespace {

using List = ToolpathDisplayList;

struct Recorded {
  LineStyle style;
  DeviceLine line;
};

class RecordingSink : public LineSink {
 public:
  void Lines(LineStyle style, const DeviceLine* lines, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) all.push_back({style, lines[i]});
  }
  std::vector<DeviceLine> Of(LineStyle style) const {
    std::vector<DeviceLine> out;
    for (const Recorded& r : all) {
      if (r.style == style) out.push_back(r.line);
    }
    return out;
  }
  std::vector<Recorded> all;
};

// The library's clipping, counting the segments it is given.
std::atomic<int> g_clipCalls{0};
int16_t CountingClipper(float& x1, float& y1, float& x2, float& y2) {
  ++g_clipCalls;
  return geomlib::Clipper(x1, y1, x2, y2);
}
const ClipFunctions kLibraryClip{&geomlib::SetClipBounds, &CountingClipper};

class ToolpathViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    geomlib::ResetLibraryState();
    g_clipCalls = 0;
  }

  // Draws text on a device of size x size pixels showing window.
  RecordingSink Draw(const std::string& text, const ViewWindow& window, int size = 100) {
    const List list = List::Read(text);
    const auto vp = FitView(window, 1.0, size, size);
    EXPECT_TRUE(vp.has_value());
    RecordingSink sink;
    if (vp) last = DrawToolpath(list, *vp, kLibraryClip, sink);
    return sink;
  }

  DrawResult last;
};

TEST_F(ToolpathViewTest, RapidsAreDashedFeedsSolidAndTheExtentsHaveMargins) {
  const List list = List::Read("0 0 0 0 0\r\n0 2 0 0 0\r\n1 2 1 0 5\r\n-999.0\r\n");
  ASSERT_TRUE(list.Complete());
  EXPECT_EQ(list.Records(), 3);
  // The first move only places the pen.
  ASSERT_EQ(list.MoveCount(), 2u);
  EXPECT_EQ(list.KindAt(0), List::kRapid);
  EXPECT_EQ(list.KindAt(1), List::kFeed);
  EXPECT_EQ(list.MoveAt(1).x0, 2.0f);
  EXPECT_EQ(list.MoveAt(1).y0, 0.0f);

  const auto extents = list.Extents();
  ASSERT_TRUE(extents.has_value());
  EXPECT_FLOAT_EQ(extents->xMin, -0.1f);
  EXPECT_FLOAT_EQ(extents->xMax, 2.1f);
  EXPECT_FLOAT_EQ(extents->yMin, -0.05f);
  EXPECT_FLOAT_EQ(extents->yMax, 1.05f);

  // On a 100 x 100 device showing 0..10 both ways (10 pixels a unit, Y up).
  const RecordingSink sink = Draw("0 0 0 0 0\r\n0 2 0 0 0\r\n1 2 1 0 5\r\n", {0, 10, 0, 10});
  ASSERT_EQ(sink.all.size(), 2u);
  EXPECT_EQ(sink.Of(LineStyle::kDashed), (std::vector<DeviceLine>{{0, 99, 20, 99}}));
  EXPECT_EQ(sink.Of(LineStyle::kSolid), (std::vector<DeviceLine>{{20, 99, 20, 90}}));
}

TEST_F(ToolpathViewTest, ExtentsStartFromThePathAndASinglePointGetsASmallWindow) {
  struct Case {
    const char* text;
    ViewWindow expected;
  };
  const Case cases[] = {
      // Far from the origin (millimetres): the window fits the part only.
      {"0 5000 5000 0 0\n1 5100 5200 0 0\n", {4995, 5105, 4990, 5210}},
      {"0 -3 -4 0 0\n", {-3.5f, -2.5f, -4.5f, -3.5f}},
      // An arc takes in its whole circle (centre (1, 1), radius 1).
      {"0 2 1 0 0\n3 1 2 0 0 1 1\n", {-0.1f, 2.1f, -0.1f, 2.1f}},
      // A cycle end, other codes and the cycle moves count; negative codes do not.
      {"0 1 1 0 0\n-1 50 50 0 0\n80 3 1 0 0\n81 1 2 0 0 0 0\n", {0.9f, 3.1f, 0.95f, 2.05f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto extents = List::Read(c.text).Extents();
    ASSERT_TRUE(extents.has_value());
    EXPECT_FLOAT_EQ(extents->xMin, c.expected.xMin);
    EXPECT_FLOAT_EQ(extents->xMax, c.expected.xMax);
    EXPECT_FLOAT_EQ(extents->yMin, c.expected.yMin);
    EXPECT_FLOAT_EQ(extents->yMax, c.expected.yMax);
  }
  EXPECT_FALSE(List::Read("").Extents().has_value());
  EXPECT_FALSE(List::Read("-999.0\r\n").Extents().has_value());
  EXPECT_FALSE(List::Read("-1 1 1 0 0\r\n-999.0\r\n").Extents().has_value());
}

TEST_F(ToolpathViewTest, NegativeCodesAreSkippedAsThePostSkipsThem) {
  // The skipped record neither draws nor moves the start of the next move;
  // like the post, the reader takes a negative code's fields by the code as
  // written (-3 carries no centre).
  const List list = List::Read("0 0 0 0 0\n-1 5 5 0 0\n1 1 0 0 0\n-3 9 9 0 0\n-999.0\n");
  ASSERT_TRUE(list.Complete());
  EXPECT_EQ(list.Records(), 4);
  ASSERT_EQ(list.MoveCount(), 1u);
  EXPECT_EQ(list.KindAt(0), List::kFeed);
  EXPECT_EQ(list.MoveAt(0).x0, 0.0f);
  EXPECT_EQ(list.MoveAt(0).x1, 1.0f);
}

TEST_F(ToolpathViewTest, ACycleEndDrawsNothingAndTheNextArcStartsAtItsPoint) {
  // Previous point (4, 5); the cycle end at (6, 5); a counter-clockwise
  // quarter about (5, 5) from (6, 5) to (5, 6).
  const List list = List::Read("0 4 5 0 0\n80 6 5 0 0\n3 5 6 0 3 5 5\n-999.0\n");
  ASSERT_EQ(list.MoveCount(), 1u);
  EXPECT_EQ(list.KindAt(0), List::kCounterClockwise);
  EXPECT_EQ(list.MoveAt(0).x0, 4.0f);  // the chain starts at the previous point
  ASSERT_EQ(list.Arcs().size(), 1u);
  const List::Arc& arc = list.Arcs()[0];
  EXPECT_FLOAT_EQ(arc.startAngle, 0.0f);  // the angle of (6, 5)
  EXPECT_EQ(arc.points, 91);              // 0 .. 90 degrees

  // Drawn: a chord from (4, 5) to (6, 5), then the quarter.
  const RecordingSink sink = Draw("0 4 5 0 0\n80 6 5 0 0\n3 5 6 0 3 5 5\n", {3, 7, 3, 7}, 400);
  const auto solid = sink.Of(LineStyle::kSolid);
  ASSERT_FALSE(solid.empty());
  EXPECT_EQ(solid[0], (DeviceLine{100, 200, 300, 200}));
}

TEST_F(ToolpathViewTest, ArcsAreOneDegreeChordsAndAClosedArcIsAFullCircle) {
  struct Case {
    const char* text;
    int points;
  };
  const Case cases[] = {
      {"0 3 1 0 0\n3 3 1 0 0 2 1\n", 361},  // counter-clockwise, end = start
      {"0 3 1 0 0\n2 3 1 0 0 2 1\n", 361},  // clockwise, end = start
      {"0 3 1 0 0\n3 2 2 0 0 2 1\n", 91},   // counter-clockwise quarter
      {"0 3 1 0 0\n2 2 2 0 0 2 1\n", 271},  // clockwise three quarters
      {"0 3 1 0 0\n2 1 1 0 0 2 1\n", 181},  // clockwise half
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const List list = List::Read(c.text);
    ASSERT_EQ(list.Arcs().size(), 1u);
    EXPECT_EQ(list.Arcs()[0].points, c.points);
    // Every chord through the clipper: the points, then the end point.
    g_clipCalls = 0;
    const RecordingSink sink = Draw(c.text, {0, 4, -1, 3}, 400);
    EXPECT_EQ(g_clipCalls, c.points + 1);
    EXPECT_EQ(last.clipCalls, static_cast<std::size_t>(c.points + 1));
    // Every line end lies on the circle (radius 100 pixels about (200, 200)).
    for (const DeviceLine& l : sink.Of(LineStyle::kSolid)) {
      EXPECT_NEAR(std::hypot(l.x1 - 200, l.y1 - 200), 100, 1.5);
      EXPECT_NEAR(std::hypot(l.x2 - 200, l.y2 - 200), 100, 1.5);
    }
  }
  // A short arc on a large radius sweeps less than the zero tolerance, yet
  // its end does not meet its start: it is that short arc, as the post cuts
  // it, not a full circle.
  const List shortArc = List::Read("0 1000 0 0 0\n3 1000 0.04 0 0 0 0\n");
  ASSERT_EQ(shortArc.Arcs().size(), 1u);
  EXPECT_EQ(shortArc.Arcs()[0].points, 1);

  // The full circle reaches all four sides.
  const RecordingSink sink = Draw("0 3 1 0 0\n3 3 1 0 0 2 1\n", {0, 4, -1, 3}, 400);
  int minX = 400, maxX = 0, minY = 400, maxY = 0;
  for (const DeviceLine& l : sink.Of(LineStyle::kSolid)) {
    minX = std::min({minX, l.x1, l.x2});
    maxX = std::max({maxX, l.x1, l.x2});
    minY = std::min({minY, l.y1, l.y2});
    maxY = std::max({maxY, l.y1, l.y2});
  }
  EXPECT_LE(std::abs(minX - 100), 1);
  EXPECT_LE(std::abs(maxX - 300), 1);
  EXPECT_LE(std::abs(minY - 100), 1);
  EXPECT_LE(std::abs(maxY - 300), 1);
}

TEST_F(ToolpathViewTest, ClockwiseArcsTurnClockwise) {
  // A clockwise quarter about (2, 1) from (3, 1) to (2, 0) stays in the
  // lower right quadrant; counter-clockwise to the same end takes the
  // other three.
  auto belowCentre = [this](const char* text) {
    const RecordingSink sink = Draw(text, {0, 4, -1, 3}, 400);
    int below = 0, above = 0;
    for (const DeviceLine& l : sink.Of(LineStyle::kSolid)) {
      if (l.y2 > 201) ++below;
      if (l.y2 < 199) ++above;
    }
    return std::pair(below, above);
  };
  const auto [cwBelow, cwAbove] = belowCentre("0 3 1 0 0\n2 2 0 0 0 2 1\n");
  EXPECT_GT(cwBelow, 0);
  EXPECT_EQ(cwAbove, 0);
  const auto [ccwBelow, ccwAbove] = belowCentre("0 3 1 0 0\n3 2 0 0 0 2 1\n");
  EXPECT_GT(ccwAbove, ccwBelow);
}

TEST_F(ToolpathViewTest, DrillMovesAreDashedWithAMarkOneSixtiethOfTheVisibleWidth) {
  const std::string text = "0 0 0 0 0\n81 2 3 -1 5 0.1 0\n80 2 3 -1 5\n";
  {
    // 0..60 on 600 pixels: the mark is one unit (10 pixels) wide and high.
    const RecordingSink sink = Draw(text, {0, 60, 0, 60}, 600);
    const auto dashed = sink.Of(LineStyle::kDashed);
    ASSERT_EQ(dashed.size(), 1u);
    EXPECT_EQ(dashed[0], (DeviceLine{0, 599, 20, 570}));
    const auto marks = sink.Of(LineStyle::kMark);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0], (DeviceLine{15, 565, 25, 575}));
    EXPECT_EQ(marks[1], (DeviceLine{25, 565, 15, 575}));
    EXPECT_TRUE(sink.Of(LineStyle::kSolid).empty());
  }
  {
    // Zoomed to 1.5..2.5 x 2.5..3.5: still one sixtieth of the visible width.
    const RecordingSink sink = Draw(text, {1.5f, 2.5f, 2.5f, 3.5f}, 600);
    const auto marks = sink.Of(LineStyle::kMark);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0].x2 - marks[0].x1, 10, 1);
    EXPECT_NEAR(marks[0].y2 - marks[0].y1, 10, 1);
    EXPECT_NEAR((marks[0].x1 + marks[0].x2) / 2.0, 300, 1);
    EXPECT_NEAR((marks[0].y1 + marks[0].y2) / 2.0, 300, 1);
  }
}

TEST_F(ToolpathViewTest, DrillMarksFollowTheVisibilityOfTheirMove) {
  struct Case {
    const char* name;
    const char* text;
    int marks;
  };
  const Case cases[] = {
      {"the hole just outside, the move crossing", "0 -5 5 0 0\n81 10.05 5 0 0 0 0\n", 1},
      {"the move is wholly outside", "0 -5 -5 0 0\n81 15 -5 0 0 0 0\n", 0},
      {"the first record, inside", "81 5 5 0 0 0 0\n", 1},
      {"the first record, outside", "81 50 5 0 0 0 0\n", 0},
      {"a peck cycle", "0 1 1 0 0\n83 5 5 0 0 0 0\n", 1},
      {"a cycle end has none", "0 1 1 0 0\n80 5 5 0 0\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordingSink sink = Draw(c.text, {0, 10, 0, 10});
    EXPECT_EQ(sink.Of(LineStyle::kMark).size(), static_cast<std::size_t>(2 * c.marks));
  }
}

TEST_F(ToolpathViewTest, EverySegmentIsClippedAndOnlyThoseBeyondOneEdgeAreDroppedBefore) {
  // Window 0..10 on 100 pixels.
  const std::string text =
      "0 -5 5 0 0\n"
      "1 15 5 0 0\n"   // across the window: clipped at both sides
      "0 0 20 0 0\n"   // from (15, 5): touches the corner (10, 10) only
      "1 10 20 0 0\n"  // wholly above: never reaches the clipper
      "0 2 2 0 0\n"    // from above into the window
      "1 3 3 0 0\n"    // inside
      "0 5 16 0 0\n"   // out through the top
      "1 16 5 0 0\n";  // past the corner: the clipper finds it invisible
  const RecordingSink sink = Draw(text, {0, 10, 0, 10});
  const auto solid = sink.Of(LineStyle::kSolid);
  ASSERT_EQ(solid.size(), 2u);
  // The ends of a clipped segment may come back exchanged.
  EXPECT_EQ(std::min(solid[0].x1, solid[0].x2), 0);
  EXPECT_EQ(std::max(solid[0].x1, solid[0].x2), 99);
  EXPECT_EQ(solid[0].y1, 50);
  EXPECT_EQ(solid[0].y2, 50);
  EXPECT_EQ(solid[1], (DeviceLine{20, 80, 30, 70}));
  const auto dashed = sink.Of(LineStyle::kDashed);
  ASSERT_EQ(dashed.size(), 3u);
  EXPECT_EQ(dashed[0], (DeviceLine{99, 0, 99, 0}));
  EXPECT_EQ(g_clipCalls, 6);
}

TEST_F(ToolpathViewTest, ChordsWithinOnePixelAreDrawnOnce) {
  // A full circle of radius 0.01 on a 10-unit window (0.1 pixel): one dot.
  const RecordingSink sink =
      Draw("0 5.26 5.25 0 0\n3 5.26 5.25 0 0 5.25 5.25\n", {0, 10, 0, 10});
  const auto solid = sink.Of(LineStyle::kSolid);
  ASSERT_EQ(solid.size(), 1u);
  EXPECT_EQ(solid[0].x1, solid[0].x2);
  EXPECT_EQ(solid[0].y1, solid[0].y2);
  EXPECT_EQ(g_clipCalls, 362);
}

TEST_F(ToolpathViewTest, AFaultyRecordEndsTheListAndSaysWhereAndWhy) {
  const List list = List::Read("0 0 0 0 0\r\n1 1 0 0 5\r\n1 2 1.2.3 0 5\r\n1 3 3 0 5\r\n-999.0\r\n");
  EXPECT_FALSE(list.Complete());
  EXPECT_EQ(list.Records(), 2);
  EXPECT_EQ(list.MoveCount(), 1u);
  EXPECT_EQ(list.Fault().record, 3);
  EXPECT_EQ(list.Fault().Describe(), "record 3, field Y: \"1.2.3\" is not a number");

  // A file that ends inside a record.
  const List cut = List::Read("0 0 0 0 0\r\n3 1 1 0 5 0\r\n");
  EXPECT_FALSE(cut.Complete());
  EXPECT_EQ(cut.Fault().record, 2);
  EXPECT_EQ(cut.Fault().field, "centre Y");
  EXPECT_EQ(cut.MoveCount(), 0u);
}

TEST_F(ToolpathViewTest, TheFitKeepsEqualScaleWithTheLowerLeftCornerFixed) {
  // A wide window on a square device: the surplus is above.
  auto wide = FitView({0, 4, 0, 1}, 1.0, 200, 200);
  ASSERT_TRUE(wide.has_value());
  EXPECT_DOUBLE_EQ(wide->width, 4);
  EXPECT_DOUBLE_EQ(wide->height, 4);
  EXPECT_DOUBLE_EQ(wide->top, 4);
  EXPECT_FLOAT_EQ(wide->clipBottom, 0);
  EXPECT_DOUBLE_EQ(wide->ScaleX(), wide->ScaleY());
  // A tall window on a wide device: the surplus is to the right.
  auto tall = FitView({1, 2, 1, 5}, 2.0, 400, 200);
  ASSERT_TRUE(tall.has_value());
  EXPECT_DOUBLE_EQ(tall->width, 8);
  EXPECT_DOUBLE_EQ(tall->left, 1);
  EXPECT_DOUBLE_EQ(tall->top, 5);
  EXPECT_FLOAT_EQ(tall->clipRight, 9);
  EXPECT_DOUBLE_EQ(tall->ScaleX(), tall->ScaleY());
  EXPECT_DOUBLE_EQ(tall->WorldX(tall->DeviceX(1.5)), 1.5);
  EXPECT_DOUBLE_EQ(tall->WorldY(tall->DeviceY(2.5)), 2.5);
  // No size, an inverted window or no device: nothing to fit.
  EXPECT_FALSE(FitView({1, 1, 2, 2}, 1.0, 100, 100).has_value());
  EXPECT_FALSE(FitView({900, -900, 900, -900}, 1.0, 100, 100).has_value());
  EXPECT_FALSE(FitView({0, 1, 0, 1}, 1.0, 0, 100).has_value());
  EXPECT_FALSE(FitView({1e9f, 1e9f, 5, 5}, 1.0, 100, 100).has_value());
}

TEST_F(ToolpathViewTest, APollThatSaysStopEndsTheDrawing) {
  std::string text = "0 0 0 0 0\n";
  for (int i = 0; i < 20000; ++i) text += (i % 2 ? "1 1 1 0 0\n" : "1 0 0 0 0\n");
  const List list = List::Read(text);
  const auto vp = FitView({-1, 2, -1, 2}, 1.0, 50, 50);
  ASSERT_TRUE(vp.has_value());
  RecordingSink sink;
  int polls = 0;
  const DrawResult r = DrawToolpath(list, *vp, kLibraryClip, sink, [&] { return ++polls < 2; });
  EXPECT_FALSE(r.finished);
  EXPECT_EQ(polls, 2);
  EXPECT_LT(r.clipCalls, list.MoveCount());
  EXPECT_GT(r.clipCalls, 0u);
}

TEST_F(ToolpathViewTest, SeveralThreadsDrawTheSameLines) {
  // Rapids, feeds, arcs (full circles among them) and drill moves, partly
  // outside the window, long enough to be shared out.
  std::string text = "0 0 0 0 0\n";
  for (int i = 0; i < 8000; ++i) {
    const double x = (i * 37 % 200) / 10.0 - 5, y = (i * 53 % 150) / 10.0 - 2;
    const std::string p = std::to_string(x) + " " + std::to_string(y);
    text += "0 " + p + " 0 0\n";
    text += "1 " + std::to_string(x + 1) + " " + std::to_string(y) + " 0 5\n";
    text += "3 " + std::to_string(x + 1) + " " + std::to_string(y) + " 0 5 " + std::to_string(x + 0.5) +
            " " + std::to_string(y) + "\n";
    text += "2 " + p + " 0 5 " + std::to_string(x + 0.5) + " " + std::to_string(y) + "\n";
    text += "81 " + std::to_string(x + 0.25) + " " + std::to_string(y - 0.5) + " 0 5 0.1 0\n";
    text += "80 " + std::to_string(x + 0.25) + " " + std::to_string(y - 0.5) + " 0 5\n";
  }
  const List list = List::Read(text);
  ASSERT_GE(list.MoveCount(), 40000u);  // shared out from 32768 moves on
  const auto vp = FitView({0, 10, 0, 8}, 1.25, 500, 400);
  ASSERT_TRUE(vp.has_value());
  auto sorted = [](std::vector<DeviceLine> lines) {
    std::sort(lines.begin(), lines.end(), [](const DeviceLine& a, const DeviceLine& b) {
      return std::tie(a.x1, a.y1, a.x2, a.y2) < std::tie(b.x1, b.y1, b.x2, b.y2);
    });
    return lines;
  };
  RecordingSink one;
  const DrawResult r1 = DrawToolpath(list, *vp, kLibraryClip, one);
  // Four threads, each with a sink of its own.
  RecordingSink sinks[4];
  std::vector<LineSink*> four{&sinks[0], &sinks[1], &sinks[2], &sinks[3]};
  g_clipCalls = 0;
  const DrawResult r4 = DrawToolpath(list, *vp, kLibraryClip, four);
  EXPECT_EQ(r4.clipCalls, r1.clipCalls);
  EXPECT_EQ(g_clipCalls, static_cast<int>(r1.clipCalls));
  RecordingSink together;
  for (const RecordingSink& sink : sinks) {
    together.all.insert(together.all.end(), sink.all.begin(), sink.all.end());
  }
  EXPECT_EQ(r4.lines, together.all.size());
  for (const LineStyle style : {LineStyle::kSolid, LineStyle::kDashed, LineStyle::kMark}) {
    // Every line is drawn; where a part of the list begins a pixel may be
    // drawn once more.
    const auto a = sorted(one.Of(style)), b = sorted(together.Of(style));
    EXPECT_NEAR(static_cast<double>(a.size()), static_cast<double>(b.size()), 64);
    std::vector<DeviceLine> missing;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(missing),
                        [](const DeviceLine& x, const DeviceLine& y) {
                          return std::tie(x.x1, x.y1, x.x2, x.y2) < std::tie(y.x1, y.y1, y.x2, y.y2);
                        });
    EXPECT_TRUE(missing.empty()) << static_cast<int>(style);
  }
  EXPECT_EQ(one.Of(LineStyle::kMark).size(), together.Of(LineStyle::kMark).size());

  // A poll that stops ends every thread.
  RecordingSink stopped[4];
  std::vector<LineSink*> stoppedSinks{&stopped[0], &stopped[1], &stopped[2], &stopped[3]};
  int polls = 0;
  const DrawResult r = DrawToolpath(list, *vp, kLibraryClip, stoppedSinks, [&] { return ++polls < 2; });
  EXPECT_FALSE(r.finished);
  std::size_t drawn = 0;
  for (const RecordingSink& sink : stopped) drawn += sink.all.size();
  EXPECT_LT(drawn, one.all.size());
}

class ToolpathFileCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = dir / "NCCODE.DAT";
  }
  void Write(const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }
  qbx::tests::TempFolder temp_{"qbx-view-cache"};
  std::filesystem::path dir = temp_.Path();
  std::filesystem::path file;
};

TEST_F(ToolpathFileCacheTest, TheFileIsReadAgainOnlyWhenItChanged) {
  using R = ToolpathFileCache::Refresh;
  ToolpathFileCache cache;
  EXPECT_EQ(cache.Update(file), R::kCannotOpen);
  EXPECT_FALSE(cache.HasList());

  Write("0 0 0 0 0\r\n1 1 1 0 0\r\n-999.0\r\n");
  EXPECT_EQ(cache.Update(file), R::kRead);
  EXPECT_EQ(cache.Update(file), R::kUnchanged);
  EXPECT_EQ(cache.Reads(), 1);
  EXPECT_EQ(cache.List().MoveCount(), 1u);

  // Same size, new content and time.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Write("0 0 0 0 0\r\n1 2 2 0 0\r\n-999.0\r\n");
  EXPECT_EQ(cache.Update(file), R::kRead);
  EXPECT_EQ(cache.List().MoveAt(0).x1, 2.0f);

  // Replaced by another file with the same time and size (a rename).
  const auto stamp = std::filesystem::last_write_time(file);
  const auto other = dir / "other";
  {
    std::ofstream out(other, std::ios::binary);
    out << "0 0 0 0 0\r\n1 3 3 0 0\r\n-999.0\r\n";
  }
  std::filesystem::last_write_time(other, stamp);
  std::filesystem::rename(other, file);
  EXPECT_EQ(cache.Update(file), R::kRead);
  EXPECT_EQ(cache.List().MoveAt(0).x1, 3.0f);

  // Gone: the list in hand is kept.
  std::filesystem::remove(file);
  EXPECT_EQ(cache.Update(file), R::kCannotOpen);
  ASSERT_TRUE(cache.HasList());
  EXPECT_EQ(cache.List().MoveAt(0).x1, 3.0f);
  EXPECT_EQ(cache.Reads(), 3);
}

}  // namespace
}  // namespace qbx::ncpost
