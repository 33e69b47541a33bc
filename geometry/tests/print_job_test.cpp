// The print job on a recording device: the page fit, colours, texts, block
// numbers, the listing's pages and cancelling.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "shell/core/program_state.h"
#include "geometry/core/gdp_listing.h"
#include "geometry/core/print_job.h"
#include "geometry/tests/test_support.h"

namespace qbx::geometry::testing {
namespace {

// A page of 8 x 10 inches whose texts are 0.2 inch high per 12 points and
// 0.1 inch wide per character and 12 points, in page units.
class RecordingDevice : public PrintDevice {
 public:
  struct Text {
    double x, y;
    std::string text, font;
    double points;
    int color;
    int page;
  };
  float ScaleWidth() const override { return static_cast<float>(width_); }
  void SetColor(int color) override { color_ = color; }
  void SetLineStyle(LineStyle style) override { style_ = style; }
  void Line(float x1, float y1, float x2, float y2) override {
    lines.push_back({x1, y1, x2, y2, color_, style_});
  }
  void MoveTo(float, float) override {}
  long PageWidthTwips() const override { return 11520; }
  long PageHeightTwips() const override { return 14400; }
  void SetScale(double left, double top, double width, double height) override {
    left_ = left, top_ = top, width_ = width, height_ = height;
    scales.push_back({left, top, width, height});
  }
  void ResetScale() override { SetScale(0, 0, 11520, 14400); }
  bool NewPage() override {
    ++page;
    return true;
  }
  bool SetFont(const std::string& name, double points) override {
    if (!(points > 0 && points < 5000)) return false;
    font_ = name;
    points_ = points;
    return true;
  }
  // Inches of the font to world units of the current scale.
  double PerInch() const { return std::fabs(height_) / 10.0; }
  double TextHeight(const std::string&) const override { return points_ / 60.0 * PerInch(); }
  double TextWidth(const std::string& t) const override {
    return static_cast<double>(t.size()) * points_ / 120.0 * std::fabs(width_) / 8.0;
  }
  void PrintText(double x, double y, const std::string& text) override {
    texts.push_back({x, y, text, font_, points_, color_, page});
  }

  std::vector<RecordingTarget::Stroke> lines;
  std::vector<Text> texts;
  std::vector<std::array<double, 4>> scales;
  int page = 1;

