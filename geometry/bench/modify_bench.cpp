// Rotate Entities over a full table with the picture drawn again, and the
// List All text of a full table. Run by hand: build/bin/geometry_modify_bench
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>

#include "shell/core/program_state.h"
#include "geometry/core/inquire_commands.h"
#include "geometry/core/tables.h"
#include "geometry/core/transform_commands.h"
#include "geometry/ui/geom_window.h"

namespace {

using namespace qbx::geometry;

// 10,000 mixed entities: lines, arcs, full circles, points and texts.
void Fill(Drawing& d) {
  for (int i = 1; i <= kTableSlots; ++i) {
    Entity e;
    e.Kind = static_cast<int16_t>(1 + i % 4);
    e.Color = static_cast<int16_t>(1 + i % 15);
    // Spreads the points over -5 to 4.95 in steps of 0.05 without a random source: i = 1 gives X1
    // = (37 - 100) / 20 = -3.15 and Y1 = (91 - 100) / 20 = -0.45. The pattern repeats every 200
    // slots.
    e.X1 = static_cast<float>((i * 37) % 200 - 100) / 20;
    e.Y1 = static_cast<float>((i * 91) % 200 - 100) / 20;
    if (e.Kind == entity_kind::kLine) {
      // The end is the start turned by 90 degrees about the origin, so line lengths vary with the
      // distance from it.
      e.X2 = -e.Y1;
      e.Y2 = e.X1;
    } else if (e.Kind == entity_kind::kArc) {
      e.R = 0.3f + 0.0001f * static_cast<float>(i);
      // Arcs with i % 8 == 3 run from 0 to 2 pi and are full circles; the others stay open, from
      // 0.4 to 5.9.
      e.A1 = i % 8 == 3 ? 0.0f : 0.4f;
      e.A2 = i % 8 == 3 ? 6.2831855f : 5.9f;
    } else if (e.Kind == entity_kind::kText) {
      e.R = 0.2f;
      e.FontName = "Arial";
      e.Text = "PART " + std::to_string(i);
    }
    d.Entities[i] = e;
  }
}

// The drawing is declared before the window that refers to it, so it is destroyed after it. Fill
// writes the slots directly and draws nothing, so the Redraw after it is what brings the entities
// into the picture.
struct Window {
  Drawing drawing;
  std::unique_ptr<GeomWindow> window;
  Window() {
    window = std::make_unique<GeomWindow>(drawing);
    window->Load();
    window->resize(1024, 768);
    window->show();
    Fill(drawing);
    window->Redraw();
  }
};

void BM_RotateAllEntitiesWithPicture(benchmark::State& state) {
  Window w;
  for (auto _ : state) {
    // The table is not filled again between passes: each one starts from what the pass before it
    // left.
    TransformEntities(w.drawing, *w.window, TransformMode::Rotate, true, {0.5f, -0.25f, 0.3f, 0});
  }
}
BENCHMARK(BM_RotateAllEntitiesWithPicture)->Unit(benchmark::kMillisecond);

void BM_ListAllText(benchmark::State& state) {
  auto d = std::make_unique<Drawing>();
  ResetForWindowLoad(*d);
  Fill(*d);
  for (auto _ : state) {
    std::string text = ListAllText(*d);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ListAllText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt chooses its platform when the application object is made, so this must come first. A value
  // the user has set is kept.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  qbx::shell::ResetProgramState();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
