// Speed and memory of the NC editor window and the results window on a long
// NC program, driven through the real windows offscreen, each case beside the
// bare editing component doing the same with the same text in the same run.
//
// The programs are generated: a program of 1,000,000 lines (about 47 MB)
// unless QBX_BENCH_LINES asks for another size, and the same program on one
// line (its line breaks made blanks but the last) unless
// QBX_BENCH_LONG_LINE_MB asks for a one-line program of that many megabytes.
//
// The cases, each to the next painted screen where the user sees the result:
// open; the first renumbering after an open; renumbering again; its undo;
// Find of a word on the last line and F3; Save As; five renumberings in a
// row; and the results window taking in a post of as many lines the way the
// post processor hands it over (piece by piece, then shown). Each runs five
// times (read the medians). Every line names its file (label), and its
// counters give the resident memory (rss_MB) and its ratio to that file's
// size (rss_per_file), and where the bare component can do the same, its
// time (bare_ms: a QsciScintilla of the same size given the same bytes by
// its plain calls, the renumbering's changed range replaced, SCI_UNDO) and
// the ratio of the window's time to it (vs_bare). The load of the machine is
// printed at the start (Load Average) and at the end.
//
//     build/bin/editor_window_bench --benchmark_filter=Open
//     QBX_BENCH_LINES=10000000 build/bin/editor_window_bench
#include <benchmark/benchmark.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/testing/machine_load.h"
#include "shell/core/document_table.h"
#include "shell/core/program_state.h"
#include "shell/core/resequence.h"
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
using qbx::tests::LoadAverage;
using qbx::tests::ResidentMegabytes;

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

