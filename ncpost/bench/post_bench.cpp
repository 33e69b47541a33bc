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
#include "toolpath/toolpath_file.h"

namespace {

using qbx::toolpath::ToolpathRecord;

ToolpathRecord Rec(int16_t code, double x, double y, double z, double f) {
  ToolpathRecord r;
  r.code = code;
  r.x = static_cast<float>(x);
  r.y = static_cast<float>(y);
  r.z = static_cast<float>(z);
  r.feed = static_cast<float>(f);
  return r;
}

// Blocks of 20 records: a rapid and a plunge, feed moves, a counter-
// clockwise and a clockwise arc, a half turn, a full circle, a rapid up, a
// drill pattern and a peck pattern with their cancel lines.
std::string GenerateToolpath(long records) {
  std::string text;
  text.reserve(static_cast<std::size_t>(records) * 64 + 16);
  unsigned seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
  };
  long written = 0;
  auto put = [&](const ToolpathRecord& r) {
    if (written < records) {
      qbx::toolpath::AppendRecordLine(text, r);
      ++written;
    }
  };
  while (written < records) {
    const double x = 10 * next(), y = 10 * next(), depth = -0.05 - next() * 0.2;
    const double feed = 5 + std::floor(next() * 4) * 2.5;
    const double r = 0.25 + next();
    put(Rec(0, x, y, 0.1, 0));
    put(Rec(1, x, y, depth, feed / 2));
    put(Rec(1, x + 1.23456, y, depth, feed));
    put(Rec(1, x + 1.23456, y + 0.98765, depth, feed));
    ToolpathRecord ccw = Rec(3, x + 1.23456 - r, y + 0.98765 + r, depth, feed);
    ccw.centerX = static_cast<float>(x + 1.23456 - r);
    ccw.centerY = static_cast<float>(y + 0.98765);
    put(ccw);
    ToolpathRecord cw = Rec(2, x + 1.23456, y + 0.98765, depth, feed);
    cw.centerX = ccw.centerX;
    cw.centerY = ccw.centerY;
    put(cw);
    ToolpathRecord half = Rec(3, x + 1.23456 - 2 * r, y + 0.98765, depth, feed);
    half.centerX = ccw.centerX;
    half.centerY = ccw.centerY;
    put(half);
    ToolpathRecord full = half;
    put(full);
    put(Rec(1, x, y, depth, feed));
    put(Rec(0, x, y, 0.1, feed));
    for (int i = 0; i < 4; ++i) {
      ToolpathRecord hole = Rec(81, x + i * 0.5, y - 1, -0.5, 4);
      hole.retractZ = 0.1f;
      put(hole);
    }
    put(Rec(80, x + 1.5, y - 1, -0.5, 4));
    for (int i = 0; i < 4; ++i) {
      ToolpathRecord hole = Rec(83, x + i * 0.5, y - 2, -0.75, 3);
      hole.retractZ = 0.1f;
      hole.peckDepth = 0.125f;
      put(hole);
    }
    put(Rec(80, x + 1.5, y - 2, -0.75, 3));
  }
  qbx::toolpath::AppendEndLine(text);
  return text;
}

const std::string& Toolpath(long records) {
  static std::map<long, std::string> cache;
  auto it = cache.find(records);
  if (it == cache.end()) it = cache.emplace(records, GenerateToolpath(records)).first;
  return it->second;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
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
