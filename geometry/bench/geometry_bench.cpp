// Full tables through the geometry file and the DXF export, and appending
// a whole table. Run by hand: build/bin/geometry_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "shell/core/program_state.h"
#include "geometry/core/dxf_export.h"
#include "geometry/core/geometry_file.h"
#include "geometry/core/scripted_window.h"
#include "geometry/core/tables.h"

namespace {

using namespace qbx::geometry;

// The first call makes the folder and later calls return the same path. The process id in the name
// keeps two runs at the same time from writing over each other's files.
std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() /
             ("qbx-geometry-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

// The entity depends on i alone, so repeated runs handle the same data. The kind cycles through 1
// to 4 with i % 4, and a field the kind does not use stays 0. Coordinates differ from slot to
// slot: i = 1000 gives X1 = 1 - 3.5 = -2.5 and Y1 = 12.75 - 0.7 = 12.05.
Entity Sample(int i) {
  Entity e;
  e.Kind = static_cast<int16_t>(1 + i % 4);
  e.Color = static_cast<int16_t>(i % 16);
  e.X1 = 0.001f * i - 3.5f;
  e.Y1 = 12.75f - 0.0007f * i;
  e.R = e.Kind == entity_kind::kArc ? 0.5f + 0.0001f * i : 0.0f;
  e.X2 = e.Kind == entity_kind::kLine ? e.X1 + 1.25f : 0.0f;
  e.Y2 = e.Kind == entity_kind::kLine ? e.Y1 - 0.333f : 0.0f;
  e.A1 = e.Kind == entity_kind::kArc ? 0.001f * i : 0.0f;
  e.A2 = e.Kind == entity_kind::kArc ? 6.2831855f - 0.0003f * i : 0.0f;
  if (e.Kind == entity_kind::kText) {
    e.FontName = "Arial";
    e.Text = "PART " + std::to_string(i);
  }
  return e;
}

// For kinds 0 and 1, P4 and P5 repeat the P1 and P2 of motion i - 1, as if each move began where
// the last one ended: i = 5 goes from (0.04, -0.08) to (0.05, -0.10). Kinds 2 and 3 hold a fixed
// radius and two angles in P3 to P5 instead.
ToolMotion SampleMotion(int i) {
  ToolMotion m;
  m.Kind = static_cast<int16_t>(i % 4);
  m.Color = 12;
  m.Layer = 1;
  m.P1 = 0.01f * i;
  m.P2 = -0.02f * i;
  m.P3 = m.Kind >= 2 ? 0.75f : -0.5f;
  m.P4 = m.Kind >= 2 ? 1.25f : 0.01f * (i - 1);
  m.P5 = m.Kind >= 2 ? 3.5f : -0.02f * (i - 1);
  m.P6 = -0.5f;
  m.Feed = 5;
  return m;
}

// Built on first use and then shared by the write, format, read and export benchmarks, so none of
// them may change it. Slots count from 1, hence the loop up to and including kTableSlots.
Drawing& FullDrawing() {
  static Drawing* drawing = [] {
    auto* d = new Drawing;
    ClearAll(*d);
    for (int i = 1; i <= kTableSlots; ++i) {
      d->Entities[i] = Sample(i);
      d->ToolMotions[i] = SampleMotion(i);
    }
    return d;
  }();
  return *drawing;
}

void BM_WriteFullGeometryFile(benchmark::State& state) {
  Drawing& d = FullDrawing();
  qbx::shell::ScriptedAnswers answers;
  ScriptedWindow window(answers);
  const std::string target = (BenchFolder() / "FULL.QBG").string();
  for (auto _ : state) {
    // A new copy for each pass: whatever the call does to its path, the next pass and the size
    // taken below still use target.
    std::string path = target;
    if (!WriteGeometryFile(d, window, path)) state.SkipWithError("write failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(target));
}
BENCHMARK(BM_WriteFullGeometryFile)->Unit(benchmark::kMillisecond);

// The same bytes without the disk: what formatting costs.
void BM_FormatFullGeometryFile(benchmark::State& state) {
  Drawing& d = FullDrawing();
  for (auto _ : state) benchmark::DoNotOptimize(GeometryFileText(d));
}
BENCHMARK(BM_FormatFullGeometryFile)->Unit(benchmark::kMillisecond);

void BM_ReadFullGeometryFile(benchmark::State& state) {
  std::string path = (BenchFolder() / "READ.QBG").string();
  qbx::shell::ScriptedAnswers answers;
  ScriptedWindow window(answers);
  // The file to read is written once, before the timed loop.
  WriteGeometryFile(FullDrawing(), window, path);
  Drawing d;
  for (auto _ : state) {
    // Emptying the tables is inside the timed part, so the result is the cost of clearing plus
    // reading.
    ClearAll(d);
    if (ReadGeometryFile(d, window, path) != ReadStatus::kRead) state.SkipWithError("read failed");
  }
}
BENCHMARK(BM_ReadFullGeometryFile)->Unit(benchmark::kMillisecond);

void BM_ExportDxfOfTenThousandEntities(benchmark::State& state) {
  Drawing& d = FullDrawing();
  qbx::shell::ScriptedAnswers answers;
  ScriptedWindow window(answers);
  const std::string path = (BenchFolder() / "FULL.DXF").string();
  for (auto _ : state) {
    // The export asks for its file name through the window, so one answer has to be queued for
    // each pass.
    answers.QueueFile(path);
    if (!WriteDxf(d, window)) state.SkipWithError("export failed");
    // Drops what the window recorded in this pass; otherwise the record would grow with the number
    // of passes.
    window.ClearCalls();
  }
}
BENCHMARK(BM_ExportDxfOfTenThousandEntities)->Unit(benchmark::kMillisecond);

void BM_AddTenThousandEntities(benchmark::State& state) {
  Drawing d;
  qbx::shell::ScriptedAnswers answers;
  ScriptedWindow window(answers);
  // Without this the time would include recording each draw call, not just adding entities.
  window.SetRecordDraws(false);
  std::vector<Entity> entities;
  for (int i = 1; i <= kTableSlots; ++i) entities.push_back(Sample(i));
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass must start from empty tables, since one pass adds kTableSlots entities. The
    // clearing is not timed.
    ClearAll(d);
    state.ResumeTiming();
    for (const Entity& e : entities) AddEntity(d, window, e);
  }
}
BENCHMARK(BM_AddTenThousandEntities)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Runs after the last benchmark. If a filter left out those that use files, this call makes the
  // folder and removes it at once.
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
