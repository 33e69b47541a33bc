// Reading a month of events from a store of 50,000, and opening that store.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "planner/tests/store_test_support.h"
#include "planner/bench/bench_store.h"
#include "planner/core/sqlite_store.h"

namespace {

using namespace qbx;

// 50,000 events of one resource, about 27 a day over five years.
const std::filesystem::path& BigStore() {
  static planner::testing::TempFolder folder;
  static const std::filesystem::path file = [] {
    const auto path = folder.Path() / "Data" / "qbdata.sqlite3";
    planner::bench::FillEvents(path, 50000, {{2024, 1, 1}, 6, 0, 0}, 53);
    return path;
  }();
  return file;
}

void BM_EventsOf31Days(benchmark::State& state) {
  planner::SqliteStore store(BigStore());
  std::size_t n = 0;
  for (auto _ : state) {
    auto events = store.Events(1, {{2025, 6, 1}}, {{2025, 7, 2}});
    n = events.size();
    benchmark::DoNotOptimize(events);
  }
  state.counters["events"] = static_cast<double>(n);
}
BENCHMARK(BM_EventsOf31Days)->Unit(benchmark::kMillisecond);

void BM_OpenStore(benchmark::State& state) {
  BigStore();
  for (auto _ : state) {
    planner::SqliteStore store(BigStore());
    benchmark::DoNotOptimize(store.Resources());
  }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
