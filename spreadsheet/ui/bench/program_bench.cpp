// Speed of the spreadsheet program's procedures (Google Benchmark, run by
// hand: build/bin/sheet_program_bench):
//   the painter onto a whole column and onto the whole sheet, a colour on
//   100 x 100 cells, a find without a match over a 1,000 x 256 used area, the
//   font combo's synchronisation with the system's fonts, start-up to the
//   first sheet.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include <cstdlib>
#include <memory>

#include "spreadsheet/control/sheet_control.h"
#include "spreadsheet/ui/main_frame.h"
#include "spreadsheet/ui/program_state.h"
#include "spreadsheet/core/sheet_procedures.h"
#include "spreadsheet/ui/sheet_window.h"
#include "shell/ui/prompter.h"

namespace {

using qbx::spreadsheet::ui::MainFrame;

// Gives A1 the formats the painter will copy. The cell is made active first because the format
// setters work on the selection.
void Source(qbx::spreadsheet::Book& b) {
  b.SetActiveCell(1, 1);
  b.SetPattern(1, 0x00FFFF, 0xFFFFFF);
  b.SetNumberFormat("#,##0.00");
  b.SetFont("DejaVu Sans", -240, true, false, false, false, 0xFF, false, false);
  b.SetBorder(-1, 1, 1, 1, 1, -1, 0xFFFFFFFF, 0, 0, 0, 0);
  // Some content in the target column and rows, as a real sheet has.
  for (int r = 1; r <= 2000; ++r) b.SetNumberRC(r, 3, r);
}

// Painting changes the book, so each pass gets a newly built one; otherwise later passes would
// paint onto cells that already have the formats. Building it happens while the clock is stopped.
void BM_PainterWholeColumn(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<qbx::spreadsheet::Book>();
    Source(*b);
    state.ResumeTiming();
    qbx::spreadsheet::PaintFormats(*b, {1, 1, 1, 1}, {1, 3, qbx::spreadsheet::Book::MaxRow(), 3});
  }
}
BENCHMARK(BM_PainterWholeColumn)->Unit(benchmark::kMillisecond);

// Works as the column case does, but the target also covers the source cell A1.
void BM_PainterWholeSheet(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<qbx::spreadsheet::Book>();
    Source(*b);
    state.ResumeTiming();
    qbx::spreadsheet::PaintFormats(*b, {1, 1, 1, 1}, {1, 1, qbx::spreadsheet::Book::MaxRow(), qbx::spreadsheet::Book::MaxCol()});
  }
}
BENCHMARK(BM_PainterWholeSheet)->Unit(benchmark::kMillisecond);

// A running program with its first sheet and no one at the prompts. The order of the members
// matters: they are destroyed from the last to the first, so the frame goes while the scripted
// prompter is still installed, and the override goes before the prompter it refers to.
struct Program {
  qbx::shell::ScriptedPrompter prompter;
  qbx::shell::PrompterOverride use{prompter};
  std::unique_ptr<MainFrame> frame;
  Program() {
    qbx::spreadsheet::ui::ResetProgram();
    frame = std::make_unique<MainFrame>();
    frame->Startup(QString());
    frame->show();
    QApplication::processEvents();
  }
  // Runs before the frame is destroyed, so no sheet still counts as changed when its window goes.
  ~Program() {
    for (auto* w : frame->Sheets()) w->SS().SetModified(false);
  }
};

void BM_ApplyColor100x100(benchmark::State& state) {
  Program p;
  qbx::spreadsheet::control::SheetControl& ss = *p.frame->ActiveBook();
  // Fills columns 1, 8, 15 and so on to 99, which makes 15 numbers a row and 1,500 in all; the
  // other cells of the block stay empty.
  for (int r = 1; r <= 100; ++r)
    for (int c = 1; c <= 100; c += 7) ss.book().SetNumberRC(r, c, r + c);
  int entry = 1;
  for (auto _ : state) {
    ss.SetSelection(1, 1, 100, 100);
    p.frame->ApplyColor(entry);
    // Steps through palette entries 1 to 56 and back to 1, so each pass applies a different entry
    // from the one before.
    entry = entry % 56 + 1;
  }
}
BENCHMARK(BM_ApplyColor100x100)->Unit(benchmark::kMillisecond);

void BM_FindNoMatch1000x256(benchmark::State& state) {
  qbx::spreadsheet::Book b;
  for (int r = 1; r <= 1000; ++r)
    for (int c = 1; c <= 256; ++c) {
      // Text and numbers alternate like a chessboard, so the search meets both kinds, 128,000
      // cells of each.
      if ((r + c) % 2) b.SetTextRC(r, c, "spindle");
      else b.SetNumberRC(r, c, r * 0.5 + c);
    }
  qbx::spreadsheet::FindOptions o;
  o.text = "collet";
  for (auto _ : state) {
    // Each search starts from the same cell in the middle of the used area, so no pass depends on
    // where the last one ended.
    b.SetActiveCell(500, 100);
    const qbx::spreadsheet::FindResult r = qbx::spreadsheet::FindNext(b, o);
    if (r.outcome != qbx::spreadsheet::FindOutcome::NotFound) state.SkipWithError("found something");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_FindNoMatch1000x256)->Unit(benchmark::kMillisecond);

void BM_SyncFontCombos(benchmark::State& state) {
  Program p;
  qbx::spreadsheet::ui::SheetWindow* sheet = p.frame->ActiveSheet();
  // The last font of the system's list: the search walks the whole list.
  const QString last = p.frame->FontCombo()->itemText(p.frame->FontCombo()->count() - 1);
  // Set once before the timing, so that the loop measures only the synchronisation.
  sheet->SS().book().SetFont(last.toStdString(), 12, false, false, false, false, 0, false, false);
  state.counters["fonts"] = p.frame->FontCombo()->count();
  for (auto _ : state) sheet->SyncFontCombos();
}
BENCHMARK(BM_SyncFontCombos)->Unit(benchmark::kMicrosecond);

void BM_StartupToFirstSheet(benchmark::State& state) {
  qbx::shell::ScriptedPrompter prompter;
  qbx::shell::PrompterOverride use(prompter);
  for (auto _ : state) {
    qbx::spreadsheet::ui::ResetProgram();
    auto frame = std::make_unique<MainFrame>();
    frame->Startup(QString());
    frame->show();
    // Handles the events that show() queued, so that this work counts as part of the start-up.
    QApplication::processEvents();
    if (frame->ActiveBook() == nullptr) state.SkipWithError("no sheet");
    // Taking the window down, with the events that leaves behind, is kept out of the measured
    // time.
    state.PauseTiming();
    frame.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFirstSheet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to be set before the QApplication is made, since Qt picks its platform plugin there. A
  // platform already chosen in the environment is kept.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
