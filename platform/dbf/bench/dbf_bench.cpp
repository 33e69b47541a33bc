// Table work at the sizes the organizer must handle:
// - an APPT.DBF of 50,000 records, half of them deleted: selecting one day
//   (opening the file included) and saving one day (its records deleted and
//   re-added, the atomic rewrite included);
// - a 10,000-record address table opened and sorted by two text fields.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/dbf_schema.h"
#include "platform/dbf/record_set.h"

namespace {

using namespace qbx::dbf;
namespace fs = std::filesystem;

// The scratch folders are removed when the program ends.
struct Scratch {
  std::vector<fs::path> folders;
  ~Scratch() {
    // With an error code remove_all reports a failure there instead of throwing, which a
    // destructor at program end must not do.
    std::error_code ec;
    for (const auto& f : folders) fs::remove_all(f, ec);
  }
} scratch;

fs::path MakeFolder() {
  // mkdtemp writes the folder's final name over the X's, so the pattern has to be a string that
  // can be changed.
  std::string pattern = (fs::temp_directory_path() / "qbx-dbf-bench-XXXXXX").string();
  scratch.folders.push_back(::mkdtemp(pattern.data()));
  return scratch.folders.back();
}

const TableSchema kAppt{"APPT.DBF",
                        {{"Date", FieldType::Date},
                         {"Time", FieldType::Character, 8},
                         {"Notes", FieldType::Character, 254}}};
constexpr int32_t kFirstDay = 43000;

// Built once, at the first call, and shared by both appointment benchmarks, so its cost falls
// outside their timed loops as long as the call stands before them.
fs::path ApptFolder() {
  static const fs::path folder = [] {
    const fs::path f = MakeFolder();
    CreateEmptyTable(f, kAppt);
    auto t = Table::Open(f, "APPT.DBF");
    // Twenty records to a day make 2,500 days, and deleting the odd ones leaves ten live records
    // on each: records 40 to 59 fall on kFirstDay + 2, and the even ones among them stay.
    for (int i = 0; i < 50000; ++i) {
      const size_t r = t->Append({{0, Day{kFirstDay + i / 20}},
                                  {1, std::string(i % 2 ? "07:00:00" : "13:30:00")},
                                  {2, std::string("Meeting: appointment number ") + std::to_string(i)}});
      if (i % 2) t->Delete(r);
    }
    t->Commit();
    return f;
  }();
  return folder;
}

void BM_SelectOneDay(benchmark::State& state) {
  const fs::path folder = ApptFolder();
  int32_t day = kFirstDay + 100;
  for (auto _ : state) {
    // The remainder keeps the day within the 2,500 that were filled, however many passes run: the
    // first is 43100 % 2500 + 43000 = 43600. The record set is made inside the loop so that
    // opening the table is timed.
    RecordSet rs(folder, {"APPT.DBF", RecordFilter::OnDay("Date", day++ % 2500 + kFirstDay), {}});
    benchmark::DoNotOptimize(rs.RecordCount());
  }
}
BENCHMARK(BM_SelectOneDay)->Unit(benchmark::kMillisecond);

void BM_SaveOneDay(benchmark::State& state) {
  const fs::path folder = ApptFolder();
  // Opened once outside the loop, so only the changes and their commit are timed.
  RecordSet rs(folder, {"APPT.DBF", RecordFilter::OnDay("Date", kFirstDay + 7), {}});
  for (auto _ : state) {
    rs.BeginChanges();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) rs.Delete();
    // Ten new records replace the ten live ones the setup left on this day.
    for (int row = 0; row < 10; ++row) {
      rs.AddNew();
      rs.SetField("Date", Day{kFirstDay + 7});
      rs.SetField("Time", std::string("08:00:00"));
      rs.SetField("Notes", std::string("Call: row ") + std::to_string(row));
      rs.Update();
    }
    rs.CommitChanges();
  }
}
// The pass count is fixed because every pass writes to the shared table; the number of rewrites
// then does not depend on the machine's speed.
BENCHMARK(BM_SaveOneDay)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_OpenAndSortByTwoTextFields(benchmark::State& state) {
  static const fs::path folder = [] {
    const fs::path f = MakeFolder();
    CreateEmptyTable(f, {"PHONE.DBF",
                         {{"ID", FieldType::Numeric, 5, 0},
                          {"LastName", FieldType::Character, 30},
                          {"FirstName", FieldType::Character, 30},
                          {"WorkAddr", FieldType::Character, 120}}});
    auto t = Table::Open(f, "PHONE.DBF");
    uint32_t seed = 12345;
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same names in every run,
    // so timings compare like with like.
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < 10000; ++i) {
      std::string last, first;
      for (int k = 0; k < 8; ++k) last += static_cast<char>((k ? 'a' : 'A') + next() % 26);
      for (int k = 0; k < 6; ++k) first += static_cast<char>('a' + next() % 26);
      t->Append({{0, double(i + 1)}, {1, last}, {2, first}, {3, std::string("Street 1")}});
    }
    t->Commit();
    return f;
  }();
  for (auto _ : state) {
    // Made anew in each pass, so that opening and sorting are both measured.
    RecordSet rs(folder, {"PHONE.DBF", {}, {"LastName", "FirstName"}});
    benchmark::DoNotOptimize(rs.Bookmark());
  }
}
BENCHMARK(BM_OpenAndSortByTwoTextFields)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
