// The X-bar/R chart's drawing on a recording surface: what is drawn, where,
// in which order and style, on the window and on paper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spreadsheet/core/spc_chart.h"
#include "spreadsheet/core/spc_drawing.h"
#include "spreadsheet/tests/spc_fake_reader.h"
#include "spreadsheet/core/spc_recording_surface.h"

namespace qbx::spreadsheet::spc {
namespace {

using testing::FakeReader;
using Op = RecordingSurface::Op;
using Item = RecordingSurface::Item;
using Rows = std::vector<std::vector<double>>;

constexpr double kTextHeight = 4;

// The factors go in before the read because the limits are computed during it. The title is plain
// data for the drawing and plays no part in the numbers.
ChartNumbers Chart(const Rows& rows, const std::string& title = "Shop A") {
  ChartNumbers chart;
  LoadControlFactors(chart.factors);
  chart.chartTitle = title;
  FakeReader sheet(rows);
  EXPECT_EQ(ReadSubgroups(chart, &sheet, {}), ReadOutcome::kRead);
  return chart;
}

const Rows kWorkedExample = {{1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, {3, 4, 5, 6, 7}};

// Keeps the order of drawing, so comparing the whole list checks sequence as well as content.
std::vector<std::string> Texts(const RecordingSurface& s) {
  std::vector<std::string> out;
  for (const Item& item : s.ItemsOf(Op::kText)) out.push_back(item.text);
  return out;
}

// The counter drops only on a match, because && stops at the first false part; nth = 1 therefore
// means the second item with this text. The pointer refers into the surface's list, so use it
// before drawing more. Returns null when there are too few matches.
const Item* FindText(const RecordingSurface& s, const std::string& text, int nth = 0) {
  for (const Item& item : s.Items()) {
    if (item.op == Op::kText && item.text == text && nth-- == 0) return &item;
  }
  return nullptr;
}

TEST(SpcDrawing, SurfacePositionFollowsLinesTextsAndCircles) {
  RecordingSurface s(kTextHeight);
  s.MoveTo(30, 40);
  s.Print("ab");
  EXPECT_EQ(s.CurrentX(), 0);  // the start of the next text line
  // Y grows upwards, so the next text line lies lower: 40 - 4 = 36.
  EXPECT_EQ(s.CurrentY(), 40 - kTextHeight);
  s.Line(1, 2, 3, 4);
  EXPECT_EQ(s.CurrentX(), 3);
  EXPECT_EQ(s.CurrentY(), 4);
  s.LineTo(5, 6);
  // Read before the circle is drawn, since adding an item may move the list and leave this
  // reference dangling.
  const Item& line = s.Items().back();
  EXPECT_EQ(line.x1, 3);
  EXPECT_EQ(line.y1, 4);
  s.Circle(7, 8, 0.5);
  EXPECT_EQ(s.CurrentX(), 7);
  EXPECT_EQ(s.CurrentY(), 8);
}

TEST(SpcDrawing, FrameLabelsInOrderAndPlace) {
  const ChartNumbers c = Chart(kWorkedExample);
  RecordingSurface s(kTextHeight);
  // With point labels off, the texts are just the title and the eight frame and limit labels.
  DrawChart(s, c, ChartTicks{false, true});
  EXPECT_EQ(Texts(s), (std::vector<std::string>{"Shop A", "cl 4.00000", "cl 4.00000", "XBAR",
                                                "RANGE", "Ucl 6.30800", "Lcl 1.69200",
                                                "Ucl 8.46000", "Lcl 0.00000"}));
  struct Place {
    std::string text;
    int nth;
    double x, y;
  };
  const ChartScale x = XbarScale(c);
  const ChartScale r = RangeScale(c);
  // "cl 4.00000" appears twice because the grand mean and the mean range are both 4; the index
  // tells them apart. The lower range label is moved down by the text height, from about -83.63 to
  // -87.63.
  const std::vector<Place> places = {
      {"Shop A", 0, 22, 100},
      {"cl 4.00000", 0, 0, 50},
      {"cl 4.00000", 1, 0, -50},
      {"XBAR", 0, 0, 100},
      {"RANGE", 0, 0, 0},
      {"Ucl 6.30800", 0, 0, x.Y(c.xbarUCL)},
      {"Lcl 1.69200", 0, 0, x.Y(c.xbarLCL)},
      {"Ucl 8.46000", 0, 0, r.Y(c.rangeUCL)},
      // The R chart's lower label one text line below its line.
      {"Lcl 0.00000", 0, 0, r.Y(c.rangeLCL) - kTextHeight},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.text);
    const Item* item = FindText(s, p.text, p.nth);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->x1, p.x);
    EXPECT_NEAR(item->y1, p.y, 1e-12);
  }
}

TEST(SpcDrawing, LineStylesAndWidths) {
  const ChartNumbers c = Chart(kWorkedExample);
  RecordingSurface s;
  DrawChart(s, c, ChartTicks{false, false});
  const std::vector<Item> lines = s.ItemsOf(Op::kLine);
  // 2 centre lines, axis, divider, 2 + 2 limit lines, 3 + 3 data lines.
  ASSERT_EQ(lines.size(), 14u);
  struct Expect {
    LineStyle style;
    int width;
    double x1, y1, x2, y2;
  };
  const double xu = XbarScale(c).Y(c.xbarUCL), xl = XbarScale(c).Y(c.xbarLCL);
  const double ru = RangeScale(c).Y(c.rangeUCL), rl = RangeScale(c).Y(c.rangeLCL);
  const std::vector<Expect> expected = {
      {LineStyle::kDashDot, 1, 100, 50, 0, 50}, {LineStyle::kDashDot, 1, 100, -50, 0, -50},
      {LineStyle::kSolid, 2, 11, 100, 11, -100}, {LineStyle::kSolid, 2, 100, 0, 0, 0},
      {LineStyle::kDash, 1, 100, xu, 0, xu},    {LineStyle::kDash, 1, 100, xl, 0, xl},
  };
  // Exact comparison works because the expected heights come from the same scale functions on the
  // same numbers.
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].style, expected[i].style);
    EXPECT_EQ(lines[i].width, expected[i].width);
    EXPECT_EQ(lines[i].x1, expected[i].x1);
    EXPECT_EQ(lines[i].y1, expected[i].y1);
    EXPECT_EQ(lines[i].x2, expected[i].x2);
    EXPECT_EQ(lines[i].y2, expected[i].y2);
  }
  for (size_t i = 6; i < 9; ++i) {  // the X-bar points, from the first point on
    EXPECT_EQ(lines[i].style, LineStyle::kSolid);
    EXPECT_EQ(lines[i].width, 1);
  }
  EXPECT_EQ(lines[6].x1, 11);
  // This zero-length start gives as many data lines as points, 3 per chart and not 2.
  EXPECT_EQ(lines[6].x2, 11);  // the first line starts and ends on the first point
  // The range chart's limit lines come after the X-bar points, so each chart's limits directly
  // precede its data.
  EXPECT_EQ(lines[9].y1, ru);
  EXPECT_EQ(lines[9].style, LineStyle::kDash);
  EXPECT_EQ(lines[10].y1, rl);
  for (size_t i = 11; i < 14; ++i) EXPECT_EQ(lines[i].style, LineStyle::kSolid);
}

