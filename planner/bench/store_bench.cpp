// Reading a month of events from a store of 50,000, and opening that store.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>

#include "../tests/store_test_support.h"
#include "core/sqlite_store.h"

namespace {

using namespace qbx;

// 50,000 events of one resource, about 27 a day over five years.
const std::filesystem::path& BigStore() {
  static planner::testing::TempFolder folder;
  static const std::filesystem::path file = [] {
    const auto path = folder.Path() / "Data" / "qbdata.sqlite3";
    {
      planner::SqliteStore store(path);
      store.AddResource({calendar::kNoRecord, "Cell 1", ""});
    }
    // One transaction for the lot: a commit per event would time the disk.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Events (ResourceID, StartTime, EndTime, Description, Category)"
                       " VALUES (1, ?1, ?2, ?3, ?4)",
                       -1, &insert, nullptr);
    const calendar::DateTime first{{2024, 1, 1}, 6, 0, 0};
    for (int i = 0; i < 50000; ++i) {
      const auto start = calendar::AddMinutes(first, static_cast<std::int64_t>(i) * 53);
      const std::string a = calendar::ToIso(start);
      const std::string b = calendar::ToIso(calendar::AddMinutes(start, 45));
      const std::string text = "Job " + std::to_string(i);
      sqlite3_bind_text(insert, 1, a.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, b.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, text.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(insert, 4, i % 10);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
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
