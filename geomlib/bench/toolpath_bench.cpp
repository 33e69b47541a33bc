// Tool-path generators writing NCCODE.DAT, file included: a polygon pocket of
// about 10^4 rings and a facing of about 10^6 records.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "geomlib/core/face_milling.h"
#include "geomlib/core/polygon_pocket.h"
#include "geomlib/core/toolpath_sink.h"

namespace {

namespace fs = std::filesystem;

fs::path Folder() {
  // Made on first use and shared by both benchmarks. mkdtemp fills in the X's in place, so it
  // needs a writable string, and the path copies the result before that string goes.
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "qbx-path-bench-XXXXXX").string();
    return fs::path(::mkdtemp(pattern.data()));
  }();
  return folder;
}

void BM_PocketRegular50GonStepover001(benchmark::State& state) {
  std::string points;
  // Corners on a circle of radius 100, as "x,y," with a comma after the last one too.
  for (int i = 0; i < 50; ++i) {
    const double a = 2 * M_PI * i / 50;
    points += std::to_string(100 * std::cos(a)) + "," + std::to_string(100 * std::sin(a)) + ",";
  }
  qbx::geomlib::PocketParams p;
  p.toolDiameter = 0.02f;
  // The polygon's sides lie about 99.8 from its centre, so steps of 0.01 give nearly 10,000 rings.
  p.stepover = 0.01f;
  p.zDepth = -1;
  p.zClear = 1;
  p.feed = 10;
  long records = 0;
  for (auto _ : state) {
    qbx::geomlib::ToolpathSink sink(Folder() / "NCCODE.DAT");
    if (qbx::geomlib::PolygonPocket(p, 50, points.c_str(), sink) != 0) {
      state.SkipWithError("status");
    }
    // Read while this pass's sink still exists; the counter reports one pass, not a total.
    records = sink.Records();
  }
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_PocketRegular50GonStepover001)->Unit(benchmark::kMillisecond);

void BM_FaceMillionRecords(benchmark::State& state) {
  qbx::geomlib::FaceMillingParams p;
  p.width = 4;
  p.height = 500;
  // 500 / 0.001 is 500,000 steps over the height; two records a step would make the million.
  p.stepover = 0.001f;
  p.zClear = 1;
  p.zDepth = -0.1f;
  p.sideClear = 1;
  p.feed = 10;
  p.linkFeed = 50;
  p.toolDiameter = 0.002f;
  long records = 0;
  for (auto _ : state) {
    qbx::geomlib::ToolpathSink sink(Folder() / "NCCODE.DAT");
    if (qbx::geomlib::MillFace(p, sink) != 0) state.SkipWithError("status");
    records = sink.Records();
  }
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_FaceMillionRecords)->Unit(benchmark::kMillisecond);

}  // namespace
