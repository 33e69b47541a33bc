// Tool-path viewer speed on 1,000,000-record files: opening the viewer
// window (reading the file, fitting, drawing the picture) and redrawing a
// zoom, plus the reading and the drawing on their own.
//
//   ncview_bench [benchmark flags]
//   ncview_bench --toolpath FILE [benchmark flags]   also measures FILE
//
// Paths: "mixed" (the finishing job the generators write and the user opens:
// 70 % feed moves, 20 % arcs on a unit circle, 10 % rapids, over 100 x 100),
// "blocks" (blocks of 20 records: rapids, plunge, feed moves, four arcs of
// which one a full circle, two drill patterns with their cycle ends, all over
// a 10 x 10 area), "surface" (a zig-zag finishing path of short feed moves
// over 100 x 100). The windows open offscreen; an open is timed until the
// window is painted. Every line names its file (label: size and records);
// the counters give the peak resident memory (peak_RSS_MB) and its ratio to
// the file (peak_per_file). The load of the machine is printed at the start
// and the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "ncpost/core/toolpath_view.h"
#include "ncpost/ui/ncview.h"
#include "ncpost/ui/ncview_render.h"
#include "ncpost/bench/generated_toolpath.h"
#include "platform/testing/machine_load.h"
#include "platform/toolpath/toolpath_file.h"

