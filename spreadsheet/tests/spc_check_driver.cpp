// Driver of the independent chart checks (spc_check.py):
//   spc_check_driver factors         the factor tables as JSON
//   spc_check_driver charts <folder> saves one workbook per case into folder
//                                    and prints, as JSON, the selection, the
//                                    chart's numbers and everything drawn
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "spreadsheet/core/book.h"
#include "spreadsheet/files/file_type.h"
#include "spreadsheet/core/spc_book_reader.h"
#include "spreadsheet/core/spc_chart.h"
#include "spreadsheet/core/spc_drawing.h"
#include "spreadsheet/core/spc_recording_surface.h"

namespace {

using namespace qbx::spreadsheet;
using spc::RecordingSurface;

// Both surfaces are built with this height and it is also printed in the JSON, so a checker can
// work out label positions that depend on it.
constexpr double kTextHeight = 4;

// Seventeen significant digits bring back the same double when parsed. Grid uses this for cell
// entries too, so the saved workbook and the printed numbers lose nothing to formatting.
std::string Number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Paths go through here as well, so backslashes are escaped along with quotes: C:\a is written as
// C:\\a.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A template because the factor tables hold floats while the chart's numbers are doubles. Floats
// widen on the way into Number, so 1.88f prints as 1.8799999952316284. A count of 0 gives [].
template <typename T>
std::string List(const T* values, int count) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) out += (i ? ", " : "") + Number(values[i]);
  return out + "]";
}

std::string Items(const RecordingSurface& s) {
  std::string out = "[";
  bool first = true;
  for (const RecordingSurface::Item& item : s.Items()) {
    const char* op = nullptr;
    switch (item.op) {
      case RecordingSurface::Op::kLine: op = "line"; break;
      case RecordingSurface::Op::kCircle: op = "circle"; break;
      case RecordingSurface::Op::kText: op = "text"; break;
      // Other operations are skipped before the separator is written, so they leave neither a
      // stray comma nor a changed first flag.
      default: continue;
    }
    out += first ? "\n    " : ",\n    ";
    first = false;
    // The fields are printed as recorded, whatever the operation; a circle keeps its radius in x2.
    // The style goes out as the enum's integer, so reordering LineStyle changes the output.
    out += "{\"op\": \"" + std::string(op) + "\", \"x1\": " + Number(item.x1) +
           ", \"y1\": " + Number(item.y1) + ", \"x2\": " + Number(item.x2) +
           ", \"y2\": " + Number(item.y2) + ", \"text\": " + Quoted(item.text) +
           ", \"style\": " + std::to_string(static_cast<int>(item.style)) +
           ", \"width\": " + std::to_string(item.width) + "}";
  }
  return out + "]";
}

int Factors() {
  spc::ControlFactors f;
  spc::LoadControlFactors(f);
  // Indices 0 to 25 are printed, the unused sizes 0 and 1 included, so a position in the JSON list
  // equals the subgroup size.
  std::printf("{\"a2\": %s, \"d4\": %s, \"d3\": %s}\n", List(f.a2.data(), 26).c_str(),
              List(f.d4.data(), 26).c_str(), List(f.d3.data(), 26).c_str());
  return 0;
}

// One case: cell entries placed from a top-left cell, and the selection.
struct Case {
  std::string name;
  // Row and column count from 1. The selection is given separately and need not match the block of
  // entries.
  int top, left;
  std::vector<std::vector<std::string>> entries;  // "" leaves the cell empty
  spc::SelectionRange selection;
};

std::vector<std::vector<std::string>> Grid(const std::vector<std::vector<double>>& rows) {
  std::vector<std::vector<std::string>> out;
  for (const auto& row : rows) {
    std::vector<std::string> r;
    for (double v : row) r.push_back(Number(v));
    out.push_back(r);
  }
  return out;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"worked", 1, 1, Grid({{1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, {3, 4, 5, 6, 7}}),
                   {1, 1, 3, 5}});
  cases.push_back({"pairs", 5, 3, Grid({{10.0, 10.2}, {10.1, 9.9}, {10.3, 10.0}}), {5, 3, 7, 4}});
  cases.push_back(
      {"pairs_negative", 2, 2, Grid({{-10.0, -10.2}, {-10.1, -9.9}, {-10.3, -10.0}}), {2, 2, 4, 3}});
  // Deviations from nominal, 30 x 7 selected: cut to the top-left 25 x 5.
  {
    // Two rows and one column more than the selection takes in. From row 3, column 2, the
    // selection ends at row 32, column 8, and the cut keeps rows 3 to 27 and columns 2 to 6.
    std::vector<std::vector<double>> rows(32, std::vector<double>(8));
    // A fixed seed and unsigned arithmetic, which wraps in a defined way, give the same data on
    // every run and platform.
    uint32_t seed = 12345;
    for (auto& row : rows) {
      for (double& v : row) {
        seed = seed * 1664525u + 1013904223u;
        // The cast to int comes before the subtraction, since in unsigned arithmetic 0 - 1300
        // would wrap to a huge number instead of giving -0.13.
        v = (static_cast<int>(seed >> 16) % 2001 - 1300) / 10000.0;  // -0.13 .. 0.07
      }
    }
    cases.push_back({"deviations_cut", 3, 2, Grid(rows), {3, 2, 32, 8}});
  }
  cases.push_back({"one_column", 1, 1, Grid({{12.5}, {12.7}, {12.4}, {12.6}}), {1, 1, 4, 1}});
  cases.push_back({"one_row", 1, 1, Grid({{0.5, -0.25, 0.125, 0.75}}), {1, 1, 1, 4}});
  cases.push_back({"empty_and_text", 1, 1,
                   {{"4.1", "", "3.9"}, {"text", "4.2", "4.0"}, {"3.8", "4.4", "4.1"}},
                   {1, 1, 3, 3}});
  cases.push_back({"all_equal", 1, 1, Grid({{7.25, 7.25}, {7.25, 7.25}}), {1, 1, 2, 2}});
  // Differences of hundredths on values near a million show how much precision survives the means
  // and the scaling.
  cases.push_back({"large_offset", 1, 1,
                   Grid({{1e6 + 0.01, 1e6 - 0.02, 1e6}, {1e6 + 0.03, 1e6, 1e6 - 0.01}}),
                   {1, 1, 2, 3}});
  return cases;
}

