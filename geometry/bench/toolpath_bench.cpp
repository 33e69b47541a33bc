// Cut All over long chains and many strokes, and Generate NC-CODE of a full
// motion table. Run by hand: build/bin/toolpath_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "shell/core/program_state.h"
#include "geometry/core/tables.h"
#include "geometry/core/scripted_window.h"
#include "geometry/core/toolpath_commands.h"

namespace {

using namespace qbx::geometry;

std::filesystem::path BenchFile() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() /
             ("qbx-toolpath-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder / "NCCODE.DAT";
}

Entity LineOf(float x1, float y1, float x2, float y2) {
  Entity e;
  e.Kind = entity_kind::kLine;
  e.Color = 11;
  e.X1 = x1;
  e.Y1 = y1;
  e.X2 = x2;
  e.Y2 = y2;
  return e;
}

// A fresh drawing filled by fill, then Cut All without lift from (x, y).
template <typename Fill>
void CutAllBench(benchmark::State& state, Fill fill, float x, float y) {
  qbx::shell::ResetProgramState();
  for (auto _ : state) {
    state.PauseTiming();
    auto drawing = std::make_unique<Drawing>();
    ResetForWindowLoad(*drawing);
    fill(*drawing);
    qbx::shell::ScriptedAnswers answers;
    ScriptedWindow window(answers);
    window.SetRecordDraws(false);
    answers.QueueMessage(qbx::shell::MessageAnswer::No);
    window.QueueInput({ScriptedWindow::Input::Click, x, y, 0});
    state.ResumeTiming();
    CutAllCommand(*drawing, window);
    benchmark::DoNotOptimize(drawing->State.ToolX);
  }
}

// 9,999 lines end to end, the first stored in the last slot.
void BM_CutAllReversedChain(benchmark::State& state) {
  CutAllBench(state, [](Drawing& d) {
    for (int i = 0; i < 9999; ++i) {
      d.Entities[9999 - i] = LineOf(0.01f * i, 0, 0.01f * (i + 1), 0);
    }
  }, 0, 0);
}
BENCHMARK(BM_CutAllReversedChain)->Unit(benchmark::kMillisecond);

// 5,000 strokes that touch nothing.
void BM_CutAllDisjointStrokes(benchmark::State& state) {
  CutAllBench(state, [](Drawing& d) {
    for (int i = 0; i < 5000; ++i) {
      const float x = 0.1f * (i % 100), y = 0.1f * (i / 100);
      d.Entities[i + 1] = LineOf(x, y, x + 0.05f, y + 0.03f);
    }
  }, 0, 0);
}
BENCHMARK(BM_CutAllDisjointStrokes)->Unit(benchmark::kMillisecond);

// Every motion slot used, arcs among the straight moves.
void BM_GenerateFullTable(benchmark::State& state) {
  qbx::shell::ResetProgramState();
  auto drawing = std::make_unique<Drawing>();
  ResetForWindowLoad(*drawing);
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    ToolMotion m;
    m.Color = 12;
    m.Feed = 5;
    if (slot % 2 == 0) {
      // A half circle from the previous end (slot - 1, 0) to (slot + 1, 0).
      m.Kind = motion_kind::kClockwise;
      m.P1 = static_cast<float>(slot);
      m.P3 = 1;
      m.P4 = 3.14159265f;
      m.P5 = 0;
      m.P6 = -0.5f;
    } else {
      m.Kind = motion_kind::kLinear;
      m.P1 = static_cast<float>(slot);
      m.P3 = -0.5f;
    }
    drawing->ToolMotions[slot] = m;
  }
  qbx::shell::ScriptedAnswers answers;
  ScriptedWindow window(answers);
  window.SetRecordDraws(false);
  for (auto _ : state) {
    GenerateNcCode(*drawing, window, BenchFile());
  }
  if (!answers.Messages().empty()) state.SkipWithError(answers.Messages().front().c_str());
}
BENCHMARK(BM_GenerateFullTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
