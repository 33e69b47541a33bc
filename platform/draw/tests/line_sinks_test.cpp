// The painter and image line sinks on a small image.
#include "platform/draw/ui/line_sinks.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace qbx::draw {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;

// Pixels of rgb along row y from x0 to x1 (inclusive).
int CountInRow(const QImage& image, int y, int x0, int x1, QRgb rgb) {
  int n = 0;
  for (int x = x0; x <= x1; ++x) n += image.pixel(x, y) == rgb;
  return n;
}

class LineSinkTest : public testing::TestWithParam<ImageLineSink::Direct> {
 protected:
  QImage image_{QSize(64, 32), QImage::Format_RGB32};
  void SetUp() override { image_.fill(Qt::white); }
};

TEST_P(LineSinkTest, SolidLinesAreWholeAndDashedOnesHaveGapsEvenAfterThePainterWasUsedElsewhere) {
  QPainter painter;
  ImageLineSink sink(image_, painter, Qt::black, GetParam());
  painter.begin(&image_);
  const DeviceLine solid{2, 2, 61, 2}, dashed{2, 10, 61, 10}, again{2, 14, 61, 14},
      dots{2, 20, 61, 20};
  sink.Lines(LineStyle::kSolid, &solid, 1);
  sink.Lines(LineStyle::kDashed, &dashed, 1);
  // Someone else draws with the shared painter between two batches.
  painter.setPen(QPen(Qt::red, 3));
  painter.drawPoint(40, 28);
  sink.Lines(LineStyle::kDashed, &again, 1);
  sink.Lines(LineStyle::kDashDotDot, &dots, 1);
  painter.end();

  const QRgb black = QColor(Qt::black).rgb();
  EXPECT_EQ(CountInRow(image_, 2, 2, 61, black), 60);
  EXPECT_EQ(image_.pixel(1, 2), kWhite);
  EXPECT_EQ(image_.pixel(62, 2), kWhite);
  const int dashes = CountInRow(image_, 10, 2, 61, black);
  EXPECT_GT(dashes, 20);
  EXPECT_LT(dashes, 60);
  // Still one pixel wide, black and dashed: the sink's own pen came back.
  EXPECT_EQ(CountInRow(image_, 14, 2, 61, black), dashes);
  EXPECT_EQ(CountInRow(image_, 13, 0, 63, black) + CountInRow(image_, 15, 0, 63, black), 0);
  const int dotted = CountInRow(image_, 20, 2, 61, black);
  EXPECT_GT(dotted, 10);
  EXPECT_LT(dotted, 60);
  EXPECT_EQ(CountInRow(image_, 19, 0, 63, black) + CountInRow(image_, 21, 0, 63, black), 0);
}

TEST_P(LineSinkTest, ColourChangesReachBothThePixelsAndThePainter) {
  QPainter painter;
  ImageLineSink sink(image_, painter, Qt::black, GetParam());
  painter.begin(&image_);
  sink.SetColor(Qt::blue);
  const DeviceLine lines[] = {
      {5, 5, 6, 6},    // neighbours: set straight into the image
      {5, 12, 40, 12}, // a long line
  };
  sink.Lines(LineStyle::kSolid, lines, 2);
  const DeviceLine mark{5, 20, 40, 20};
  sink.Lines(LineStyle::kMark, &mark, 1);
  painter.end();
  const QRgb blue = QColor(Qt::blue).rgb();
  EXPECT_EQ(image_.pixel(5, 5), blue);
  EXPECT_EQ(image_.pixel(6, 6), blue);
  EXPECT_EQ(CountInRow(image_, 12, 5, 40, blue), 36);
  EXPECT_EQ(CountInRow(image_, 20, 5, 40, blue), 36);
}

TEST_P(LineSinkTest, LinesReachingOutsideTheImageAreClippedNotWrittenPast) {
  QPainter painter;
  ImageLineSink sink(image_, painter, Qt::black, GetParam());
  painter.begin(&image_);
  const DeviceLine lines[] = {
      {-1000, 4, 1000, 4},       // across the whole image
      {63, 31, 64, 32},          // neighbours, one outside
      {-5, -5, -1000000, 70},    // nowhere in the image
  };
  sink.Lines(LineStyle::kSolid, lines, 3);
  painter.end();
  const QRgb black = QColor(Qt::black).rgb();
  EXPECT_EQ(CountInRow(image_, 4, 0, 63, black), 64);
  EXPECT_EQ(image_.pixel(63, 31), black);
  EXPECT_EQ(CountInRow(image_, 0, 0, 63, black), 0);
}

INSTANTIATE_TEST_SUITE_P(Direct, LineSinkTest,
                         testing::Values(ImageLineSink::Direct::kNeighbours,
                                         ImageLineSink::Direct::kAllSolid));

}  // namespace
}  // namespace qbx::draw
