// Speed of the workbook and text files: a 100,000-cell workbook (10 % formulas)
// saved and loaded, another program's workbook of 100,000 numbers and 20,000
// formulas loaded, recalculated and saved, and 1,000,000 cells of CSV each way.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "spreadsheet/core/book.h"
#include "spreadsheet/files/file_type.h"
#include "spreadsheet/files/text_files.h"
#include "spreadsheet/files/xlsx_reader.h"
#include "spreadsheet/files/xlsx_writer.h"

namespace {

using qbx::spreadsheet::Book;

// 2,000 rows by 50 columns: 45 columns of numbers and text, 5 of formulas.
std::unique_ptr<Book> MakeWorkbook() {
  auto b = std::make_unique<Book>();
  qbx::spreadsheet::CalcSettings manual;
  manual.automatic = false;
  b->SetCalcSettings(manual);
  for (int r = 1; r <= 2000; ++r) {
    for (int c = 1; c <= 45; ++c) {
      if (c % 9 == 0) b->SetTextRC(r, c, "Part " + std::to_string((r * c) % 500));
      else b->SetNumberRC(r, c, (r * 37 + c * 11) % 1000 / 8.0);
    }
    std::string n = std::to_string(r);
    b->SetFormulaRC(r, 46, "=SUM(A" + n + ":H" + n + ")");
    b->SetFormulaRC(r, 47, "=AT" + n + "*1.5");
    b->SetFormulaRC(r, 48, "=IF(A" + n + ">50,B" + n + ",C" + n + ")");
    b->SetFormulaRC(r, 49, "=ROUND(AU" + n + "/7,2)");
    b->SetFormulaRC(r, 50, "=AV" + n + "&\" mm\"");
  }
  b->SetSelection(1, 1, 2000, 8);
  b->SetNumberFormat("#,##0.00");
  qbx::spreadsheet::CalcSettings automatic;
  b->SetCalcSettings(automatic);
  return b;
}

void BM_SaveWorkbook100k(benchmark::State& state) {
  auto b = MakeWorkbook();
  size_t bytes = 0;
  for (auto _ : state) bytes = qbx::spreadsheet::files::WriteXlsx(*b).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveWorkbook100k)->Unit(benchmark::kMillisecond);

void BM_LoadWorkbook100k(benchmark::State& state) {
  auto b = MakeWorkbook();
  std::string bytes = qbx::spreadsheet::files::WriteXlsx(*b);
  for (auto _ : state) {
    Book back;
    qbx::spreadsheet::files::ReadXlsx(back, bytes);
    benchmark::DoNotOptimize(back.NumberRC(2000, 46));
  }
}
BENCHMARK(BM_LoadWorkbook100k)->Unit(benchmark::kMillisecond);

// The workbook openpyxl writes with make_formula_book.py (beside this file):
// made once into the temporary folder, or taken from QBX_FORMULA_BOOK.
std::filesystem::path FormulaBook() {
  if (const char* given = std::getenv("QBX_FORMULA_BOOK")) return given;
  const auto path = std::filesystem::temp_directory_path() / "qbx_formula_book.xlsx";
  if (!std::filesystem::exists(path)) {
    const std::string command = "/usr/bin/python3 " QBX_BENCH_DIR "/make_formula_book.py '" + path.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
  }
  return path;
}

// File > Open, Recalc and Save of that workbook, to the disk and back.
void BM_LoadRecalcSaveOpenpyxlBook(benchmark::State& state) {
  const auto in = FormulaBook();
  if (in.empty()) { state.SkipWithError("make_formula_book.py failed (python3-openpyxl)"); return; }
  const auto out = std::filesystem::temp_directory_path() / "qbx_formula_book_saved.xlsx";
  for (auto _ : state) {
    qbx::spreadsheet::files::FileType type;
    auto b = qbx::spreadsheet::files::ReadFile(in, type);
    b->Recalc();
    qbx::spreadsheet::files::WriteFile(*b, out, qbx::spreadsheet::files::FileType::Workbook);
    benchmark::DoNotOptimize(b->NumberRC(5000, 21));
  }
  std::filesystem::remove(out);
}
BENCHMARK(BM_LoadRecalcSaveOpenpyxlBook)->Unit(benchmark::kMillisecond);

// 10,000 rows by 100 columns of numbers and some text.
std::unique_ptr<Book> MakeCsvBook() {
  auto b = std::make_unique<Book>();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> d(-1000, 1000);
  for (int r = 1; r <= 10000; ++r)
    for (int c = 1; c <= 100; ++c) {
      if (c % 10 == 0) b->SetTextRC(r, c, "tool, " + std::to_string(r));
      else b->SetNumberRC(r, c, d(rng));
    }
  return b;
}

void BM_WriteCsv1M(benchmark::State& state) {
  auto b = MakeCsvBook();
  for (auto _ : state) benchmark::DoNotOptimize(qbx::spreadsheet::files::WriteDelimited(*b, ',').size());
}
BENCHMARK(BM_WriteCsv1M)->Unit(benchmark::kMillisecond);

void BM_ReadCsv1M(benchmark::State& state) {
  auto b = MakeCsvBook();
  std::string text = qbx::spreadsheet::files::WriteDelimited(*b, ',');
  for (auto _ : state) {
    Book back;
    qbx::spreadsheet::files::ReadDelimited(back, text, ',');
    benchmark::DoNotOptimize(back.LastRow());
  }
}
BENCHMARK(BM_ReadCsv1M)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
