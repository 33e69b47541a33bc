// Speed and memory of the NC editor window and the results window on a long
// NC program, driven through the real windows offscreen: open to the first
// painted screen, renumbering the whole program and its undo, Find of a word
// on the last line and F3, Save As, five renumberings in a row, and the
// results window taking in a post of as many lines. The same for a program
// of about 19 MB on one line (a post that wrote no line breaks but the last):
// open, renumbering and its undo, each to the next painted screen.
//
// The program is generated: 1,000,000 lines (about 45 MB) unless
// QBX_BENCH_LINES asks for another size; the one-line program has 19 MB
// unless QBX_BENCH_LONG_LINE_MB asks for another size. Each case runs five
// times; read the medians. The counters give the resident memory (rss_MB) and its ratio to
// the file's size (rss_per_file).
//
//     build/bin/editor_window_bench --benchmark_filter=Open
//     QBX_BENCH_LINES=10000000 build/bin/editor_window_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiSubWindow>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "shell/core/document_table.h"
#include "shell/core/program_state.h"
#include "shell/ui/editor_text.h"
#include "shell/ui/find_dialog.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/editor_window.h"
#include "shell/ui/nc_text_box.h"
#include "shell/ui/prompter.h"
#include "shell/ui/reseq_dialog.h"
#include "shell/ui/results_form.h"

namespace {

namespace fs = std::filesystem;
using namespace qbx::shell;

std::int64_t Lines() {
  const char* env = std::getenv("QBX_BENCH_LINES");
  return env != nullptr ? std::max<std::int64_t>(10, std::atoll(env)) : 1000000;
}

// A mill program of CAM blocks with N words, comments and a word found only
// on its last line; lines end with CR LF.
std::string GenerateProgram(std::int64_t lines) {
  static const char* const kBlocks[] = {
      "N10 G01 X125.4375 Y-32.2500 Z-1.5000 F200.0 (FINISH PASS 3)",
      "G02 X20.0000 Y0.0000 I5.0000 J0.0000 F150.0",
      "(ROUGH PASS - TOOL 2 - 12MM END MILL)",
      "N123456 G00 Z5.0000 M08 (RAPID TO CLEARANCE)",
      "X40.0000 Y25.0000 Z-2.2500 A12.500 B0.000 (CLEAR)",
      "N0007 G01 Z-2.0000 F150.0 S2400 M03",
  };
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * 46);
  text += "%\r\nO1000 (BENCH)\r\n";
  for (std::int64_t i = 2; i < lines - 1; ++i) {
    text += kBlocks[i % 6];
    text += "\r\n";
  }
  text += "M30 (END OF PROGRAM QZX)\r\n";
  return text;
}

std::size_t LongLineBytes() {
  const char* env = std::getenv("QBX_BENCH_LONG_LINE_MB");
  const double mb = env != nullptr ? std::max(0.01, std::atof(env)) : 19.0;
  return static_cast<std::size_t>(mb * 1e6);
}

// The same blocks, with numbers that differ, separated by blanks on one line
// of about bytes bytes that ends with CR LF.
std::string GenerateLongLine(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 64);
  for (std::int64_t i = 0; text.size() < bytes; ++i) {
    text += "N" + std::to_string(10 * i) + " G01 X" + std::to_string(i % 1000) + ".25 Y-" +
            std::to_string(i % 777) + ".5 F200. ";
  }
  text += "M30\r\n";
  return text;
}

double ResidentMegabytes() {
  long pages = 0;
  long resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f != nullptr) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

// The program's file, the frame of a running program and a prompter that
// answers every question, made once for all cases.
class Workbench {
 public:
  static Workbench& Get() {
    if (!instance_) instance_.reset(new Workbench);
    return *instance_;
  }
  // The windows go before the application does.
  static void Release() { instance_.reset(); }

  const fs::path& File() const { return file_; }
  const fs::path& LongLineFile() {
    if (longLineFile_.empty()) {
      longLineFile_ = dir_ / "LONGLINE.TAP";
      const std::string program = GenerateLongLine(LongLineBytes());
      std::ofstream(longLineFile_, std::ios::binary)
          .write(program.data(), static_cast<std::streamsize>(program.size()));
    }
    return longLineFile_;
  }
  double FileMegabytes() const { return static_cast<double>(fileSize_) / 1e6; }
  const fs::path& Dir() const { return dir_; }
  MainFrame& Frame() { return *frame_; }

  EditorWindow* Open() { return Open(file_); }
  EditorWindow* Open(const fs::path& file) {
    EditorWindow* doc = frame_->OpenDocumentFile(QString::fromStdString(file.string()));
    // The first painted screen.
    doc->SubWindow()->repaint();
    QCoreApplication::processEvents();
    return doc;
  }