 private:
  double left_ = 0, top_ = 0, width_ = 1, height_ = -1;
  int color_ = 0;
  LineStyle style_ = LineStyle::Solid;
  std::string font_;
  double points_ = 12;
};

class PrintJobTest : public GeometryTest {
 protected:
  std::vector<RecordingDevice::Text> TextsOnPage(const RecordingDevice& d, int page) {
    std::vector<RecordingDevice::Text> out;
    for (const auto& t : d.texts) if (t.page == page) out.push_back(t);
    return out;
  }
};

TEST_F(PrintJobTest, ThePageKeepsTheLowerLeftCornerAndEqualScale) {
  struct Case {
    const char* what;
    WorldWindow view;
    PageWindow page;
  };
  // Page proportions 11520 / 14400 = 0.8.
  const std::vector<Case> cases = {
      {"wider than the page: room on top", {11, 1, 6, 1}, {1, 1 + 12.5, 10, -12.5}},
      {"taller than the page: room on the right", {3, 1, 11, 1}, {1, 11, 8, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PageWindow p = FitPageWindow(c.view, 11520, 14400);
    EXPECT_NEAR(p.left, c.page.left, 1e-9);
    EXPECT_NEAR(p.top, c.page.top, 1e-9);
    EXPECT_NEAR(p.width, c.page.width, 1e-9);
    EXPECT_NEAR(p.height, c.page.height, 1e-9);
  }
}

TEST_F(PrintJobTest, CopiesEachOnTheirOwnPagesAndGdpListingsBetween) {
  RecordingDevice d;
  EXPECT_EQ(PrintDrawingJob(D(), window_.View().ViewWindow, d, 0, false, {}),
            PrintStatus::kPrinted);
  EXPECT_EQ(d.page, 1);  // 0 copies print one
  RecordingDevice g;
  ASSERT_EQ(PrintDrawingJob(D(), window_.View().ViewWindow, g, 2, true, {}),
            PrintStatus::kPrinted);
  EXPECT_EQ(g.page, 4);
  for (int page : {2, 4}) {
    const auto texts = TextsOnPage(g, page);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "        TP0001 RAPID  X=.0000 Y=.0000 Z=.1000");
    EXPECT_EQ(texts[0].font, "Courier New");
    EXPECT_EQ(texts[0].points, shell::Program().EditorFontSize);
    EXPECT_EQ(texts[0].color, 1);
  }
}

// Every line of a long listing is printed once, top to bottom, with a new
// page whenever the next would not fit.
TEST_F(PrintJobTest, NoListingLineIsLostAtAPageEnd) {
  for (int slot = 2; slot <= 300; ++slot) D().ToolMotions[slot] = MakeMotion(1, slot, 0, 0);
  RecordingDevice d;
  ASSERT_EQ(PrintDrawingJob(D(), window_.View().ViewWindow, d, 1, true, {}),
            PrintStatus::kPrinted);
  const std::vector<std::string> want = GdpListing(D().ToolMotions, false);
  std::vector<std::string> printed;
  int pages = 0;
  double lastY = -1;
  int lastPage = 0;
  for (const auto& t : d.texts) {
    if (t.page == 1) continue;
    printed.push_back(t.text.substr(8));
    if (t.page != lastPage) {
      ++pages;
      EXPECT_EQ(t.y, 0);
    } else {
      EXPECT_GT(t.y, lastY);
    }
    EXPECT_LE(t.y + 10.0 / 60 * 1440, 14400);
    lastY = t.y;
    lastPage = t.page;
  }
  EXPECT_EQ(printed, want);
  EXPECT_GT(pages, 1);
}

TEST_F(PrintJobTest, ColoursAxesTextsAndBlockNumbers) {
  D().Entities[1] = MakeEntity(2, 1, 1, 0, 2, 2, 0, 0, 4);
  Entity text = MakeEntity(4, 1, 1, 0.25f);
  text.FontName = "Times";
  text.Text = "HELLO";
  D().Entities[2] = text;
  Entity flat = text;
  flat.R = 0;  // no height: left out, the job goes on
  flat.Text = "FLAT";
  D().Entities[3] = flat;
  D().ToolMotions[2] = MakeMotion(1, 1, 1, 0, 0, 0);
  D().ToolMotions[3] = MakeMotion(1, 2, 1, 0, 1, 1);
  window_.View().ViewWindow = {4, -1, 4, -1};
  for (const bool bw : {false, true}) {
    SCOPED_TRACE(bw ? "black and white" : "colour");
    shell::Program().BWPrintMode = bw;
    RecordingDevice d;
    ASSERT_EQ(PrintDrawingJob(D(), window_.View().ViewWindow, d, 1, true, {}),
            PrintStatus::kPrinted);
    // The two axes first, black, dash-dot-dot.
    ASSERT_GE(d.lines.size(), 2u);
    EXPECT_EQ(d.lines[0].color, 0);
    EXPECT_EQ(d.lines[0].style, LineStyle::DashDotDot);
    EXPECT_EQ(d.lines[2].color, bw ? 1 : 4);
    std::map<std::string, RecordingDevice::Text> byText;
    for (const auto& t : d.texts) byText[t.text] = t;
    EXPECT_EQ(byText.count("FLAT"), 0u);
    ASSERT_EQ(byText.count("HELLO"), 1u);
    const auto& hello = byText["HELLO"];
    EXPECT_EQ(hello.font, "Times");
    // Sized so that "A" is 0.25 high, its top 0.8 of that above the anchor.
    const double perInch = 5.0 / 0.8 / 10;  // world units per inch of this page
    EXPECT_NEAR(hello.points / 60.0 * perInch, 0.25, 1e-6);
    EXPECT_NEAR(hello.y, 1 + 0.8 * 0.25, 1e-6);
    EXPECT_EQ(hello.color, bw ? 1 : 11);
    // Block numbers in the font the entity pass left, at 8 points: odd ones
    // start at the end point, even ones end there.
    ASSERT_EQ(byText.count("2"), 1u);
    ASSERT_EQ(byText.count("3"), 1u);
    EXPECT_EQ(byText["3"].font, "Times");
    EXPECT_EQ(byText["3"].points, 8);
    EXPECT_FLOAT_EQ(byText["3"].x, 2);
    EXPECT_LT(byText["2"].x, 1);
    EXPECT_EQ(byText["2"].color, bw ? 1 : 12);
  }
}

TEST_F(PrintJobTest, CancelStopsThePassAndTheCopies) {
  int polls = 0;
  RecordingDevice d;
  const PrintStatus status =
      PrintDrawingJob(D(), window_.View().ViewWindow, d, 3, true, [&] { return ++polls < 50; });
  EXPECT_EQ(status, PrintStatus::kCancelled);
  EXPECT_EQ(polls, 50);
  EXPECT_EQ(d.page, 1);
}

}  // namespace
}  // namespace qbx::geometry::testing