namespace {

using qbx::bench::GenerateToolpath;
using qbx::bench::PeakMegabytes;
using qbx::bench::Rec;
using qbx::tests::LoadAverage;

namespace fs = std::filesystem;
using qbx::ncpost::NcView;
using qbx::ncpost::ToolpathDisplayList;
using qbx::ncpost::ViewWindow;

constexpr long kRecords = 1000000;

std::string Surface(long records) {
  std::string text;
  text.reserve(static_cast<std::size_t>(records) * 64 + 16);
  const long perRow = 1000;
  long written = 0;
  for (long row = 0; written < records; ++row) {
    for (long i = 0; i < perRow && written < records; ++i, ++written) {
      const double x = (row % 2 == 0 ? i : perRow - 1 - i) * 0.1;
      const double y = row * 0.1;
      const double z = -1 - 0.5 * std::sin(x * 0.05) * std::cos(y * 0.07);
      qbx::toolpath::AppendRecordLine(text, Rec(written == 0 ? 0 : 1, x, y, z, 40));
    }
  }
  qbx::toolpath::AppendEndLine(text);
  return text;
}

std::string FinishingJob(long records) {
  std::string text;
  text.reserve(static_cast<std::size_t>(records) * 48 + 16);
  qbx::bench::GenerateFinishingJob(records, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

// The folder of the benchmark's NCCODE.DAT files: <tmp>/ncview-bench/<kind>.
std::map<std::string, fs::path>& Folders() {
  static std::map<std::string, fs::path> folders;
  return folders;
}

// How each file is named on the bench's lines, and its size.
std::map<std::string, std::string>& Labels() {
  static std::map<std::string, std::string> labels;
  return labels;
}
std::map<std::string, double>& FileMegabytes() {
  static std::map<std::string, double> sizes;
  return sizes;
}

void AddPath(const std::string& kind, const std::string& text) {
  const fs::path folder = fs::temp_directory_path() /
                          ("ncview-bench-" + std::to_string(::getpid())) / kind;
  fs::create_directories(folder);
  std::FILE* out = std::fopen((folder / "NCCODE.DAT").c_str(), "wb");
  if (out == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  Folders()[kind] = folder;
  long records = 0;
  for (const char c : text) records += c == '\n';
  char label[96];
  std::snprintf(label, sizeof label, "%.1f MB, %ld records", static_cast<double>(text.size()) / 1e6,
                records - 1);
  Labels()[kind] = label;
  FileMegabytes()[kind] = static_cast<double>(text.size()) / 1e6;
}


// The viewer on kind's file: made anew, so the file is read.
NcView& OpenViewer(const std::string& kind) {
  if (NcView* old = NcView::Existing()) delete old;
  fs::current_path(Folders().at(kind));
  qbx::ncpost::ShowToolpathViewer();
  return *NcView::Existing();
}

// A zoom onto the middle of the picture: a drag over share of its width.
void Zoom(NcView& view, double share) {
  const QSize size = view.PictureImage().size();
  const int w = static_cast<int>(size.width() * share / 2), h = static_cast<int>(size.height() * share / 2);
  const QPoint c(size.width() / 2, size.height() / 2);
  view.ArmZoom();
  view.PictureMousePressed(c - QPoint(w, h));
  view.PictureMouseMoved(c + QPoint(w, h));
  view.PictureMouseReleased();
}

void Counters(benchmark::State& state, const std::string& kind, const ToolpathDisplayList& list) {
  state.SetLabel(Labels()[kind]);
  state.counters["file_MB"] = FileMegabytes()[kind];
  state.counters["moves"] = static_cast<double>(list.MoveCount());
  state.counters["arcs"] = static_cast<double>(list.Arcs().size());
  state.counters["peak_RSS_MB"] = PeakMegabytes();
  state.counters["peak_per_file"] = PeakMegabytes() / FileMegabytes()[kind];
}

void BM_ViewerOpen(benchmark::State& state, std::string kind) {
  for (auto _ : state) {
    NcView& view = OpenViewer(kind);
    view.repaint();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(view.PictureImage().constBits());
  }
  NcView& view = *NcView::Existing();
  Counters(state, kind, view.File().List());
}

// From the whole path, a drag onto the middle share of the picture: the
// time of the zoom's redraw (the return to the extents is not timed).
void BM_ViewerZoom(benchmark::State& state, std::string kind, double share) {
  NcView& view = OpenViewer(kind);
  long draws = 0;
  for (auto _ : state) {
    state.PauseTiming();
    view.FitExtents();
    const long before = view.ImagesDrawn();
    state.ResumeTiming();
    Zoom(view, share);
    draws += view.ImagesDrawn() - before;
  }
  state.counters["redraws_per_iter"] = static_cast<double>(draws) / state.iterations();
  Counters(state, kind, view.File().List());
}

void BM_Read(benchmark::State& state, std::string kind) {
  qbx::toolpath::FileText file;
  file.Open(Folders().at(kind) / "NCCODE.DAT");
  for (auto _ : state) {
    ToolpathDisplayList list = ToolpathDisplayList::Read(file.Text());
    benchmark::DoNotOptimize(list.MoveCount());
  }
  state.counters["MB"] = static_cast<double>(file.Text().size()) / 1e6;
  state.SetLabel(Labels()[kind]);
}

void BM_DrawFullView(benchmark::State& state, std::string kind, unsigned threads) {
  qbx::toolpath::FileText file;
  file.Open(Folders().at(kind) / "NCCODE.DAT");
  const ToolpathDisplayList list = ToolpathDisplayList::Read(file.Text());
  const auto viewport = qbx::ncpost::FitView(*list.Extents(), 401.0 / 273.0, 401, 273);
  QImage image;
  qbx::ncpost::DrawResult r;
  for (auto _ : state) {
    r = qbx::ncpost::RenderToolpath(image, list, *viewport, Qt::magenta, {}, threads);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["clip_calls"] = static_cast<double>(r.clipCalls);
  state.SetLabel(Labels()[kind]);
  state.counters["lines"] = static_cast<double>(r.lines);
}

void Register(const std::string& kind) {
  benchmark::RegisterBenchmark(("BM_ViewerOpen/" + kind).c_str(), BM_ViewerOpen, kind)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(5)
      ->UseRealTime();
  for (const double share : {0.5, 0.1}) {
    const std::string name = "BM_ViewerZoom/" + kind + "/" + std::to_string(int(share * 100)) + "%";
    benchmark::RegisterBenchmark(name.c_str(), BM_ViewerZoom, kind, share)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark(("BM_Read/" + kind).c_str(), BM_Read, kind)
      ->Unit(benchmark::kMillisecond);
  for (const unsigned threads : {1u, qbx::ncpost::DrawingThreads()}) {
    const std::string name = "BM_DrawFullView/" + kind + "/threads:" + std::to_string(threads);
    benchmark::RegisterBenchmark(name.c_str(), BM_DrawFullView, kind, threads)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string extra;
  if (argc >= 3 && std::strcmp(argv[1], "--toolpath") == 0) {
    extra = argv[2];
    for (int i = 3; i < argc; ++i) argv[i - 2] = argv[i];
    argc -= 2;
  }
  QApplication app(argc, argv);
  const fs::path start = fs::current_path();
  AddPath("mixed", FinishingJob(kRecords));
  AddPath("blocks", GenerateToolpath(kRecords));
  AddPath("surface", Surface(kRecords));
  Register("mixed");
  Register("blocks");
  Register("surface");
  if (!extra.empty()) {
    auto text = qbx::toolpath::ReadWholeFile(extra);
    if (!text) {
      std::fprintf(stderr, "cannot read %s\n", extra.c_str());
      return 1;
    }
    AddPath("file", *text);
    Register("file");
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::fprintf(stderr, "load at the start: %s\n", LoadAverage().c_str());
  benchmark::RunSpecifiedBenchmarks();
  std::fprintf(stderr, "load at the end: %s\n", LoadAverage().c_str());
  benchmark::Shutdown();
  if (NcView* view = NcView::Existing()) delete view;
  fs::current_path(start);
  std::error_code ec;
  fs::remove_all(Folders().begin()->second.parent_path(), ec);
  return 0;
}
