// Writing a thread-milling path of 1,000,000 helix records (step 0.36
// degrees, 1000 threads) into a temporary folder. Memory does not grow with
// the path: the records stream through the shared writer.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "generators/core/thread_mill.h"

namespace {

namespace fs = std::filesystem;

void BM_WriteThreadMill(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "qbx-tmill-bench-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  qbx::generators::ThreadMill p;
  p.step = 0.36f;
  p.threads = static_cast<float>(state.range(0));
  for (auto _ : state) {
    if (qbx::generators::WriteThreadMill(folder / "NCCODE.DAT", p) !=
        qbx::toolpath::ToolpathOutcome::kWritten) {
      state.SkipWithError("write failed");
    }
  }
  state.counters["records"] = static_cast<double>(qbx::generators::CountThreadMill(p));
  state.counters["bytes"] = static_cast<double>(fs::file_size(folder / "NCCODE.DAT"));
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["max_rss_kb"] = static_cast<double>(usage.ru_maxrss);
  fs::remove_all(folder);
}
BENCHMARK(BM_WriteThreadMill)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
