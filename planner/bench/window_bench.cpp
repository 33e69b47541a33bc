// The month view painting a month of 2,000 events, and the planner's start
// (store opened, window built and shown) over 50,000 events. Offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "planner/tests/store_test_support.h"
#include "planner/bench/bench_store.h"
#include "platform/calendar/ui/calendar_link.h"
#include "platform/calendar/ui/month_view.h"
#include "planner/ui/planner_window.h"
#include "shell/ui/prompter.h"

namespace {

using namespace qbx;

void BM_MonthViewPaint2000Events(benchmark::State& state) {
  planner::testing::TempFolder folder;
  const auto file = folder.Path() / "Data" / "qbdata.sqlite3";
  // 2,000 events in March 2026, about 65 a day.
  planner::bench::FillEvents(file, 2000, {{2026, 3, 1}, 0, 0, 0}, 22);
  // The store opens after FillEvents has closed its own connection. It is declared before the link
  // and the view, so it is destroyed after both, and the pointer given to the link stays valid for
  // as long as they use it.
  planner::SqliteStore store(file);
  calendar::CalendarLink link;
  link.SetStore(&store);
  // FillEvents writes its events for resource 1. The last of them starts 1999 * 22 = 43,978
  // minutes after 1 March, at 12:58 on 31 March, so the date below shows a month filled to its
  // end.
  link.SetResourceId(1);
  link.SetDate(QDate(2026, 3, 15));
  calendar::MonthView view(link);
  view.resize(320, 239);
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // A full refresh: the month's events read again, then painted.
    emit link.dataChanged();
    view.render(&image);
  }
}
BENCHMARK(BM_MonthViewPaint2000Events)->Unit(benchmark::kMillisecond);

void BM_StartWith50000Events(benchmark::State& state) {
  planner::testing::TempFolder folder;
  const auto file = folder.Path() / "Data" / "qbdata.sqlite3";
  planner::bench::FillEvents(file, 50000, {{2024, 1, 1}, 6, 0, 0}, 53);
  shell::ScriptedPrompter prompter;
  shell::PrompterOverride override(prompter);
  for (auto _ : state) {
    planner::PlannerWindow form(file);
    form.show();
    // Showing a window leaves its painting to the event loop, so the pending events are handled
    // here to bring the first paint into the measured time.
    QApplication::processEvents();
    benchmark::DoNotOptimize(form.Link().ResourceId());
  }
}
BENCHMARK(BM_StartWith50000Events)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The platform is chosen when QApplication is built, so the variable must be set before it. A
  // value from the environment is kept.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
