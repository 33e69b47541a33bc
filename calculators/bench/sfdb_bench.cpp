// The speed and feed table at 10,000 records: opening and ordering it by
// NAME, OPER, and one Update that rewrites the whole file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

#include "calculators/core/sfdb.h"
#include "platform/dbf/dbf_schema.h"
#include "platform/dbf/dbf_table.h"
#include "platform/dbf/record_set.h"

namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps concurrent runs apart. Both benchmarks of one process
// share that name, so a leftover folder is cleared before a fresh table is made.
fs::path MakeTable(size_t records) {
  const fs::path folder = fs::temp_directory_path() / ("qbx_sfdb_bench_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  qbx::dbf::CreateEmptyTable(folder, qbx::calculators::SfdbSchema());
  auto table = qbx::dbf::Table::Open(folder, "SFDB.DBF");
  // A fixed seed makes the same records on each run, so that timings can be compared.
  std::mt19937 random(7);
  const char* opers[] = {"MILL", "TURN", "DRILL", "TAP", "REAM"};
  for (size_t i = 0; i < records; ++i) {
    table->Append({{0, "MATERIAL " + std::to_string(random() % 100000)},
                   {1, std::string(opers[random() % 5])},
                   {2, std::string("CARBIDE")},
                   {3, static_cast<double>(random() % 1000)},
                   {4, (random() % 1000) / 100000.0},
                   {5, std::string("generated record for the benchmark")}});
  }
  // Must come before the return, because the callers open the file anew through their own
  // RecordSet.
  table->Commit();
  return folder;
}

// OPER orders the records whose random NAME comes up more than once.
qbx::dbf::RecordSource Source() {
  return {qbx::calculators::kSfdbFileName, qbx::dbf::RecordFilter::All(), {"NAME", "OPER"}};
}

void BM_SfdbOpenAndOrder(benchmark::State& state) {
  const fs::path folder = MakeTable(static_cast<size_t>(state.range(0)));
  // The table is built before the loop, so only opening, ordering and closing the set are timed.
  for (auto _ : state) {
    qbx::dbf::RecordSet rs(folder, Source());
    benchmark::DoNotOptimize(rs.RecordCount());
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_SfdbOpenAndOrder)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SfdbUpdate(benchmark::State& state) {
  const fs::path folder = MakeTable(static_cast<size_t>(state.range(0)));
  qbx::dbf::RecordSet rs(folder, Source());
  // Rises by 1 per pass, the first stored value being 101, so each Update has a changed value to
  // write. SPEED is not in the sort order, so the record keeps its place.
  double speed = 100;
  for (auto _ : state) {
    rs.Edit();
    rs.SetField("SPEED", speed += 1);
    rs.Update();
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_SfdbUpdate)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