TEST(SpcDrawing, MarkersAndLabelsOnWindowAndPaper) {
  const ChartNumbers c = Chart(kWorkedExample);
  const ChartScale xs = XbarScale(c);
  struct Case {
    bool paper;
    ChartTicks ticks;
    size_t circles, labels;
  };
  // Three subgroups on two charts make 6 markers or 6 labels. The two switches work independently,
  // on the window as on paper.
  const std::vector<Case> cases = {
      {false, {false, true}, 6, 0}, {false, {true, true}, 6, 6}, {false, {true, false}, 0, 6},
      {false, {false, false}, 0, 0}, {true, {true, true}, 6, 6},  {true, {true, false}, 0, 6},
      {true, {false, true}, 6, 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(std::string(t.paper ? "paper" : "window") + " labels " +
                 std::to_string(t.ticks.labelPoints) + " markers " +
                 std::to_string(t.ticks.pointMarkers));
    RecordingSurface s(kTextHeight);
    if (t.paper) {
      DrawChartPage(s, c, t.ticks);
    } else {
      DrawChart(s, c, t.ticks);
    }
    const std::vector<Item> circles = s.ItemsOf(Op::kCircle);
    ASSERT_EQ(circles.size(), t.circles);
    // A circle's radius is recorded in x2.
    for (const Item& circle : circles) EXPECT_EQ(circle.x2, 0.5);
    if (t.circles) {
      EXPECT_EQ(circles[1].x1, 11 + 89.0 / 3);
      EXPECT_EQ(circles[1].y1, xs.Y(4));
    }
    const Item* second = FindText(s, " 2 ");
    EXPECT_EQ(second != nullptr, t.labels > 0);
    if (t.labels) {
      // The second " 3 " belongs to the range chart, so its points are labelled too.
      ASSERT_NE(FindText(s, " 3 ", 1), nullptr);
      // On paper the label moves 2 units left and 2 down. For the second mean that is from (40.67,
      // 50) to (38.67, 48).
      const double offset = t.paper ? 2 : 0;
      EXPECT_EQ(second->x1, 11 + 89.0 / 3 - offset);
      EXPECT_EQ(second->y1, xs.Y(4) - offset);
    }
    // Every point joined from the previous one, whatever was printed between.
    std::vector<Item> data;
    for (const Item& line : s.ItemsOf(Op::kLine)) {
      // Solid lines of width 1 are the data lines; the axis and divider have width 2 and the limit
      // and centre lines are not solid.
      if (line.style == LineStyle::kSolid && line.width == 1) data.push_back(line);
    }
    ASSERT_EQ(data.size(), 6u);
    // Circles and texts move the surface's current position, so the drawing cannot rely on it for
    // the next line. This segment has to run from the first point (11, 33.75) to the second
    // (40.67, 50).
    EXPECT_EQ(data[1].x1, 11);
    EXPECT_EQ(data[1].y1, xs.Y(3));
    EXPECT_EQ(data[1].x2, 11 + 89.0 / 3);
    EXPECT_EQ(data[1].y2, xs.Y(4));
  }
}

TEST(SpcDrawing, OrderWithinAPointDiffersOnPaper) {
  const ChartNumbers c = Chart({{1, 2}, {3, 5}});
  auto kinds = [](const RecordingSurface& s) {
    std::string out;
    for (const Item& item : s.Items()) {
      if (item.op == Op::kLine && item.style == LineStyle::kSolid && item.width == 1) out += 'L';
      if (item.op == Op::kCircle) out += 'C';
      // Point labels start with a space and the frame texts do not. The empty check comes first
      // because front() on an empty string is undefined.
      if (item.op == Op::kText && !item.text.empty() && item.text.front() == ' ') out += 'T';
    }
    return out;
  };
  RecordingSurface window, paper;
  DrawChart(window, c, ChartTicks{true, true});
  DrawChartPage(paper, c, ChartTicks{true, true});
  // Two subgroups on two charts give four groups. The window draws line, marker, label; paper
  // draws marker and label first, then the line.
  EXPECT_EQ(kinds(window), "LCTLCTLCTLCT");
  EXPECT_EQ(kinds(paper), "CTLCTLCTLCTL");
}

TEST(SpcDrawing, BeforeAnyReadTheFrameAndZeroLines) {
  ChartNumbers c;  // every number 0, no subgroups
  LoadControlFactors(c.factors);
  RecordingSurface s;
  DrawChartPage(s, c, ChartTicks{true, true});
  EXPECT_EQ(Texts(s), (std::vector<std::string>{"", "cl 0.00000", "cl 0.00000", "XBAR", "RANGE",
                                                "Ucl 0.00000", "Lcl 0.00000", "Ucl 0.00000",
                                                "Lcl 0.00000"}));
  EXPECT_TRUE(s.ItemsOf(Op::kCircle).empty());
  const std::vector<Item> lines = s.ItemsOf(Op::kLine);
  // The 14 lines of the worked example less its 6 data lines. Indices 4 and 5 are then the X-bar
  // limits, 6 and 7 the range limits.
  ASSERT_EQ(lines.size(), 8u);  // frame and limit lines only
  EXPECT_EQ(lines[4].y1, 50);
  EXPECT_EQ(lines[7].y1, -50);
}

TEST(SpcDrawing, TwentyFivePointsAcrossThePlot) {
  Rows rows;
  for (int i = 0; i < 25; ++i) rows.push_back({double(i % 7), double(i % 3), 1.5});
  const ChartNumbers c = Chart(rows);
  RecordingSurface s;
  DrawChart(s, c, ChartTicks{false, true});
  const std::vector<Item> circles = s.ItemsOf(Op::kCircle);
  ASSERT_EQ(circles.size(), 50u);
  EXPECT_EQ(circles.front().x1, 11);
  // The first 25 circles belong to the X-bar chart and the rest to the range chart, so index 24
  // and the last one share the same x.
  EXPECT_NEAR(circles[24].x1, 96.44, 1e-12);
  EXPECT_NEAR(circles.back().x1, 96.44, 1e-12);
  for (const Item& circle : circles) {
    EXPECT_GE(circle.y1, -100);
    EXPECT_LE(circle.y1, 100);
  }
}

TEST(SpcDrawing, PointLabelsPrintAsSignedNumbers) {
  // A space on both sides is part of the label, and searches for a point label have to include it.
  EXPECT_EQ(PointLabel(1), " 1 ");
  EXPECT_EQ(PointLabel(25), " 25 ");
  EXPECT_EQ(ValueText(-0.048), "-0.04800");
  EXPECT_EQ(ValueText(12345.678901), "12345.67890");
}

}  // namespace
}  // namespace qbx::spreadsheet::spc
