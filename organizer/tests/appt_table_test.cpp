/*
 * Checks loading, saving and reporting of appointment days against real table files in a temporary
 * folder. The usual path is to add records, load a day into a book, edit the book, save it, and
 * then reopen the file to see what is on disk. Row numbers rest on the default grid, which starts
 * at 07:00 with half-hour slots, so row 4 covers 09:00 up to 09:30 and row 8 starts at 11:00.
 * Several tests change the file between load and save, to show that a save respects what others
 * wrote.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/dbf/dbf_error.h"
#include "platform/dbf/dbf_schema.h"
#include "platform/dbf/dbf_table.h"
#include "organizer/core/appt_table.h"
#include "organizer/core/organizer_tables.h"
#include "organizer/core/organizer_values.h"
#include "platform/testing/temp_folder.h"

namespace qbx::organizer {
namespace {

namespace fs = std::filesystem;
constexpr int32_t kMar1 = 43525;  // 1 March 2019

class ApptTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The grid times are program-wide, so they go back to their defaults before each test;
    // otherwise the row numbers used below could mean other times.
    ResetOrganizerValues();
    dbf::CreateEmptyTable(folder, ApptTableSchema());
  }

  // Opens its own table object and commits at once, so to an ApptTable that already has the file
  // open this looks like a write by another program.
  void Add(int32_t day, const std::string& time, const std::string& notes) {
    auto t = dbf::Table::Open(folder, kApptTable);
    t->Append({{0, dbf::Day{day}}, {1, time}, {2, notes}});
    t->Commit();
  }
  struct Rec {
    int32_t day;
    std::string time, notes;
    bool deleted;
  };
  // Reads the file afresh in record order, deleted records included, because a deletion only marks
  // a record and leaves it in place. A record without a date gets day 0.
  std::vector<Rec> Records() {
    auto t = dbf::Table::Open(folder, kApptTable);
    std::vector<Rec> out;
    for (size_t r = 0; r < t->RecordCount(); ++r) {
      const auto d = t->Get(r, 0);
      out.push_back({std::holds_alternative<dbf::Day>(d) ? std::get<dbf::Day>(d).number : 0,
                     std::get<std::string>(t->Get(r, 1)), std::get<std::string>(t->Get(r, 2)),
                     t->IsDeleted(r)});
    }
    return out;
  }
  // Works on a copy of the records, so file order is kept and the file itself is not touched.
  std::vector<Rec> Live() {
    auto all = Records();
    std::erase_if(all, [](const Rec& r) { return r.deleted; });
    return all;
  }

  std::string Bytes() const {
    std::ifstream in(folder / kApptTable, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // One record's bytes in a table file.
  static std::string RecordBytes(const std::string& file, size_t record) {
    // DBF header numbers are little-endian. The cast to unsigned char keeps bytes of 128 and more
    // from turning negative before they are combined.
    const auto u16 = [&](size_t at) {
      return static_cast<size_t>(static_cast<unsigned char>(file[at])) |
             static_cast<size_t>(static_cast<unsigned char>(file[at + 1])) << 8;
    };
    // Bytes 8 and 10 of a DBF header give the header length and the record length. An appointment
    // record has 1 + 8 + 8 + 254 = 271 bytes, so record 2 starts 542 bytes after the header. The
    // first of them is the deletion mark, so a comparison of these bytes also notices a deletion.
    const size_t header = u16(8), length = u16(10);
    return file.substr(header + record * length, length);
  }

  qbx::tests::TempFolder temp_{"qbx-appt-table"};
  fs::path folder = temp_.Path();
};

// 09:10 falls within row 4 and joins the two 09:00 records there. 06:30 lies before the first row
// and 17:30 is already the end of the last one, so neither appears, and the record of the next day
// stays out as well.
TEST_F(ApptTableTest, LoadShowsEveryRecordOfARowAndHidesTimesWithoutARow) {
  Add(kMar1, "09:00:00", "Phone: Kunde A wegen Angebot 4711");
  Add(kMar1, "09:00:00", "Phone: Lieferant B Rohmaterial");
  Add(kMar1, "09:10:00", "Meeting: QS-Runde 09:10");
  Add(kMar1, "06:30:00", "Travel: early");
  Add(kMar1, "17:30:00", "Travel: late");
  Add(kMar1 + 1, "10:00:00", "Lunch: other day");
  ApptTable table(folder);
  const DayBook book = table.LoadDay(kMar1);
  ASSERT_EQ(book.Row(4).size(), 3u);
  EXPECT_EQ(book.Row(4)[2].time, "09:10:00");
  EXPECT_EQ(book.RowText(4),
            "Phone: Kunde A wegen Angebot 4711 | Phone: Lieferant B Rohmaterial | "
            "Meeting: QS-Runde 09:10");
  int filled = 0;
  for (int i = 0; i < kDayRows; ++i) filled += !book.Empty(i);
  EXPECT_EQ(filled, 1);
  EXPECT_FALSE(book.HasChanges());
}

// Each case changes the loaded day one way and names the records that must
// be live afterwards, in file order, with their times.
TEST_F(ApptTableTest, SaveWritesOnlyWhatTheUserChanged) {
  // The expected record count tells an edit in place from a delete and an add: replacing a row's
  // text by a new appointment leaves five records in the file, while moving or editing one leaves
  // four.
  struct Case {
    const char* name;
    std::function<void(DayBook&)> edit;
    std::vector<std::pair<std::string, std::string>> live;  // time, notes
    size_t records;               // in the file, deleted ones included
    std::vector<size_t> untouched;  // records that keep their bytes
  } cases[] = {
      {"a new row is added, nothing else touched",
       [](DayBook& b) {
         // Row 18 is 18 half hours after 07:00, which gives the new record the time 16:00:00.
         b.StartAppointment(18, "Travel");
         b.SetNotes(18, "Travel: Abfahrt Werk 2");
       },
       {{"09:00:00", "Phone: Kunde A"}, {"09:00:00", "Phone: Lieferant B"},
        {"09:10:00", "Meeting: QS-Runde 09:10"}, {"11:00:00", "Lunch: Team"},
        {"16:00:00", "Travel: Abfahrt Werk 2"}},
       5,
       {0, 1, 2, 3}},
      {"a trashed row deletes exactly what it showed",
       [](DayBook& b) { b.ClearRow(4); },
       {{"11:00:00", "Lunch: Team"}},
       4,
       {3}},
      {"an edited text keeps its record and its own time",
       [](DayBook& b) {
         // Removes the two 09:00 entries from the row, leaving the 09:10 one to take the new text.
         // The save must delete the records of the removed entries and keep 09:10 rather than
         // rounding it to the row's 09:00.
         b.Row(4).erase(b.Row(4).begin(), b.Row(4).begin() + 2);
         b.SetNotes(4, "Meeting: QS-Runde verschoben");
       },
       {{"09:10:00", "Meeting: QS-Runde verschoben"}, {"11:00:00", "Lunch: Team"}},
       4,
       {3}},
      {"a moved record takes its new row's time in its place",
       [](DayBook& b) { b.MoveRow(8, 9); },
       {{"09:00:00", "Phone: Kunde A"}, {"09:00:00", "Phone: Lieferant B"},
        {"09:10:00", "Meeting: QS-Runde 09:10"}, {"11:30:00", "Lunch: Team"}},
       4,
       {0, 1, 2}},
      {"a move onto a busy row deletes what that row showed",
       [](DayBook& b) { b.MoveRow(8, 4); },
       {{"09:00:00", "Lunch: Team"}},
       4,
       {}},
      {"a drop on a busy row replaces what it showed",
       [](DayBook& b) { b.StartAppointment(8, "Phone"); },
       {{"09:00:00", "Phone: Kunde A"}, {"09:00:00", "Phone: Lieferant B"},
        {"09:10:00", "Meeting: QS-Runde 09:10"}, {"11:00:00", "Phone:"}},
       5,
       {0, 1, 2}},
  };
  // Every case starts from a new file with the same four records, so record numbers 0 to 3 mean
  // the same in all of them.
  for (const auto& c : cases) {
    fs::remove(folder / kApptTable);
    dbf::CreateEmptyTable(folder, ApptTableSchema());
    Add(kMar1, "09:00:00", "Phone: Kunde A");
    Add(kMar1, "09:00:00", "Phone: Lieferant B");
    Add(kMar1, "09:10:00", "Meeting: QS-Runde 09:10");
    Add(kMar1, "11:00:00", "Lunch: Team");
    const std::string before = Bytes();
    ApptTable table(folder);
    DayBook book = table.LoadDay(kMar1);
    c.edit(book);
    // SaveDay returns true when it wrote something.
    ASSERT_TRUE(table.SaveDay(kMar1, book)) << c.name;
    std::vector<std::pair<std::string, std::string>> live;
    for (const auto& r : Live()) live.emplace_back(r.time, r.notes);
    EXPECT_EQ(live, c.live) << c.name;
    EXPECT_EQ(Records().size(), c.records) << c.name;
    // Records nobody touched keep their bytes where they were.
    const std::string after = Bytes();
    for (size_t r : c.untouched)
      EXPECT_EQ(RecordBytes(after, r), RecordBytes(before, r)) << c.name << " record " << r;
    // The book now knows what it wrote: saving again writes nothing.
    EXPECT_FALSE(table.SaveDay(kMar1, book)) << c.name;
  }
}

TEST_F(ApptTableTest, UnchangedDayIsNotRewritten) {
  Add(kMar1, "09:00:00", "Phone: a");
  ApptTable table(folder);
  DayBook book = table.LoadDay(kMar1);
  book.SetNotes(4, "Phone: a");  // the same text is no edit
  EXPECT_FALSE(table.SaveDay(kMar1, book));
  EXPECT_EQ(Records().size(), 1u);
}

// A book that was never loaded knows of no records read, so its save has nothing to delete and the
// existing appointment survives beside the new one.
TEST_F(ApptTableTest, DayNeverReadAddsWithoutDeleting) {
  Add(kMar1, "09:00:00", "Phone: kept");
  ApptTable table(folder);
  DayBook book;
  book.StartAppointment(0, "Lunch");
  ASSERT_TRUE(table.SaveDay(kMar1, book));
  EXPECT_EQ(Live().size(), 2u);
}

TEST_F(ApptTableTest, SaveAfterTheFileChangedOnDiskIsMadeOnTheFreshTable) {
  ApptTable table(folder);
  DayBook book = table.LoadDay(kMar1);
  // Makes the table hold an open, already read state before the file changes behind it. Without
  // this the save might simply open the new file and prove nothing.
  table.Table();  // opened and read
  Add(kMar1 + 5, "08:00:00", "Travel: written elsewhere");
  book.StartAppointment(2, "Phone");
  ASSERT_TRUE(table.SaveDay(kMar1, book));
  // The foreign record comes first and the new one after it, so the save neither overwrote the
  // record nor took its number. The text is just the type with a colon, as no notes were set.
  const auto live = Live();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].notes, "Travel: written elsewhere");
  EXPECT_EQ(live[1].notes, "Phone:");
}

// Another program rewrote the file with the records in another order (a
// restore, a pack): the records read are found by day, time and notes, and a
// record at an old number that the grid never showed is left alone.
TEST_F(ApptTableTest, ASlotTheOtherCopyWroteMeanwhileKeepsBothAndIsNamedOnce) {
  Add(kMar1, "09:00:00", "Meeting: budget");
  // Both books are loaded before either is saved, so B's book still shows row 10 as empty when A
  // has already filled it.
  ApptTable a(folder), b(folder);
  DayBook bookA = a.LoadDay(kMar1), bookB = b.LoadDay(kMar1);
  const auto type = [](DayBook& book, int row, const std::string& notes) {
    book.StartAppointment(row, "Lunch");
    book.SetNotes(row, notes);
  };
  type(bookA, 10, "Lunch: Kantine A");
  type(bookA, 12, "Lunch: only A");
  std::vector<SharedRow> shared;
  ASSERT_TRUE(a.SaveDay(kMar1, bookA, &shared));
  EXPECT_TRUE(shared.empty());
  type(bookB, 10, "Lunch: Kantine B");
  bookB.SetNotes(4, "Meeting: budget 2");
  // B's save keeps A's text in row 10 and reports it, while the edit of row 4 goes to its old
  // record without a report.
  ASSERT_TRUE(b.SaveDay(kMar1, bookB, &shared));
  ASSERT_EQ(shared.size(), 1u);  // row 12 was not written by B
  EXPECT_EQ(shared[0].row, 10);
  EXPECT_EQ(shared[0].others, std::vector<std::string>{"Lunch: Kantine A"});
  std::vector<std::string> notes;
  for (const auto& r : Live()) notes.push_back(r.notes);
  // The edited record keeps its place, A's two follow, and B's new one is appended last.
  EXPECT_EQ(notes, (std::vector<std::string>{"Meeting: budget 2", "Lunch: Kantine A",
                                             "Lunch: only A", "Lunch: Kantine B"}));
  // The other text now belongs to the row as read: a later save of the row
  // names it no more.
  EXPECT_EQ(bookB.RowText(10), "Lunch: Kantine B | Lunch: Kantine A");
  bookB.SetNotes(10, "Lunch: Kantine C");
  ASSERT_TRUE(b.SaveDay(kMar1, bookB, &shared));
  EXPECT_TRUE(shared.empty());
  // The second edit of row 10 adds no fifth record, and A's text stays live.
  EXPECT_EQ(Live().size(), 4u);
}

// The new file holds both shown records at other numbers: the 09:00 one moves from 0 to 2, and
// number 0 now belongs to a record the book never saw. A save going by the old numbers would
// delete that stranger.
TEST_F(ApptTableTest, RetryFindsTheRecordsReadByTheirValues) {
  Add(kMar1, "09:00:00", "Phone: shown");
  Add(kMar1, "10:00:00", "Meeting: shown too");
  ApptTable table(folder);
  DayBook book = table.LoadDay(kMar1);
  table.Table();
  fs::remove(folder / kApptTable);
  dbf::CreateEmptyTable(folder, ApptTableSchema());
  Add(kMar1, "08:00:00", "Lunch: never shown");
  Add(kMar1, "10:00:00", "Meeting: shown too");
  Add(kMar1, "09:00:00", "Phone: shown");
  book.ClearRow(4);
  book.SetNotes(6, "Meeting: edited");
  ASSERT_TRUE(table.SaveDay(kMar1, book));
  const auto all = Records();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_FALSE(all[0].deleted);
  EXPECT_EQ(all[0].notes, "Lunch: never shown");
  EXPECT_EQ(all[1].notes, "Meeting: edited");
  EXPECT_FALSE(all[1].deleted);
  EXPECT_TRUE(all[2].deleted);
}

TEST_F(ApptTableTest, TooLongTextIsRefusedAndNothingWritten) {
  Add(kMar1, "09:00:00", "Phone: kept");
  ApptTable table(folder);
  DayBook book = table.LoadDay(kMar1);
  // The save carries a deletion as well as the text that is one character too long. The refusal
  // must stop both, so the 09:00 record has to be there again on the next load.
  book.ClearRow(4);
  book.StartAppointment(5, "Phone");
  book.SetNotes(5, std::string(255, 'x'));
  EXPECT_THROW(table.SaveDay(kMar1, book), dbf::DbfError);
  EXPECT_EQ(Records().size(), 1u);
  EXPECT_EQ(table.LoadDay(kMar1).RowText(4), "Phone: kept");
}

TEST_F(ApptTableTest, MissingTableIsNotFound) {
  fs::remove(folder / kApptTable);
  ApptTable table(folder);
  try {
    table.LoadDay(kMar1);
    // Reached only when the load fails to throw.
    FAIL();
  } catch (const dbf::DbfError& e) {
    EXPECT_EQ(e.Kind(), dbf::ErrorKind::NotFound);
  }
}

// Both ends of the range count: 10 March is listed and 11 March is not. Lines follow record order
// rather than date, so 10 March comes before 1 March. A time that cannot be read is printed as
// stored.
TEST_F(ApptTableTest, RangeReportListsTheRangeInTableOrder) {
  Add(kMar1 + 9, "09:00:00", "Phone: tenth");
  Add(kMar1, "13:30:00", "Lunch: first");
  Add(kMar1 + 10, "09:00:00", "Phone: outside");
  Add(kMar1, "xx", "Travel: odd time");
  ApptTable table(folder);
  EXPECT_EQ(table.RangeReport(kMar1, kMar1 + 9),
            "Appointments for dates 01-Mar-19 Through 10-Mar-19\r\n\r\n\r\n"
            "Date     Time       Notes\r\n\r\n"
            "3/10/2019  09:00 AM   Phone: tenth\r\n"
            "3/1/2019  01:30 PM   Lunch: first\r\n"
            "3/1/2019  xx   Travel: odd time\r\n");
  // A range without appointments still gives the title and the column headings.
  EXPECT_EQ(table.RangeReport(kMar1 + 20, kMar1 + 21),
            "Appointments for dates 21-Mar-19 Through 22-Mar-19\r\n\r\n\r\n"
            "Date     Time       Notes\r\n\r\n");
}

}  // namespace
}  // namespace qbx::organizer