// The program's blocks on one line: every CR LF but the last made a blank
// (the comments keep their parentheses, so the line is read as the blocks
// were), after a block number in place of the program's "%" and O lines, so
// that renumbering changes the line. Of about mb megabytes when asked, by
// blocks taken from the start.
std::string GenerateLongLine(const std::string& program, double mb) {
  std::string text = "N5 G90 ";
  text.reserve(program.size());
  const std::size_t limit = mb > 0 ? static_cast<std::size_t>(mb * 1e6) : program.size();
  const std::size_t blocks = program.find("\r\n", program.find("\r\n") + 2) + 2;
  for (std::size_t i = blocks; i < program.size() && text.size() < limit; ++i) {
    if (program[i] == '\r') continue;
    text += program[i] == '\n' ? ' ' : program[i];
  }
  text.back() = '\r';
  text += '\n';
  return text;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A program file of the bench: its path, size and how it is named on the
// bench's lines.
struct ProgramFile {
  fs::path path;
  double megabytes = 0;
  std::string label;
};

// The files, the frame of a running program and a prompter that answers
// every question, made once for all cases.
class Workbench {
 public:
  static Workbench& Get() {
    if (!instance_) instance_.reset(new Workbench);
    return *instance_;
  }
  // The windows go before the application does.
  static void Release() { instance_.reset(); }
  // The program files go with the bench (tens of megabytes each run).
  ~Workbench() {
    frame_.reset();
    std::error_code error;
    fs::remove_all(dir_, error);
  }

  const ProgramFile& Program() const { return program_; }
  const ProgramFile& LongLine() {
    if (longLine_.path.empty()) {
      const char* env = std::getenv("QBX_BENCH_LONG_LINE_MB");
      const std::string text =
          GenerateLongLine(GenerateProgram(Lines()), env != nullptr ? std::max(0.01, std::atof(env)) : 0);
      longLine_ = Write("LONGLINE.TAP", text);
      char label[96];
      std::snprintf(label, sizeof label, "%.1f MB on one line", longLine_.megabytes);
      longLine_.label = label;
    }
    return longLine_;
  }
  const fs::path& Dir() const { return dir_; }
  MainFrame& Frame() { return *frame_; }

  EditorWindow* Open(const ProgramFile& file) {
    EditorWindow* doc = frame_->OpenDocumentFile(QString::fromStdString(file.path.string()));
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
    program_ = Write("BIG.TAP", GenerateProgram(Lines()));
    char label[96];
    std::snprintf(label, sizeof label, "%.1f MB, %lld lines", program_.megabytes,
                  static_cast<long long>(Lines()));
    program_.label = label;
    SetPrompter(&prompter_);
    frame_ = std::make_unique<MainFrame>();
    frame_->StartUp({});
  }

  ProgramFile Write(const char* name, const std::string& text) const {
    ProgramFile file;
    file.path = dir_ / name;
    file.megabytes = static_cast<double>(text.size()) / 1e6;
    std::ofstream(file.path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return file;
  }

  static inline std::unique_ptr<Workbench> instance_;
  fs::path dir_;
  ProgramFile program_;
  ProgramFile longLine_;
  ScriptedPrompter prompter_;
  std::unique_ptr<MainFrame> frame_;
};

// The bare editing component beside the window: a QsciScintilla of the
// size of the window's text box, shown, given the bytes the box holds by its
// plain calls, with its notices as they come.
class BareComponent {
 public:
  BareComponent(const EditorWindow& window, std::string_view bytes)
      : size_(window.Text1()->size()), bytes_(bytes) {}

  // Puts the text in and paints: seconds.
  double Open() {
    const Clock::time_point start = Clock::now();
    box_ = std::make_unique<QsciScintilla>();
    box_->resize(size_);
    box_->show();
    Send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    Send(QsciScintillaBase::SCI_APPENDTEXT, bytes_.size(), bytes_.data());
    Send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    Send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    Send(QsciScintillaBase::SCI_SETSAVEPOINT);
    return Paint(start);
  }
  // The renumbering's change made as the window makes it, and painted.
  double Renumber(const ReseqSettings& settings) {
    const std::string_view before = Text();
    std::string after = Resequence(before, settings);
    const TextChange change = ChangedRange(before, after);
    const Clock::time_point start = Clock::now();
    Send(QsciScintillaBase::SCI_SETTARGETRANGE, change.start, static_cast<long>(change.start + change.removed));
    Send(QsciScintillaBase::SCI_REPLACETARGET, change.inserted, after.data() + change.start);
    return Paint(start);
  }
  double Undo() {
    const Clock::time_point start = Clock::now();
    Send(QsciScintillaBase::SCI_UNDO);
    return Paint(start);
  }
  void Close() { box_.reset(); }

 private:
  long Send(unsigned int message, unsigned long w = 0, long l = 0) { return box_->SendScintilla(message, w, l); }
  long Send(unsigned int message, unsigned long w, const char* l) { return box_->SendScintilla(message, w, l); }
  std::string_view Text() const {
    const long length = box_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    return {static_cast<const char*>(box_->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER)),
            static_cast<std::size_t>(length)};
  }
  double Paint(Clock::time_point start) {
    box_->viewport()->repaint();
    QCoreApplication::processEvents();
    return SecondsSince(start);
  }

  QSize size_;
  std::string bytes_;
  std::unique_ptr<QsciScintilla> box_;
};

// One repetition's figures: the window's time, the bare component's, and
// memory (taken right after the window's part) against the case's own file.
void Report(benchmark::State& state, const ProgramFile& file, double seconds, double rss,
            double bareSeconds = 0) {
  state.SetIterationTime(seconds);
  state.SetLabel(file.label);
  state.counters["file_MB"] = file.megabytes;
  state.counters["rss_MB"] = rss;
  state.counters["rss_per_file"] = rss / file.megabytes;
  if (bareSeconds > 0) {
    state.counters["bare_ms"] = bareSeconds * 1e3;
    state.counters["vs_bare"] = seconds / bareSeconds;
  }
}

void Paint(EditorWindow* doc) {
  doc->SubWindow()->repaint();
  QCoreApplication::processEvents();
}

// Open to the first painted screen.
void OpenCase(benchmark::State& state, const ProgramFile& file) {
  Workbench& bench = Workbench::Get();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    EditorWindow* doc = bench.Open(file);
    const double seconds = SecondsSince(start);
    const double rss = ResidentMegabytes();
    BareComponent bare(*doc, doc->Text1()->Text());
    const double bareSeconds = bare.Open();
    bare.Close();
    Report(state, file, seconds, rss, bareSeconds);
    bench.Close(doc);
  }
}

