// Speed of a full repaint of the sheet control on a 1920 x 1080 view.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/control/grid_view.h"

namespace {

// Makes a shown control with a filled sheet; the caller owns it. The cell values come from row and
// column alone, so each run paints the same content.
qbx::spreadsheet::control::SheetControl* MakeBook() {
  auto* b = new qbx::spreadsheet::control::SheetControl;
  qbx::spreadsheet::Book& book = b->book();
  for (int r = 1; r <= 400; ++r)
    for (int c = 1; c <= 60; ++c) {
      // Every fifth column is text and the others are numbers, so both kinds of cell are painted.
      // Row 1, column 1 gets 38 / 3.
      if (c % 5 == 0) book.SetTextRC(r, c, "Part " + std::to_string(r));
      else book.SetNumberRC(r, c, (r * 31 + c * 7) % 1000 / 3.0);
    }
  // The format calls act on the current selection, so each selection must come right before them:
  // the number format goes to the first 20 columns, border and pattern to row 1.
  book.SetSelection(1, 1, 400, 20);
  book.SetNumberFormat("#,##0.00;[Red](#,##0.00)");
  book.SetSelection(1, 1, 1, 60);
  book.SetBorder(1, -1, -1, -1, -1, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
  book.SetPattern(1, 0xC0C0C0, 0xFFFFFF);
  b->resize(1920, 1080);
  b->show();
  // Lets the pending show and resize events run, so that the grid has its size before an image is
  // made from it.
  QApplication::processEvents();
  return b;
}

void Repaint(benchmark::State& state, int zoom) {
  // Static, because the library may call a benchmark several times to find its iteration count.
  // Both zooms share this control, so the scale is set on every call.
  static qbx::spreadsheet::control::SheetControl* book = MakeBook();
  book->SetViewScale(zoom);
  auto* grid = book->findChild<qbx::spreadsheet::control::GridView*>("grid");
  QImage image(grid->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    grid->render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
}

// The first paint of a fresh control: every shown text is made.
void FirstPaint(benchmark::State& state, int zoom) {
  for (auto _ : state) {
    // Building and deleting the control is kept out of the time; just the render counts.
    state.PauseTiming();
    qbx::spreadsheet::control::SheetControl* book = MakeBook();
    book->SetViewScale(zoom);
    auto* grid = book->findChild<qbx::spreadsheet::control::GridView*>("grid");
    QImage image(grid->size(), QImage::Format_ARGB32_Premultiplied);
    state.ResumeTiming();
    grid->render(&image);
    benchmark::DoNotOptimize(image.bits());
    state.PauseTiming();
    delete book;
    state.ResumeTiming();
  }
}

void BM_Repaint100(benchmark::State& s) { Repaint(s, 100); }
void BM_FirstPaint100(benchmark::State& s) { FirstPaint(s, 100); }
void BM_FirstPaint25(benchmark::State& s) { FirstPaint(s, 25); }
// The count is fixed because the library would choose it from the timed part alone and so repeat
// the far slower untimed setup many times.
BENCHMARK(BM_FirstPaint100)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstPaint25)->Unit(benchmark::kMillisecond)->Iterations(10);
void BM_Repaint25(benchmark::State& s) { Repaint(s, 25); }
BENCHMARK(BM_Repaint100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint25)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must be set before QApplication is made, which picks the platform then. A value from the
  // environment wins.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
