// A 31-day day-view report of 1,000 events printed to PDF, from the store to
// the finished file. Offscreen. QBX_KEEP_PDF names a file to keep the last
// print in (to look at it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <cstdlib>

#include "planner/tests/store_test_support.h"
#include "planner/bench/bench_store.h"
#include "platform/calendar/ui/page_renderer.h"

namespace {

using namespace qbx;

void BM_DayViewMonthTo1000EventsPdf(benchmark::State& state) {
  planner::testing::TempFolder folder;
  const auto file = folder.Path() / "Data" / "qbdata.sqlite3";
  // 1,000 events over March 2026, about 32 a day, 44 minutes apart.
  planner::bench::FillEvents(file, 1000, {{2026, 3, 1}, 0, 0, 0}, 44);
  planner::SqliteStore store(file);
  auto formats = calendar::DesignPrintFormats();
  const calendar::PrintFormat& format = formats[0];
  const calendar::PrinterSettings settings;
  const auto dates = calendar::ReportDates({2026, 3, 1}, {2026, 3, 31}, format);
  const QString pdf = QString::fromStdString((folder.Path() / "report.pdf").string());
  int pages = 0;
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QPainter painter(&printer);
    pages = calendar::PaintReport(painter, printer, format, settings, {&store, 1}, dates);
    painter.end();
  }
  state.counters["pages"] = pages;
  if (const char* keep = std::getenv("QBX_KEEP_PDF")) {
    QFile::remove(QString::fromLocal8Bit(keep));
    QFile::copy(pdf, QString::fromLocal8Bit(keep));
  }
}
BENCHMARK(BM_DayViewMonthTo1000EventsPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
