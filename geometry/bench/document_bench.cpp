// Speed of the document commands that grow with the drawing: a long
// engraving appended entity by entity and drawn, the import of a large DXF
// file with its read and redraw, and printing to PDF (Google Benchmark; the
// window offscreen).
#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "shell/core/program_state.h"
#include "geometry/core/dxf_import.h"
#include "geometry/core/tables.h"
#include "geometry/ui/geom_window.h"
#include "geometry/ui/print_command.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/prompter.h"

using namespace qbx::geometry;

namespace {

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() / ("qbx-docbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

// The window with its dialogs answered at once (OK) and the prompter's file
// dialogs scripted.
class BenchWindow : public GeomWindow {
 public:
  using GeomWindow::GeomWindow;
  DialogResult ShowDialog(DialogModel& model) override { return {model.okButton}; }
};

struct Fixture {
  Fixture() : window(drawing) {
    override_ = std::make_unique<qbx::shell::PrompterOverride>(prompter);
    window.Load();
    window.resize(1000, 750);
    window.show();
    QApplication::processEvents();
  }
  Drawing drawing;
  qbx::shell::ScriptedPrompter prompter;
  std::unique_ptr<qbx::shell::PrompterOverride> override_;
  BenchWindow window;
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_AppendTenThousandEntitiesDrawn(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    state.PauseTiming();
    ClearAll(f.drawing);
    f.window.Redraw();
    state.ResumeTiming();
    for (int i = 0; i < kTableSlots; ++i) {
      Entity e;
      e.Kind = entity_kind::kLine;
      e.Color = 11;
      e.X1 = static_cast<float>(i % 100) / 20 - 2.5f;
      e.Y1 = static_cast<float>(i / 100) / 25 - 2;
      e.X2 = e.X1 + 0.04f;
      e.Y2 = e.Y1 + 0.03f;
      AddEntity(f.drawing, f.window, e);
    }
  }
  state.counters["entities"] = f.drawing.Entities.LowestFree() == 0 ? kTableSlots : -1;
  state.counters["picture_px"] = f.window.Picture()->Image().width();
}
BENCHMARK(BM_AppendTenThousandEntitiesDrawn)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportTenThousandLineDxf(benchmark::State& state) {
  Fixture& f = TheFixture();
  const std::string dxf = (Folder() / "big.dxf").string();
  {
    std::ofstream out(dxf);
    out << "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < kTableSlots; ++i) {
      out << "0\nLINE\n8\n0\n10\n" << i % 100 << "\n20\n" << i / 100 << "\n11\n" << i % 100 + 0.5
          << "\n21\n" << i / 100 + 0.25 << "\n";
    }
    out << "0\nENDSEC\n0\nEOF\n";
  }
  for (auto _ : state) {
    f.drawing.State.Modified = false;
    f.prompter.QueueOpenFile(QString::fromStdString(dxf));
    ImportDxfCommand(f.drawing, f.window);
  }
}
BENCHMARK(BM_ImportTenThousandLineDxf)->Unit(benchmark::kMillisecond)->Iterations(3);

void FillForPrint(Drawing& d, WindowView& view, bool entities) {
  ClearAll(d);
  for (int i = 1; i <= kTableSlots; ++i) {
    const float x = static_cast<float>(i % 100) / 10 - 5;
    const float y = static_cast<float>(i / 100) / 10 - 5;
    if (entities) {
      Entity& e = d.Entities[i];
      e.Kind = entity_kind::kLine;
      e.X1 = x;
      e.Y1 = y;
      e.X2 = x + 0.08f;
      e.Y2 = y + 0.05f;
    }
    ToolMotion& m = d.ToolMotions[i];
    m.Kind = i % 5 == 0 ? motion_kind::kRapid : motion_kind::kLinear;
    m.Color = 12;
    m.P1 = x + 0.1f;
    m.P2 = y;
    m.P4 = x;
    m.P5 = y;
  }
  view.ViewWindow = {5.5f, -5.5f, 5.5f, -5.5f};
}

void PrintToPdf(benchmark::State& state, bool gdp) {
  Fixture& f = TheFixture();
  f.drawing.State.ShowTool = -1;
  FillForPrint(f.drawing, f.window.View(), !gdp);
  const QString pdf = QString::fromStdString((Folder() / "print.pdf").string());
  qbx::shell::PdfPrinterService service(pdf);
  qbx::shell::PrinterServiceOverride use(service);
  qbx::shell::PrintRequest request;
  request.outputFile = pdf;
  for (auto _ : state) {
    if (RunPrintJob(f.drawing, request, gdp, f.window, {}) != PrintStatus::kPrinted) {
      state.SkipWithError("the job did not print");
    }
  }
}
void BM_PrintTenThousandLinesAndMotions(benchmark::State& state) { PrintToPdf(state, false); }
void BM_PrintGdpTenThousandMotions(benchmark::State& state) { PrintToPdf(state, true); }
BENCHMARK(BM_PrintTenThousandLinesAndMotions)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PrintGdpTenThousandMotions)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
