// Speed of the document commands that grow with the drawing: a long
// engraving appended entity by entity and drawn, the import of a large DXF
// file with its read and redraw (10,000 lines by the command itself; and
// 1,000,000 entities through the window's menu, as the user imports them,
// with the time until the wait box shows), and printing to PDF (Google
// Benchmark; the window offscreen). The import through the window names its
// file on its line (label) and gives the file's size (file_MB), the time to
// the first sign of life (wait_box_ms), the resident memory (rss_MB) and its
// ratio to the file (rss_per_file); the load of the machine is printed at the
// start and the end.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/testing/machine_load.h"
#include "shell/core/program_state.h"
#include "geometry/core/dxf_import.h"
#include "geometry/core/tables.h"
#include "geometry/ui/geom_window.h"
#include "geometry/ui/print_command.h"
#include "shell/ui/printer_service.h"
#include "shell/ui/prompter.h"
#include "shell/ui/wait_box.h"

using namespace qbx::geometry;
using qbx::tests::LoadAverage;
using qbx::tests::ResidentMegabytes;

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

// File > Import DXF of a drawing of 1,000,000 entities (lines, arcs,
// circles and points in turn), through the window's menu as the user runs
// it: the whole command, and the time until the wait box shows.
void BM_ImportMillionEntityDxfThroughTheWindow(benchmark::State& state) {
  Fixture& f = TheFixture();
  constexpr long kEntities = 1000000;
  const std::filesystem::path dxf = Folder() / "million.dxf";
  {
    std::ofstream out(dxf);
    out << "0\nSECTION\n2\nENTITIES\n";
    for (long i = 0; i < kEntities; ++i) {
      const double x = static_cast<double>(i % 1000) / 10, y = static_cast<double>(i / 1000) / 10;
      switch (i % 4) {
        case 0: out << "0\nLINE\n8\n0\n10\n" << x << "\n20\n" << y << "\n11\n" << x + 0.05 << "\n21\n" << y + 0.03 << "\n"; break;
        case 1: out << "0\nARC\n8\n0\n10\n" << x << "\n20\n" << y << "\n40\n0.04\n50\n15\n51\n200\n"; break;
        case 2: out << "0\nCIRCLE\n8\n0\n10\n" << x << "\n20\n" << y << "\n40\n0.02\n"; break;
        default: out << "0\nPOINT\n8\n0\n10\n" << x << "\n20\n" << y << "\n"; break;
      }
    }
    out << "0\nENDSEC\n0\nEOF\n";
  }
  const double fileMb = static_cast<double>(std::filesystem::file_size(dxf)) / 1e6;
  struct FirstShow : QObject {
    QElapsedTimer clock;
    double ms = -1;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Show && ms < 0) ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      return false;
    }
  } box;
  qbx::shell::WaitBox::Instance().installEventFilter(&box);
  for (auto _ : state) {
    f.drawing.State.Modified = false;
    f.prompter.QueueOpenFile(QString::fromStdString(dxf.string()));
    box.ms = -1;
    box.clock.start();
    if (!f.window.Trigger("inpdxf")) state.SkipWithError("the import did not run");
    state.PauseTiming();
    state.counters["wait_box_ms"] = box.ms;
    const double rss = ResidentMegabytes();
    state.counters["rss_MB"] = rss;
    state.counters["rss_per_file"] = rss / fileMb;
    state.counters["file_MB"] = fileMb;
    state.ResumeTiming();
  }
  qbx::shell::WaitBox::Instance().removeEventFilter(&box);
  char label[96];
  std::snprintf(label, sizeof label, "%.1f MB, %ld entities", fileMb, kEntities);
  state.SetLabel(label);
}
BENCHMARK(BM_ImportMillionEntityDxfThroughTheWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime();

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
  std::fprintf(stderr, "load at the start: %s\n", LoadAverage().c_str());
  benchmark::RunSpecifiedBenchmarks();
  std::fprintf(stderr, "load at the end: %s\n", LoadAverage().c_str());
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
