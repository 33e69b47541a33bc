// Speed of the spreadsheet engine on a shop-sized workbook.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/formula.h"
#include "spreadsheet/core/number_format.h"

namespace {

using qbx::spreadsheet::Book;

// Rows of data in the workbook that MakeBook() fills. The column layout fixes the rest: ten
// constant and ten formula columns make 50,000 cells of each kind.
constexpr int kRows = 5000;

// 50,000 constants (A:J), a 100-row lookup table (V:W) and 50,000 formulas
// (K:T): running totals down columns, SUM over 100-cell ranges, IF and VLOOKUP.
std::unique_ptr<Book> MakeBook() {
  auto b = std::make_unique<Book>();
  // Automatic calculation stays off during the fill, so the one Recalc() at the end does the work
  // instead of the many writes before it. It is switched on again before the book is handed over,
  // and the benchmarks that rely on it expect that.
  b->Calc().automatic = false;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= 10; ++c) b->SetNumberRC(r, c, (r * 37 + c * 11) % 1000);
  // The keys in V run from 0 to 99 in rising order, the same span that MOD(x,100) gives, so each
  // lookup finds its key: 37 stands in row 38 and yields 38 * 1.5 = 57.
  for (int r = 1; r <= 100; ++r) { b->SetNumberRC(r, 22, r - 1); b->SetNumberRC(r, 23, r * 1.5); }
  for (int r = 1; r <= kRows; ++r) {
    // The range end stops at the last data row. Row 4901 still sums 100 cells, up to row 5000,
    // while the rows after it sum fewer.
    std::string n = std::to_string(r), prev = std::to_string(r - 1), end = std::to_string(std::min(r + 99, kRows));
    for (int k = 0; k < 10; ++k) {
      int col = 11 + k;
      std::string src = qbx::spreadsheet::ColumnName(1 + k);
      std::string f;
      switch (k % 4) {
        // Row 1 has no row above it, so K1 is just A1; K2 is K1+A2 and so on. That makes a
        // dependency chain as long as the column.
        case 0: f = r == 1 ? src + n : qbx::spreadsheet::ColumnName(col) + prev + "+" + src + n; break;
        case 1: f = "SUM(" + src + n + ":" + src + end + ")"; break;
        case 2: f = "IF(" + src + n + ">500," + src + n + "*2," + src + n + "/2)"; break;
        default: f = "VLOOKUP(MOD(" + src + n + ",100),$V$1:$W$100,2)"; break;
      }
      b->SetFormulaRC(r, col, f);
    }
  }
  b->Recalc();
  b->Calc().automatic = true;
  return b;
}

void BM_FullRecalc(benchmark::State& state) {
  auto b = MakeBook();
  for (auto _ : state) benchmark::DoNotOptimize(b->Recalc());
}
BENCHMARK(BM_FullRecalc)->Unit(benchmark::kMillisecond);

void BM_ChangeConstantWith1000Dependents(benchmark::State& state) {
  auto b = MakeBook();
  // A4000 feeds the running total K4000..K5000 (1,001 formulas) and a few SUMs.
  double v = 1;
  // The value grows by one each round, so a round does not write the number the cell already
  // holds.
  for (auto _ : state) benchmark::DoNotOptimize(b->SetNumberRC(4000, 1, v += 1));
}
BENCHMARK(BM_ChangeConstantWith1000Dependents)->Unit(benchmark::kMillisecond);

void BM_InsertRowAtTop(benchmark::State& state) {
  auto b = MakeBook();
  b->Calc().automatic = false;  // the adjustment alone; recalculation is measured above
  for (auto _ : state) {
    // The whole first row is selected before the timed insert. The delete after it runs with the
    // clock stopped and takes the row out again, so the rounds start from a sheet of the same
    // size.
    b->SetSelection(1, 1, 1, qbx::spreadsheet::kMaxCol);
    benchmark::DoNotOptimize(b->EditInsert(3));
    state.PauseTiming();
    b->EditDelete(3);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InsertRowAtTop)->Unit(benchmark::kMillisecond);

void BM_InsertRowAtTopWithRecalc(benchmark::State& state) {
  auto b = MakeBook();
  // Automatic calculation is left on as MakeBook() set it, unlike in the benchmark above, so the
  // timed insert also pays for recalculating.
  for (auto _ : state) {
    b->SetSelection(1, 1, 1, qbx::spreadsheet::kMaxCol);
    benchmark::DoNotOptimize(b->EditInsert(3));
    state.PauseTiming();
    b->EditDelete(3);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InsertRowAtTopWithRecalc)->Unit(benchmark::kMillisecond);

void BM_Parse50000Formulas(benchmark::State& state) {
  std::vector<std::string> texts;
  for (int i = 1; i <= 50000; ++i) {
    std::string n = std::to_string(i % 16000 + 1);
    switch (i % 4) {
      case 0: texts.push_back("K" + n + "+A" + n); break;
      // Start and end both come from i % 16000, so the range spans 100 cells: i = 16001 gives
      // B2:B101.
      case 1: texts.push_back("SUM(B" + n + ":B" + std::to_string(i % 16000 + 100) + ")"); break;
      case 2: texts.push_back("IF(C" + n + ">500,C" + n + "*2,C" + n + "/2)"); break;
      default: texts.push_back("VLOOKUP(MOD(D" + n + ",100),$V$1:$W$100,2)"); break;
    }
  }
  qbx::spreadsheet::SheetNames names;
  for (auto _ : state) {
    for (const auto& t : texts) benchmark::DoNotOptimize(qbx::spreadsheet::ParseFormula(t, 1, 1, names).formula);
  }
}
BENCHMARK(BM_Parse50000Formulas)->Unit(benchmark::kMillisecond);

void BM_Sort10000RowsWithFormulas(benchmark::State& state) {
  Book b;
  b.Calc().automatic = false;
  for (int r = 1; r <= 10000; ++r) {
    // 10007 is prime and r stays below it, so the 10,000 keys are all different and lie well
    // scattered.
    b.SetNumberRC(r, 1, (r * 7919) % 10007);
    b.SetTextRC(r, 2, "part " + std::to_string(r % 97));
    b.SetNumberRC(r, 3, r * 0.5);
    b.SetFormulaRC(r, 4, "A" + std::to_string(r) + "*C" + std::to_string(r));
    b.SetFormulaRC(r, 5, "IF(D" + std::to_string(r) + ">1000,\"big\",\"small\")");
  }
  b.Calc().automatic = true;
  bool up = true;
  for (auto _ : state) {
    // The direction flips from round to round; otherwise later rounds would sort rows that already
    // stand in the requested order.
    benchmark::DoNotOptimize(b.Sort3(1, 1, 10000, 5, true, up ? 1 : -1, 2, 0));
    up = !up;
  }
}
BENCHMARK(BM_Sort10000RowsWithFormulas)->Unit(benchmark::kMillisecond);

void BM_Render1000000Numbers(benchmark::State& state) {
  auto f = qbx::spreadsheet::NumberFormat::Parse("#,##0.00_);(#,##0.00)");
  for (auto _ : state) {
    // Restarting here gives each round the same numbers. They climb from about -500,000 to about
    // 503,700, so both the bracketed negative section and the positive one are rendered.
    double v = -500000.125;
    for (int i = 0; i < 1000000; ++i) {
      benchmark::DoNotOptimize(f->Render(qbx::spreadsheet::Value::Num(v)).text);
      v += 1.0037;
    }
  }
}
BENCHMARK(BM_Render1000000Numbers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
