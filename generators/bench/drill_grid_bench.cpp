// Writing a 1000 x 1000 grid of holes (1,000,000 drill records) into a
// temporary folder. Memory does not grow with the grid: the records stream
// through the writer's chunks.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "generators/core/drill_writer.h"

namespace {

namespace fs = std::filesystem;

void BM_WriteGrid(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "qbx-grid-bench-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  const auto side = static_cast<float>(state.range(0));
  qbx::generators::GridPattern grid{0, 0, side, side, 0.5f, 1.0f, 15.0f};
  qbx::toolpath::DrillCycleParams params{-0.5f, 0.1f, 0.25f, 5.0f, 81};
  for (auto _ : state) {
    const auto outcome = qbx::generators::WriteGridPattern(folder / "NCCODE.DAT", grid, params);
    if (outcome != qbx::toolpath::ToolpathOutcome::kWritten) state.SkipWithError("write failed");
  }
  state.counters["records"] = static_cast<double>(state.range(0) * state.range(0));
  state.counters["bytes"] = static_cast<double>(fs::file_size(folder / "NCCODE.DAT"));
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["max_rss_kb"] = static_cast<double>(usage.ru_maxrss);
  fs::remove_all(folder);
}
BENCHMARK(BM_WriteGrid)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