  void Close(EditorWindow* doc) {
    doc->SetUnloading(true);
    doc->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

 private:
  Workbench() {
    dir_ = fs::temp_directory_path() / ("qbx-editor-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "windows");
    ::setenv("QBX_WINDOWS_DIR", (dir_ / "windows").c_str(), 1);
    file_ = dir_ / "BIG.TAP";
    {
      const std::string program = GenerateProgram(Lines());
      fileSize_ = program.size();
      std::ofstream(file_, std::ios::binary).write(program.data(),
                                                    static_cast<std::streamsize>(program.size()));
    }
    SetPrompter(&prompter_);
    frame_ = std::make_unique<MainFrame>();
    frame_->StartUp({});
  }

  static inline std::unique_ptr<Workbench> instance_;
  fs::path dir_;
  fs::path file_;
  fs::path longLineFile_;
  std::size_t fileSize_ = 0;
  ScriptedPrompter prompter_;
  std::unique_ptr<MainFrame> frame_;
};

void Report(benchmark::State& state) {
  const double rss = ResidentMegabytes();
  state.counters["rss_MB"] = rss;
  state.counters["rss_per_file"] = rss / Workbench::Get().FileMegabytes();
  state.counters["file_MB"] = Workbench::Get().FileMegabytes();
}

void BM_OpenToFirstPaint(benchmark::State& state) {
  Workbench& bench = Workbench::Get();
  for (auto _ : state) {
    EditorWindow* doc = bench.Open();
    state.PauseTiming();
    Report(state);
    bench.Close(doc);
    state.ResumeTiming();
  }
}

// Renumbers the whole program (the one in file, else the 1,000,000-line one)
// and takes it back with Undo/Redo, timing the one or the other, each to the
// next painted screen.
void RenumberAndUndo(benchmark::State& state, bool timeUndo, const fs::path& file = {}) {
  Workbench& bench = Workbench::Get();
  EditorWindow* doc = file.empty() ? bench.Open() : bench.Open(file);
  const ReseqSettings settings;
  auto paint = [doc] {
    doc->SubWindow()->repaint();
    QCoreApplication::processEvents();
  };
  for (auto _ : state) {
    if (timeUndo) state.PauseTiming();
    ApplyResequence(doc->Editor(), settings);
    paint();
    if (timeUndo) {
      state.ResumeTiming();
    } else {
      state.PauseTiming();
    }
    doc->UndoRedo();
    paint();
    if (!timeUndo) state.ResumeTiming();
  }
  Report(state);
  bench.Close(doc);
}

void BM_RenumberWholeProgram(benchmark::State& state) { RenumberAndUndo(state, false); }
void BM_UndoRenumbering(benchmark::State& state) { RenumberAndUndo(state, true); }

void BM_FiveRenumberingsInARow(benchmark::State& state) {
  Workbench& bench = Workbench::Get();
  for (auto _ : state) {
    state.PauseTiming();
    EditorWindow* doc = bench.Open();
    state.ResumeTiming();
    ReseqSettings settings;
    for (int i = 0; i < 5; ++i) {
      settings.start = 10 + i;
      ApplyResequence(doc->Editor(), settings);
    }
    state.PauseTiming();
    Report(state);
    bench.Close(doc);
    state.ResumeTiming();
  }
}

void BM_FindOnLastLineAndF3(benchmark::State& state) {
  Workbench& bench = Workbench::Get();
  EditorWindow* doc = bench.Open();
  Program().FindText = "qzx";
  Program().FindDirection = 1;
  Program().FindMatchCase = false;
  for (auto _ : state) {
    doc->Editor().GoTo(0);
    Program().FindFirstTime = true;
    FindInActiveEditor(bench.Frame());  // the Find button
    doc->Editor().GoTo(0);
    FindNextCommand(bench.Frame(), nullptr);  // F3
  }
  if (SelectedText(doc->Editor()) != QStringLiteral("QZX")) state.SkipWithError("not found");
  state.counters["searches"] = 2;
  bench.Close(doc);
}

void BM_SaveAs(benchmark::State& state) {
  Workbench& bench = Workbench::Get();
  EditorWindow* doc = bench.Open();
  const fs::path target = bench.Dir() / "SAVED.TAP";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(target);
    QString path = QString::fromStdString(target.string());
    state.ResumeTiming();
    if (bench.Frame().SaveDocumentAs(doc, path) != MainFrame::SaveResult::Saved) {
      state.SkipWithError("not saved");
    }
  }
  if (fs::file_size(target) != fs::file_size(bench.File())) state.SkipWithError("other bytes");
  bench.Close(doc);
}

void BM_ResultsWindowShowsAPost(benchmark::State& state) {
  Workbench& bench = Workbench::Get();
  const std::string program = GenerateProgram(Lines());
  const QString post = QString::fromLatin1(program.data(), static_cast<qsizetype>(program.size()));
  for (auto _ : state) {
    ResultsForm form;
    form.SetText(post);
    form.show();
    form.repaint();
    QCoreApplication::processEvents();
    state.PauseTiming();
    Report(state);
    state.ResumeTiming();
  }
  (void)bench;
}

// The one-line program: open to the first painted screen.
void BM_OpenLongLine(benchmark::State& state) {
  Workbench& bench = Workbench::Get();
  const fs::path& file = bench.LongLineFile();
  for (auto _ : state) {
    EditorWindow* doc = bench.Open(file);
    state.PauseTiming();
    Report(state);
    bench.Close(doc);
    state.ResumeTiming();
  }
}

// The one-line program renumbered, or that renumbering undone.
void BM_RenumberLongLine(benchmark::State& state) {
  RenumberAndUndo(state, false, Workbench::Get().LongLineFile());
}
void BM_UndoLongLineRenumbering(benchmark::State& state) {
  RenumberAndUndo(state, true, Workbench::Get().LongLineFile());
}

#define QBX_WINDOW_BENCH(name) \
  BENCHMARK(name)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime()

QBX_WINDOW_BENCH(BM_OpenToFirstPaint);
QBX_WINDOW_BENCH(BM_RenumberWholeProgram);
QBX_WINDOW_BENCH(BM_UndoRenumbering);
QBX_WINDOW_BENCH(BM_FindOnLastLineAndF3);
QBX_WINDOW_BENCH(BM_SaveAs);
QBX_WINDOW_BENCH(BM_FiveRenumberingsInARow);
QBX_WINDOW_BENCH(BM_ResultsWindowShowsAPost);
QBX_WINDOW_BENCH(BM_OpenLongLine);
QBX_WINDOW_BENCH(BM_RenumberLongLine);
QBX_WINDOW_BENCH(BM_UndoLongLineRenumbering);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Workbench::Release();
  return 0;
}