// The first renumbering after an open, to the next painted screen. The
// bare component works after the window has closed (its memory apart).
void FirstRenumberCase(benchmark::State& state, const ProgramFile& file) {
  Workbench& bench = Workbench::Get();
  const ReseqSettings settings;
  for (auto _ : state) {
    EditorWindow* doc = bench.Open(file);
    const Clock::time_point start = Clock::now();
    ApplyResequence(doc->Editor(), settings);
    Paint(doc);
    const double seconds = SecondsSince(start);
    const double rss = ResidentMegabytes();
    doc->UndoRedo();
    BareComponent bare(*doc, doc->Text1()->Text());
    bench.Close(doc);
    bare.Open();
    const double bareSeconds = bare.Renumber(settings);
    bare.Close();
    Report(state, file, seconds, rss, bareSeconds);
  }
}

// Renumbering again after a renumbering and its undo, or that undo, each to
// the next painted screen; then the same by the bare component, after the
// window has closed.
void RepeatedCase(benchmark::State& state, const ProgramFile& file, bool timeUndo) {
  Workbench& bench = Workbench::Get();
  const ReseqSettings settings;
  for (auto _ : state) {
    EditorWindow* doc = bench.Open(file);
    auto renumber = [&] {
      const Clock::time_point start = Clock::now();
      ApplyResequence(doc->Editor(), settings);
      Paint(doc);
      return SecondsSince(start);
    };
    auto undo = [&] {
      const Clock::time_point start = Clock::now();
      doc->UndoRedo();
      Paint(doc);
      return SecondsSince(start);
    };
    // Not the first renumbering after the open.
    renumber();
    undo();
    const double renumbered = renumber();
    const double rssRenumbered = ResidentMegabytes();
    const double undone = undo();
    const double rssUndone = ResidentMegabytes();
    BareComponent bare(*doc, doc->Text1()->Text());
    bench.Close(doc);
    bare.Open();
    bare.Renumber(settings);
    bare.Undo();
    const double bareRenumbered = bare.Renumber(settings);
    const double bareUndone = bare.Undo();
    bare.Close();
    if (timeUndo) {
      Report(state, file, undone, rssUndone, bareUndone);
    } else {
      Report(state, file, renumbered, rssRenumbered, bareRenumbered);
    }
  }
}

void BM_Open(benchmark::State& state) { OpenCase(state, Workbench::Get().Program()); }
void BM_FirstRenumberAfterOpen(benchmark::State& state) {
  FirstRenumberCase(state, Workbench::Get().Program());
}
void BM_Renumber(benchmark::State& state) { RepeatedCase(state, Workbench::Get().Program(), false); }
void BM_UndoRenumbering(benchmark::State& state) {
  RepeatedCase(state, Workbench::Get().Program(), true);
}

void BM_OpenLongLine(benchmark::State& state) { OpenCase(state, Workbench::Get().LongLine()); }
void BM_FirstRenumberLongLine(benchmark::State& state) {
  FirstRenumberCase(state, Workbench::Get().LongLine());
}
void BM_RenumberLongLine(benchmark::State& state) {
  RepeatedCase(state, Workbench::Get().LongLine(), false);
}
void BM_UndoLongLineRenumbering(benchmark::State& state) {
  RepeatedCase(state, Workbench::Get().LongLine(), true);
}

void BM_FiveRenumberingsInARow(benchmark::State& state) {
  Workbench& bench = Workbench::Get();
  for (auto _ : state) {
    EditorWindow* doc = bench.Open(bench.Program());
    const Clock::time_point start = Clock::now();
    ReseqSettings settings;
    for (int i = 0; i < 5; ++i) {
      settings.start = 10 + i;
      ApplyResequence(doc->Editor(), settings);
    }
    Paint(doc);
    Report(state, bench.Program(), SecondsSince(start), ResidentMegabytes());
    bench.Close(doc);
  }
}

