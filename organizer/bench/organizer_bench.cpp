// Speed of the organizer windows: the address book's outline over 5,000
// people and an Update, the to-do list's refill of 2,000 items and its
// add, edit and delete round trips. Runs offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/core/command_registry.h"
#include "platform/dbf/dbf_schema.h"
#include "platform/dbf/dbf_table.h"
#include "organizer/core/organizer_tables.h"
#include "organizer/ui/address_book.h"
#include "organizer/ui/todo_list.h"
#include "shell/ui/prompter.h"

namespace fs = std::filesystem;
using namespace qbx;

namespace {

// Set once in main before the first benchmark runs; the tables made here and the program directory
// variable both refer to it.
fs::path g_folder;
shell::ScriptedPrompter g_prompter;  // answers Yes to every question

// Removes the four table and memo files and builds both tables anew, so a benchmark starts from a
// known number of rows whatever ran before it. A count of 0 leaves that table empty. Forms are
// built after this call.
void MakeTables(int people, int items) {
  for (const char* f : {organizer::kPhoneTable, organizer::kPhoneMemo, organizer::kTodoTable,
                        organizer::kTodoMemo})
    fs::remove(g_folder / f);
  dbf::CreateEmptyTable(g_folder, organizer::PhoneTableSchema());
  dbf::CreateEmptyTable(g_folder, organizer::TodoTableSchema());
  auto phone = dbf::Table::Open(g_folder, organizer::kPhoneTable);
  for (int i = 0; i < people; ++i) {
    // 7 shares no factor with 26, so the initials run through the whole alphabet before one
    // repeats: i = 0, 1, 2, 3, 4 give A, H, O, V, C. The rows are therefore not stored in name
    // order.
    std::string last(1, static_cast<char>('A' + (i * 7) % 26));
    last += "name" + std::to_string(i);
    phone->Append({{0, double(i + 1)}, {1, last}, {2, std::string("First") + std::to_string(i)},
                   {4, std::string("555-") + std::to_string(i)}});
  }
  phone->Commit();
  auto todo = dbf::Table::Open(g_folder, organizer::kTodoTable);
  for (int i = 0; i < items; ++i)
    todo->Append({{0, dbf::Day{43000 + i % 300}}, {1, double(i % 9)}, {2, i % 3 == 0},
                  {3, std::string("Item ") + std::to_string(i)}, {4, std::string("note")}});
  todo->Commit();
}

void BM_AddressOutlineOpen5000(benchmark::State& state) {
  MakeTables(5000, 0);
  for (auto _ : state) {
    // Built inside the loop, so the timing takes in the form's construction and destruction as
    // well as the outline count.
    organizer::AddressBook form;
    benchmark::DoNotOptimize(form.Outline().ListCount());
  }
}
BENCHMARK(BM_AddressOutlineOpen5000)->Unit(benchmark::kMillisecond);

void BM_AddressUpdate5000(benchmark::State& state) {
  MakeTables(5000, 0);
  organizer::AddressBook form;
  auto* first = form.findChild<QLineEdit*>("tFName");
  int n = 0;
  for (auto _ : state) {
    // A different letter from the pass before is typed each time, so the record being updated has
    // a fresh edit.
    QTest::keyClick(first, static_cast<char>('a' + n++ % 26));
    form.UpdateRecord();
  }
}
BENCHMARK(BM_AddressUpdate5000)->Unit(benchmark::kMillisecond);

void BM_TodoRefill2000(benchmark::State& state) {
  MakeTables(0, 2000);
  // Opened outside the loop: only the refill is timed.
  organizer::TodoList form;
  for (auto _ : state) form.FillTodoGrid();
}
BENCHMARK(BM_TodoRefill2000)->Unit(benchmark::kMillisecond);

void BM_TodoAddEditDelete(benchmark::State& state) {
  MakeTables(0, 1990);
  organizer::TodoList form;
  organizer::TodoItem item{43100, 3.0, false, "bench", "notes"};
  for (auto _ : state) {
    form.WriteItem(item, true);
    form.ItemAtRow(5);
    form.WriteItem(item, false);
    // Makes row 5 current again before the delete, after the two writes.
    form.Grid()->setCurrentCell(5, 3);
    form.DeleteTodoItem();
  }
  // A fixed label for the add, edit and delete of one pass; it is not multiplied by the
  // iterations.
  state.counters["round_trips"] = 3;
}
BENCHMARK(BM_TodoAddEditDelete)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string pattern = (fs::temp_directory_path() / "qbx-orgbench-XXXXXX").string();
  g_folder = ::mkdtemp(pattern.data());
  ::setenv("QBX_PROGRAM_DIR", g_folder.c_str(), 1);
  // Qt reads the platform variable when this object is built, and the widgets in the benchmarks
  // need it to exist first. It also takes Qt's own options out of argv before the benchmark
  // library parses the rest.
  QApplication app(argc, argv);
  shell::SetPrompter(&g_prompter);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  shell::ClearExitHooks();
  fs::remove_all(g_folder);
  return 0;
}
