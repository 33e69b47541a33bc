// The appointment book on an APPT.DBF of 50,000 records, half of them
// deleted (20 records a day, 2,500 days): loading a day into the grid (the
// file opened and read), saving a changed day (the atomic rewrite included)
// and listing the whole table as the range print does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/dbf_schema.h"
#include "platform/dbf/dbf_table.h"
#include "organizer/core/appt_table.h"
#include "organizer/core/organizer_tables.h"

namespace {

using namespace qbx;
namespace fs = std::filesystem;

constexpr int32_t kFirstDay = 43000;
constexpr int32_t kDays = 2500;

struct Scratch {
  fs::path folder;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "qbx-appt-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    dbf::CreateEmptyTable(folder, organizer::ApptTableSchema());
    auto t = dbf::Table::Open(folder, organizer::kApptTable);
    for (int i = 0; i < 50000; ++i) {
      char time[9];
      std::snprintf(time, sizeof time, "%02d:%02d:00", 7 + (i % 20) / 2, (i % 2) * 30);
      const size_t r = t->Append({{0, dbf::Day{kFirstDay + i / 20}},
                                  {1, std::string(time)},
                                  {2, "Meeting: appointment number " + std::to_string(i)}});
      if (i % 2) t->Delete(r);
    }
    t->Commit();
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

const fs::path& Folder() {
  static Scratch scratch;
  return scratch.folder;
}

void BM_LoadDay(benchmark::State& state) {
  int32_t day = 0;
  for (auto _ : state) {
    organizer::ApptTable table(Folder());  // a fresh open each time
    benchmark::DoNotOptimize(table.LoadDay(kFirstDay + day++ % kDays));
  }
}
BENCHMARK(BM_LoadDay)->Unit(benchmark::kMillisecond);

void BM_SaveChangedDay(benchmark::State& state) {
  organizer::ApptTable table(Folder());
  const int32_t day = kFirstDay + 11;
  int n = 0;
  for (auto _ : state) {
    organizer::DayBook book = table.LoadDay(day);
    book.StartAppointment(3, "Phone");
    book.SetNotes(3, "Phone: change " + std::to_string(n++));
    table.SaveDay(day, book);
  }
}
BENCHMARK(BM_SaveChangedDay)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RangeReportWholeTable(benchmark::State& state) {
  organizer::ApptTable table(Folder());
  for (auto _ : state)
    benchmark::DoNotOptimize(table.RangeReport(kFirstDay, kFirstDay + kDays));
}
BENCHMARK(BM_RangeReportWholeTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