void BM_FindOnLastLineAndF3(benchmark::State& state) {
  Workbench& bench = Workbench::Get();
  EditorWindow* doc = bench.Open(bench.Program());
  Program().FindText = "qzx";
  Program().FindDirection = 1;
  Program().FindMatchCase = false;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    doc->Editor().GoTo(0);
    Program().FindFirstTime = true;
    FindInActiveEditor(bench.Frame());  // the Find button
    doc->Editor().GoTo(0);
    FindNextCommand(bench.Frame(), nullptr);  // F3
    Report(state, bench.Program(), SecondsSince(start), ResidentMegabytes());
  }
  if (SelectedText(doc->Editor()) != QStringLiteral("QZX")) state.SkipWithError("not found");
  bench.Close(doc);
}

void BM_SaveAs(benchmark::State& state) {
  Workbench& bench = Workbench::Get();
  EditorWindow* doc = bench.Open(bench.Program());
  const fs::path target = bench.Dir() / "SAVED.TAP";
  for (auto _ : state) {
    fs::remove(target);
    QString path = QString::fromStdString(target.string());
    const Clock::time_point start = Clock::now();
    if (bench.Frame().SaveDocumentAs(doc, path) != MainFrame::SaveResult::Saved) {
      state.SkipWithError("not saved");
    }
    Report(state, bench.Program(), SecondsSince(start), ResidentMegabytes());
  }
  if (fs::file_size(target) != fs::file_size(bench.Program().path)) state.SkipWithError("other bytes");
  bench.Close(doc);
}

// The results window given a post as the post processor hands it over: in
// pieces of 1 MB as they are written (room made for the whole once 4 MB are
// in), then shown to its first painted screen; the bare component is given
// the same bytes at once.
void BM_ResultsWindowShowsAPost(benchmark::State& state) {
  Workbench& bench = Workbench::Get();
  const ProgramFile& file = bench.Program();
  const std::string program = GenerateProgram(Lines());
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  for (auto _ : state) {
    double seconds = 0;
    double rss = 0;
    const Clock::time_point start = Clock::now();
    auto* form = new ResultsForm;
    for (std::size_t at = 0; at < program.size(); at += kPiece) {
      form->AppendLatin1(std::string_view(program).substr(at, kPiece));
      if (at == 4 * kPiece) form->ReserveLatin1(program.size() + kPiece);
    }
    // Shown modally: timed to its first painted screen, then closed.
    QTimer::singleShot(0, [&seconds, &rss, start] {
      if (QWidget* shown = QApplication::activeModalWidget()) {
        shown->repaint();
        QCoreApplication::processEvents();
        seconds = SecondsSince(start);
        rss = ResidentMegabytes();
        shown->close();
      }
    });
    ResultsForm::ShowAndDelete(form);
    Report(state, file, seconds, rss);
  }
}

#define QBX_WINDOW_BENCH(name) \
  BENCHMARK(name)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseManualTime()

QBX_WINDOW_BENCH(BM_Open);
QBX_WINDOW_BENCH(BM_FirstRenumberAfterOpen);
QBX_WINDOW_BENCH(BM_Renumber);
QBX_WINDOW_BENCH(BM_UndoRenumbering);
QBX_WINDOW_BENCH(BM_FindOnLastLineAndF3);
QBX_WINDOW_BENCH(BM_SaveAs);
QBX_WINDOW_BENCH(BM_FiveRenumberingsInARow);
QBX_WINDOW_BENCH(BM_ResultsWindowShowsAPost);
QBX_WINDOW_BENCH(BM_OpenLongLine);
QBX_WINDOW_BENCH(BM_FirstRenumberLongLine);
QBX_WINDOW_BENCH(BM_RenumberLongLine);
QBX_WINDOW_BENCH(BM_UndoLongLineRenumbering);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::fprintf(stderr, "load at the start: %s\n", LoadAverage().c_str());
  benchmark::RunSpecifiedBenchmarks();
  std::fprintf(stderr, "load at the end: %s\n", LoadAverage().c_str());
  benchmark::Shutdown();
  Workbench::Release();
  return 0;
}
