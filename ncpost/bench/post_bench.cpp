// Posting speed: a generated tool path of rapids, feed moves, arcs and drill
// cycles, posted for the default mill (and incrementally, and with arcs cut
// into chords). The time must grow linearly with the number of records.
// BM_PostFile posts files of 1,000,000 and 10,000,000 records as ncpost-run
// does (read in windows, the text handed on piece by piece); its peak_RSS_MB
// is the peak resident memory of that post alone, which must not grow with
// the file.
//
//   ncpost_bench [benchmark flags]
//   ncpost_bench --write-toolpath FILE [RECORDS]   writes the generated file
//   ncpost_bench --write-finishing FILE [RECORDS]  writes a 3-D finishing job
//                                                  (see generated_toolpath.h)
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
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

// Throws the text away, counting it.
class CountingSink : public qbx::ncpost::PostSink {
 public:
  bool Write(std::string_view piece) override {
    bytes += piece.size();
    benchmark::DoNotOptimize(piece.data());
    return true;
  }
  std::size_t bytes = 0;
};

// The peak resident memory from here on: the kernel's high-water mark is
// set back to the present size.
void ResetPeakMemory() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

double PeakMegabytesSinceReset() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return PeakMegabytes();
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
  }
  std::fclose(f);
  return kb / 1024.0;
}

bool WriteFile(const std::string& path, long records, bool finishing) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = true;
  const auto write = [&](std::string_view piece) {
    ok = ok && std::fwrite(piece.data(), 1, piece.size(), out) == piece.size();
  };
  if (finishing) {
    qbx::bench::GenerateFinishingJob(records, write);
  } else {
    qbx::bench::GenerateToolpath(records, write);
  }
  return std::fclose(out) == 0 && ok;
}

void BM_PostFile(benchmark::State& state) {
  const long records = state.range(0);
  const std::string path = "/tmp/ncpost_bench_" + std::to_string(::getpid()) + "_" +
                           std::to_string(records) + ".DAT";
  if (!WriteFile(path, records, true)) {
    state.SkipWithError("cannot write the tool-path file in /tmp");
    return;
  }
  const qbx::ncpost::MachineSettings settings;
  std::size_t bytes = 0;
  ResetPeakMemory();
  const double before = PeakMegabytesSinceReset();
  for (auto _ : state) {
    CountingSink sink;
    const qbx::ncpost::PostResult result = qbx::ncpost::RunPostFile(settings, path, sink);
    if (!result.complete) state.SkipWithError(result.Describe().c_str());
    bytes = sink.bytes;
  }
  state.counters["peak_RSS_MB"] = PeakMegabytesSinceReset();
  state.counters["peak_growth_MB"] = PeakMegabytesSinceReset() - before;
  std::error_code ec;
  state.counters["input_MB"] = static_cast<double>(std::filesystem::file_size(path, ec)) / 1e6;
  state.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * records);
  state.SetComplexityN(records);
}

BENCHMARK(BM_PostDefaultMill)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_PostIncrementalMill)->Arg(1000000)->Unit(benchmark::kMillisecond);
// The generated path's arcs give about seven chords per record at the
// tolerance of 0.001: 200,000 records stay inside the post's budget of
// 2,000,000 records.
BENCHMARK(BM_PostMillChords)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostFile)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && (std::strcmp(argv[1], "--write-toolpath") == 0 ||
                    std::strcmp(argv[1], "--write-finishing") == 0)) {
    const long records = argc >= 4 ? std::atol(argv[3]) : 1000000;
    if (!WriteFile(argv[2], records, std::strcmp(argv[1], "--write-finishing") == 0)) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
