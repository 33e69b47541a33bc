// Posting speed: a generated tool path of rapids, feed moves, arcs and drill
// cycles, posted for the default mill (and incrementally, and with arcs cut
// into chords). The time must grow linearly with the number of records.
//
//   ncpost_bench [benchmark flags]
//   ncpost_bench --write-toolpath FILE [RECORDS]   writes the generated file
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "ncpost/core/post_processor.h"
#include "ncpost/bench/generated_toolpath.h"
#include "platform/toolpath/toolpath_file.h"

namespace {

using qbx::bench::GenerateToolpath;
using qbx::bench::PeakMegabytes;
using qbx::bench::Rec;


const std::string& Toolpath(long records) {
  static std::map<long, std::string> cache;
  auto it = cache.find(records);
  if (it == cache.end()) it = cache.emplace(records, GenerateToolpath(records)).first;
  return it->second;
}


void Post(benchmark::State& state, const qbx::ncpost::MachineSettings& settings) {
  const long records = state.range(0);
  const std::string& text = Toolpath(records);
  std::size_t bytes = 0;
  for (auto _ : state) {
    qbx::ncpost::PostOutput out = qbx::ncpost::RunPost(settings, text);
    if (!out.result.complete) state.SkipWithError(out.result.Describe().c_str());
    bytes = out.text.size();
    benchmark::DoNotOptimize(out.text.data());
  }
  state.SetItemsProcessed(state.iterations() * records);
  state.SetComplexityN(records);
  state.counters["input_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["peak_RSS_MB"] = PeakMegabytes();
}

void BM_PostDefaultMill(benchmark::State& state) { Post(state, qbx::ncpost::MachineSettings{}); }

void BM_PostIncrementalMill(benchmark::State& state) {
  qbx::ncpost::MachineSettings s;
  s.Absolute = 0;
  Post(state, s);
}

void BM_PostMillChords(benchmark::State& state) {
  qbx::ncpost::MachineSettings s;
  s.ARCTYPE = 6;
  Post(state, s);
}

BENCHMARK(BM_PostDefaultMill)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_PostIncrementalMill)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostMillChords)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--write-toolpath") == 0) {
    const long records = argc >= 4 ? std::atol(argv[3]) : 1000000;
    const std::string text = GenerateToolpath(records);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
    std::fclose(out);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
