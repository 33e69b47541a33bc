// Drawing import speed: a large flat drawing and a drawing of many nested
// inserts, each read from a file and written as rows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "geomlib/core/dxf_import.h"

namespace {

namespace fs = std::filesystem;

// Writes one DXF group, the code on one line and the value on the next. Nothing is padded here, so
// callers pass codes already three characters wide: "  8" and "0" give "  8\n0\n".
void Pair(std::string& s, const char* code, const std::string& value) {
  s += code;
  s += '\n';
  s += value;
  s += '\n';
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

// The handle is written in hexadecimal, so the first entity of the flat drawing, number 100, gets
// "64". The layer has to be one of the 20 in the table, 0 to 19.
void Common(std::string& s, int handle, int layer) {
  char h[16];
  std::snprintf(h, sizeof h, "%X", handle);
  Pair(s, "  5", h);
  Pair(s, "330", "1F");
  Pair(s, "100", "AcDbEntity");
  Pair(s, "  8", "LAYER_" + std::to_string(layer));
}

// An R2000-style file of n entities on 20 layers: lines, arcs, circles,
// points and LWPOLYLINEs with bulges.
std::string FlatDrawing(int n) {
  std::string s;
  // An estimate of 200 bytes an entity that saves regrowth; the string still grows if it falls
  // short.
  s.reserve(static_cast<std::size_t>(n) * 200);
  Pair(s, "  0", "SECTION");
  Pair(s, "  2", "TABLES");
  Pair(s, "  0", "TABLE");
  Pair(s, "  2", "LAYER");
  for (int i = 0; i < 20; ++i) {
    Pair(s, "  0", "LAYER");
    Pair(s, "  2", "LAYER_" + std::to_string(i));
    Pair(s, " 70", "0");
    // Colours run from 1 to 15, so layers 15 to 19 use 1 to 5 again.
    Pair(s, " 62", std::to_string(i % 15 + 1));
  }
  Pair(s, "  0", "ENDTAB");
  Pair(s, "  0", "ENDSEC");
  Pair(s, "  0", "SECTION");
  Pair(s, "  2", "BLOCKS");
  Pair(s, "  0", "ENDSEC");
  Pair(s, "  0", "SECTION");
  Pair(s, "  2", "ENTITIES");
  for (int i = 0; i < n; ++i) {
    // A grid 0.1 apart with 1000 entities a row; i / 1000 is an integer division. Entity 2345 is a
    // line at x 34.5, y 0.2 on layer 5. As 20 is a multiple of 5, each kind of entity stays on
    // four layers.
    const double x = (i % 1000) * 0.1, y = (i / 1000) * 0.1;
    switch (i % 5) {
      case 0:
        Pair(s, "  0", "LINE");
        Common(s, i + 100, i % 20);
        Pair(s, "100", "AcDbLine");
        Pair(s, " 10", Num(x)); Pair(s, " 20", Num(y)); Pair(s, " 30", "0.0");
        Pair(s, " 11", Num(x + 1)); Pair(s, " 21", Num(y + 2)); Pair(s, " 31", "0.0");
        break;
      case 1:
        Pair(s, "  0", "ARC");
        Common(s, i + 100, i % 20);
        Pair(s, "100", "AcDbCircle");
        Pair(s, " 10", Num(x)); Pair(s, " 20", Num(y)); Pair(s, " 30", "0.0");
        Pair(s, " 40", "1.5");
        Pair(s, "100", "AcDbArc");
        Pair(s, " 50", "15.0"); Pair(s, " 51", "200.0");
        break;
      case 2:
        Pair(s, "  0", "CIRCLE");
        Common(s, i + 100, i % 20);
        // Circles carry a colour of their own, 1 to 7; the other entities take their layer's.
        Pair(s, " 62", std::to_string(i % 7 + 1));
        Pair(s, "100", "AcDbCircle");
        Pair(s, " 10", Num(x)); Pair(s, " 20", Num(y)); Pair(s, " 30", "0.0");
        Pair(s, " 40", "0.75");
        break;
      case 3:
        Pair(s, "  0", "POINT");
        Common(s, i + 100, i % 20);
        Pair(s, "100", "AcDbPoint");
        Pair(s, " 10", Num(x)); Pair(s, " 20", Num(y)); Pair(s, " 30", "0.0");
        break;
      default:
        Pair(s, "  0", "LWPOLYLINE");
        Common(s, i + 100, i % 20);
        Pair(s, "100", "AcDbPolyline");
        // Has to match the number of vertices the loop below writes.
        Pair(s, " 90", "4");
        Pair(s, " 70", "1");
        for (int k = 0; k < 4; ++k) {
          // The comparisons count as 0 or 1 and give the corners (0,0), (1,0), (1,1), (0,1) of a
          // unit square. A bulge applies to the edge that starts at its vertex, so the first and
          // third edges are quarter circles: 0.414214 is the tangent of 90/4 degrees.
          Pair(s, " 10", Num(x + (k == 1 || k == 2)));
          Pair(s, " 20", Num(y + (k >= 2)));
          if (k % 2 == 0) Pair(s, " 42", "0.414214");
        }
        break;
    }
  }
  Pair(s, "  0", "ENDSEC");
  Pair(s, "  0", "EOF");
  return s;
}

// count INSERTs of block OUTER, which inserts INNER, a block of 10 lines.
std::string NestedDrawing(int count) {
  std::string s;
  Pair(s, "  0", "SECTION");
  Pair(s, "  2", "BLOCKS");
  Pair(s, "  0", "BLOCK");
  Pair(s, "  8", "0");
  Pair(s, "  2", "INNER");
  Pair(s, " 10", "0.0"); Pair(s, " 20", "0.0");
  for (int i = 0; i < 10; ++i) {
    Pair(s, "  0", "LINE");
    Pair(s, "  8", "0");
    Pair(s, " 10", Num(i)); Pair(s, " 20", "0.0");
    Pair(s, " 11", Num(i)); Pair(s, " 21", "1.0");
  }
  Pair(s, "  0", "ENDBLK");
  Pair(s, "  0", "BLOCK");
  Pair(s, "  8", "0");
  Pair(s, "  2", "OUTER");
  Pair(s, " 10", "0.0"); Pair(s, " 20", "0.0");
  Pair(s, "  0", "INSERT");
  Pair(s, "  8", "0");
  Pair(s, "  2", "INNER");
  Pair(s, " 10", "1.0"); Pair(s, " 20", "1.0");
  // Doubles INNER in X and Y and turns it by 30 degrees. With the 45 degrees of the outer insert,
  // each line ends up 2 long and turned by 75 degrees.
  Pair(s, " 41", "2.0"); Pair(s, " 42", "2.0"); Pair(s, " 50", "30.0");
  Pair(s, "  0", "ENDBLK");
  Pair(s, "  0", "ENDSEC");
  Pair(s, "  0", "SECTION");
  Pair(s, "  2", "ENTITIES");
  for (int i = 0; i < count; ++i) {
    Pair(s, "  0", "INSERT");
    Pair(s, "  8", "0");
    Pair(s, "  2", "OUTER");
    // A grid of 100 inserts a row, 1 apart: insert 250 stands at (50, 2).
    Pair(s, " 10", Num(i % 100)); Pair(s, " 20", Num(i / 100));
    Pair(s, " 50", "45.0");
  }
  Pair(s, "  0", "ENDSEC");
  Pair(s, "  0", "EOF");
  return s;
}

// Writes the drawing before the timed loop, so only the import and its output are measured. The
// process id in the folder name keeps simultaneous runs apart.
void RunImport(benchmark::State& state, const std::string& text) {
  const fs::path folder =
      fs::temp_directory_path() / ("qbx-dxf-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path dxf = folder / "drawing.dxf";
  // The temporary stream closes at the end of this statement, so the whole text is in the file
  // before the import opens it.
  std::ofstream(dxf, std::ios::binary) << text;
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  for (auto _ : state) {
    const int16_t status = qbx::geomlib::ImportDxf(dxf, folder / "DXFTMP.QBG", {});
    if (status != 0) state.SkipWithError("import failed");
  }
  // Counts 56 bytes a row, and has to come before the folder is removed.
  state.counters["rows"] = static_cast<double>(fs::file_size(folder / "DXFTMP.QBG")) / 56.0;
  fs::remove_all(folder);
}

void BM_DxfFlatDrawing(benchmark::State& state) {
  RunImport(state, FlatDrawing(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DxfFlatDrawing)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DxfNestedInserts(benchmark::State& state) {
  RunImport(state, NestedDrawing(static_cast<int>(state.range(0))));
}
// Each insert stands for ten lines, so these counts give 25,000, 50,000 and 100,000 lines, the
// entity counts of the flat runs.
BENCHMARK(BM_DxfNestedInserts)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