int Charts(const std::filesystem::path& folder) {
  std::printf("[");
  bool first = true;
  for (const Case& c : Cases()) {
    Book book;
    for (size_t r = 0; r < c.entries.size(); ++r) {
      for (size_t col = 0; col < c.entries[r].size(); ++col) {
        // An empty entry is never set, so the cell stays really empty in the book and in the saved
        // file.
        if (c.entries[r][col].empty()) continue;
        book.SetEntryRC(c.top + static_cast<int>(r), c.left + static_cast<int>(col),
                        c.entries[r][col]);
      }
    }
    // The reader gets nothing but the book, so the selection has to be set before ReadSubgroups
    // asks for it.
    book.SetSelection(c.selection.r1, c.selection.c1, c.selection.r2, c.selection.c2);
    const std::filesystem::path file = folder / (c.name + ".xlsx");
    // The file holds the same cells the chart is read from, so a checker can recompute the numbers
    // from it. Nothing here creates the folder.
    files::WriteFile(book, file, files::FileType::Workbook);

    spc::ChartNumbers chart;
    spc::LoadControlFactors(chart.factors);
    chart.chartTitle = c.name;
    int messages = 0;
    spc::BookReader reader(book);
    spc::ReadSubgroups(chart, &reader, [&] { ++messages; });
    // Point labels and markers are both on, so the recording contains every kind of item.
    const spc::ChartTicks ticks{true, true};
    RecordingSurface window(kTextHeight), paper(kTextHeight);
    // Window and paper are recorded separately because they differ in the order within a point and
    // in where point labels go.
    spc::DrawChart(window, chart, ticks);
    spc::DrawChartPage(paper, chart, ticks);

    // The lists of means and ranges are cut to the subgroups actually read.
    const int k = chart.subgroupCount;
    std::printf("%s{\"name\": %s, \"file\": %s, \"selection\": [%d, %d, %d, %d],\n",
                first ? "\n  " : ",\n  ", Quoted(c.name).c_str(), Quoted(file.string()).c_str(),
                c.selection.r1, c.selection.c1, c.selection.r2, c.selection.c2);
    first = false;
    std::printf("   \"messages\": %d, \"noChart\": %s, \"k\": %d, \"n\": %d,\n", messages,
                chart.noChart ? "true" : "false", k, chart.subgroupSize);
    std::printf("   \"means\": %s, \"ranges\": %s,\n", List(chart.subgroupMeans, k).c_str(),
                List(chart.subgroupRanges, k).c_str());
    std::printf("   \"grandMean\": %s, \"meanRange\": %s, \"xbarUCL\": %s, \"xbarLCL\": %s, "
                "\"rangeUCL\": %s, \"rangeLCL\": %s,\n",
                Number(chart.grandMean).c_str(), Number(chart.meanRange).c_str(),
                Number(chart.xbarUCL).c_str(), Number(chart.xbarLCL).c_str(),
                Number(chart.rangeUCL).c_str(), Number(chart.rangeLCL).c_str());
    std::printf("   \"textHeight\": %s,\n   \"window\": %s,\n   \"paper\": %s}",
                Number(kTextHeight).c_str(), Items(window).c_str(), Items(paper).c_str());
  }
  std::printf("\n]\n");
  return 0;
}

}  // namespace

// Returns 0 on success, 1 when an exception ends the run and 2 for a wrong call, including charts
// without a folder. Cases are printed as they finish, so after status 1 the JSON on stdout may be
// incomplete.
int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  try {
    if (what == "factors") return Factors();
    if (what == "charts" && argc > 2) return Charts(argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spc_check_driver: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: spc_check_driver factors | charts <folder>\n");
  return 2;
}
