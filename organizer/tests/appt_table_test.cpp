#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "dbf/dbf_error.h"
#include "dbf/dbf_schema.h"
#include "dbf/dbf_table.h"
#include "organizer/core/appt_table.h"
#include "organizer/core/organizer_tables.h"
#include "organizer/core/organizer_values.h"

namespace qbx::organizer {
namespace {

namespace fs = std::filesystem;
constexpr int32_t kMar1 = 43525;  // 1 March 2019

class ApptTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOrganizerValues();
    folder = fs::temp_directory_path() /
             ("appt_table_test_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    dbf::CreateEmptyTable(folder, ApptTableSchema());
  }
  void TearDown() override { fs::remove_all(folder); }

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
  std::vector<Rec> Live() {
    auto all = Records();
    std::erase_if(all, [](const Rec& r) { return r.deleted; });
    return all;
  }

  fs::path folder;
};

TEST_F(ApptTableTest, LoadShowsTheLaterOfTwoRecordsAndHidesTimesWithoutARow) {
  Add(kMar1, "09:00:00", "Phone: first");
  Add(kMar1, "09:00:00", "Phone: second");
  Add(kMar1, "06:30:00", "Travel: early");
  Add(kMar1, "17:30:00", "Travel: late");
  Add(kMar1 + 1, "10:00:00", "Lunch: other day");
  ApptTable table(folder);
  const DayGrid g = table.LoadDay(kMar1);
  EXPECT_EQ(g[4], "Phone: second");
  int filled = 0;
  for (const auto& row : g) filled += !row.empty();
  EXPECT_EQ(filled, 1);
}

TEST_F(ApptTableTest, SaveReplacesOnlyWhatTheGridShowed) {
  Add(kMar1, "09:00:00", "Phone: first");
  Add(kMar1, "09:00:00", "Phone: second");
  Add(kMar1, "06:30:00", "Travel: early");
  Add(kMar1, "17:30:00", "Travel: late");
  Add(kMar1, "xx", "Meeting: unreadable time");
  Add(kMar1 + 1, "10:00:00", "Lunch: other day");
  ApptTable table(folder);
  const DayGrid loaded = table.LoadDay(kMar1);
  DayGrid grid = loaded;
  grid[4].clear();
  grid[14] = "Meeting: moved";
  ASSERT_TRUE(table.SaveDay(kMar1, grid, loaded));
  const auto live = Live();
  std::vector<std::string> notes;
  for (const auto& r : live) notes.push_back(r.notes);
  EXPECT_EQ(notes, (std::vector<std::string>{"Travel: early", "Travel: late",
                                             "Meeting: unreadable time", "Lunch: other day",
                                             "Meeting: moved"}));
  EXPECT_EQ(live.back().time, "14:00:00");
  EXPECT_EQ(live.back().day, kMar1);
  EXPECT_EQ(Records().size(), 7u);  // deleted records stay, marked
}

TEST_F(ApptTableTest, UnchangedDayIsNotRewritten) {
  Add(kMar1, "09:00:00", "Phone: a");
  ApptTable table(folder);
  const DayGrid loaded = table.LoadDay(kMar1);
  DayGrid same = loaded;
  same[4] += "   ";  // trailing blanks are not kept by the table
  EXPECT_FALSE(table.SaveDay(kMar1, same, loaded));
  EXPECT_EQ(Records().size(), 1u);
}

TEST_F(ApptTableTest, DayNeverReadAddsWithoutDeleting) {
  Add(kMar1, "09:00:00", "Phone: kept");
  ApptTable table(folder);
  DayGrid grid;
  grid[0] = "Lunch: typed";
  ASSERT_TRUE(table.SaveDay(kMar1, grid, std::nullopt));
  EXPECT_EQ(Live().size(), 2u);
}

TEST_F(ApptTableTest, SaveAfterTheFileChangedOnDiskIsMadeOnTheFreshTable) {
  ApptTable table(folder);
  const DayGrid loaded = table.LoadDay(kMar1);
  table.Table();  // opened and read
  Add(kMar1 + 5, "08:00:00", "Travel: written elsewhere");
  DayGrid grid = loaded;
  grid[2] = "Phone: mine";
  ASSERT_TRUE(table.SaveDay(kMar1, grid, loaded));
  const auto live = Live();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].notes, "Travel: written elsewhere");
  EXPECT_EQ(live[1].notes, "Phone: mine");
}

TEST_F(ApptTableTest, TooLongTextIsRefusedAndNothingWritten) {
  Add(kMar1, "09:00:00", "Phone: kept");
  ApptTable table(folder);
  const DayGrid loaded = table.LoadDay(kMar1);
  DayGrid grid = loaded;
  grid[5] = std::string(255, 'x');
  EXPECT_THROW(table.SaveDay(kMar1, grid, loaded), dbf::DbfError);
  EXPECT_EQ(Records().size(), 1u);
  EXPECT_EQ(table.LoadDay(kMar1)[4], "Phone: kept");
}

TEST_F(ApptTableTest, MissingTableIsNotFound) {
  fs::remove(folder / kApptTable);
  ApptTable table(folder);
  try {
    table.LoadDay(kMar1);
    FAIL();
  } catch (const dbf::DbfError& e) {
    EXPECT_EQ(e.Kind(), dbf::ErrorKind::NotFound);
  }
}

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
  EXPECT_EQ(table.RangeReport(kMar1 + 20, kMar1 + 21),
            "Appointments for dates 21-Mar-19 Through 22-Mar-19\r\n\r\n\r\n"
            "Date     Time       Notes\r\n\r\n");
}

}  // namespace
}  // namespace qbx::organizer
