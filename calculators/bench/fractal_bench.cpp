// One whole fractal picture at 800 x 600, column by column as the window
// draws it: the time of the picture and of the slowest column (one drawing
// slice of the window), in processor time of this thread.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "calculators/core/mandelbrot.h"

namespace {

// This thread's processor time in milliseconds: a column's own cost, without
// the time other programs on the machine took meanwhile.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_FractalPicture(benchmark::State& state) {
  const auto width = static_cast<int32_t>(state.range(0));
  const auto height = static_cast<int32_t>(state.range(1));
  std::vector<uint8_t> column;
  double slowestColumnMs = 0;
  for (auto _ : state) {
    qbx::calculators::MandelbrotPicture picture(width, height);
    double cx = -2.0;
    for (int32_t px = 0; px <= picture.Width(); ++px) {
      const double start = ThreadMs();
      picture.Column(cx, column);
      benchmark::DoNotOptimize(column.data());
      slowestColumnMs = std::max(slowestColumnMs, ThreadMs() - start);
      cx += picture.Dx();
    }
  }
  state.counters["slowest_column_ms"] = slowestColumnMs;
}
BENCHMARK(BM_FractalPicture)->Args({800, 600})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
