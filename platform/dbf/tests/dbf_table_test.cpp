/*
 * Checks reading, staging and writing of dBASE tables and their memo files, on real files in a
 * fresh temporary folder. The usual path is CreateEmptyTable, Table::Open, changes staged with
 * Append, Set or Delete, then Commit; nothing staged reaches the disk before that. Results are
 * checked in the raw bytes, through a second Open, or by Python's dBASE readers, so that a fault
 * shared by our reader and writer still shows. The middle part puts two Table objects on the same
 * files to test merging, refused clashes and records that moved. The rest feeds in hand-built,
 * damaged, missing and Python-written files.
 */
#include "platform/dbf/dbf_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <limits>

#include "platform/dbf/dbf_schema.h"
#include "platform/format/dates.h"
#include "platform/dbf/tests/test_folder.h"

namespace qbx::dbf {
namespace {

using testing::ReadFile;
using tests::TempFolder;
using testing::WriteFile;

const TableSchema kTodo{"TODO.DBF",
                        {{"Duedate", FieldType::Date},
                         {"Priority", FieldType::Numeric, 10, 0},
                         {"Complete", FieldType::Logical},
                         {"Desc", FieldType::Character, 80},
                         {"Notes", FieldType::Memo}}};

// Without a memo field there is one file only. A record takes 1 + 12 + 8 + 8 + 1 = 30 bytes, the
// first being the deletion mark; the byte offsets in the round-trip test rest on that.
const TableSchema kMixed{"MIXED.DBF",
                         {{"Name", FieldType::Character, 12},
                          {"Amount", FieldType::Numeric, 8, 2},
                          {"When", FieldType::Date},
                          {"Done", FieldType::Logical}}};


// CreateEmptyTable returns true only when it made the table. A false must leave the existing file
// byte for byte as it was, since the caller may run it at every start on a table full of data.
TEST(DbfTable, EmptyTablesAreMadeOnceAndNeverReplaced) {
  TempFolder dir;
  ASSERT_TRUE(CreateEmptyTable(dir.Path(), kTodo));
  const std::string dbt = ReadFile(dir / "TODO.DBT");
  ASSERT_EQ(dbt.size(), 512u);
  // Block 0 is the memo header itself, so the first free block is 1. The block size is stored low
  // byte first in bytes 20 and 21: 0 and 2 give 2 * 256 = 512.
  EXPECT_EQ(static_cast<uint8_t>(dbt[0]), 1);
  EXPECT_EQ(static_cast<uint8_t>(dbt[20]) | static_cast<uint8_t>(dbt[21]) << 8, 512);

  auto t = Table::Open(dir.Path(), "todo.dbf");
  EXPECT_EQ(t->Version(), 0x8B);
  EXPECT_EQ(t->LanguageByte(), 0x57);
  EXPECT_EQ(t->RecordCount(), 0u);
  ASSERT_EQ(t->Fields().size(), 5u);
  EXPECT_EQ(t->FieldIndex("DESC"), 3u);
  EXPECT_EQ(t->FieldIndex("notes"), 4u);

  t->Append({{3, std::string("keep me")}});
  t->Commit();
  const std::string before = ReadFile(dir / "TODO.DBF");
  EXPECT_FALSE(CreateEmptyTable(dir.Path(), kTodo));
  // A user's file in another letter case counts too.
  std::filesystem::rename(dir / "TODO.DBF", dir / "todo.dbf");
  EXPECT_FALSE(CreateEmptyTable(dir.Path(), kTodo));
  EXPECT_EQ(ReadFile(dir / "todo.dbf"), before);

  // The version byte follows from the schema: 0x8B with a memo field, 0x03 without one, and then
  // no memo file is made.
  ASSERT_TRUE(CreateEmptyTable(dir.Path(), kMixed));
  EXPECT_EQ(Table::Open(dir.Path(), "MIXED.DBF")->Version(), 0x03);
  EXPECT_FALSE(std::filesystem::exists(dir / "MIXED.DBT"));
}

TEST(DbfTable, ValuesRoundTripWithTheirStoredForm) {
  TempFolder dir;
  // The header carries the date of the last write, so the clock is fixed to make bytes 1 to 3
  // predictable. The year is stored less 1900: 2019 gives 119.
  format::SetClockForTests(format::DateTime{2019, 3, 1});
  ASSERT_TRUE(CreateEmptyTable(dir.Path(), kMixed));
  auto t = Table::Open(dir.Path(), "MIXED.DBF");
  t->Append({{0, std::string("M\xFCller")}, {1, 12.5}, {2, Day{43525}}, {3, true}});
  // Three edge cases in one record: an empty text is stored as blanks and reads back as null,
  // -0.004 rounds to 0.00 without a minus sign, and a date left out stays blank.
  t->Append({{0, std::string("")}, {1, -0.004}, {3, false}});
  t->Append({});
  t->Commit();
  format::SetClockForTests(std::nullopt);

  const std::string bytes = ReadFile(dir / "MIXED.DBF");
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 119);  // 2019
  EXPECT_EQ(bytes[2], 3);
  EXPECT_EQ(bytes[3], 1);
  EXPECT_EQ(static_cast<uint8_t>(bytes[4]), 3);
  // The file header is 32 bytes, each of the four field descriptors another 32, and one end mark
  // follows: 161 bytes before the first record.
  const size_t header = 32 + 4 * 32 + 1;
  // Text is padded on the right and numbers on the left. After the blank deletion mark come 6
  // letters and 6 blanks, 3 blanks and "12.50", the date as year, month and day, then T.
  EXPECT_EQ(bytes.substr(header, 30), std::string(" M\xFCller         12.5020190301T"));
  EXPECT_EQ(bytes.substr(header + 30, 30), std::string("                 0.00        F"));
  EXPECT_EQ(bytes.back(), '\x1A');
  // Three records of 30 bytes and the closing 0x1A: 161 + 90 + 1 = 252.
  EXPECT_EQ(bytes.size(), header + 3 * 30 + 1);

  auto r = Table::Open(dir.Path(), "MIXED.DBF");
  EXPECT_EQ(r->Get(0, 0), Value(std::string("M\xFCller")));
  EXPECT_EQ(r->Get(0, 1), Value(12.5));
  EXPECT_EQ(r->Get(0, 2), Value(Day{43525}));
  EXPECT_EQ(r->Get(0, 3), Value(true));
  EXPECT_TRUE(IsNull(r->Get(1, 0)));
  EXPECT_EQ(r->Get(1, 1), Value(0.0));
  EXPECT_TRUE(IsNull(r->Get(1, 2)));
  // An Append without values gives a record that is null in every field, the logical one included;
  // null is not the same as False.
  for (size_t f = 0; f < 4; ++f) EXPECT_TRUE(IsNull(r->Get(2, f)));
}

// Nothing is cut: a value that does not fit is refused with the field, its
// width and the value named, and the files stay as they were.
TEST(DbfTable, ValuesThatDoNotFitAreRefusedAndNothingIsWritten) {
  TempFolder dir;
  ASSERT_TRUE(CreateEmptyTable(dir.Path(), kMixed));
  auto t = Table::Open(dir.Path(), "MIXED.DBF");
  t->Append({{0, std::string("first")}});
  t->Commit();
  const std::string before = ReadFile(dir / "MIXED.DBF");
  struct Case { size_t field; Value value; const char* expect; };
  // Each value is just past a limit. 123456.0 needs nine characters as "123456.00" where eight
  // fit, and so does "-12345.50". Day 2958466 is the first day of year 10000 and day -693594 the
  // one before year 1. The last two have the wrong type for their field.
  const Case cases[] = {
      {0, std::string("thirteen char"), "\"Name\" (C, width 12)"},
      {1, 123456.0, "\"Amount\" (N, width 8, 2 decimals)"},
      {1, -12345.5, "\"-12345.5\""},
      {1, std::numeric_limits<double>::quiet_NaN(), "not finite"},
      {1, std::numeric_limits<double>::infinity(), "not finite"},
      {2, Day{2958466}, "outside the years 1 to 9999"},
      {2, Day{-693594}, "outside the years 1 to 9999"},
      {3, std::string("T"), "not True or False"},
      {0, 5.0, "not text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    try {
      // The good value stands before the bad one, so a refusal must drop the whole record and not
      // keep the part already looked at.
      t->Append({{0, std::string("ok")}, {c.field, c.value}});
      ADD_FAILURE() << "accepted";
    } catch (const DbfError& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::BadValue);
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("MIXED.DBF"), std::string::npos);
    }
    // Set must refuse the same values as Append; otherwise a bad value could enter by changing a
    // record.
    EXPECT_THROW(t->Set(0, {{c.field, c.value}}), DbfError);
  }
  // A refused call leaves nothing staged, so the Commit below has nothing to write and the file
  // keeps its bytes.
  EXPECT_FALSE(t->HasPendingChanges());
  EXPECT_EQ(t->RecordCount(), 1u);
  t->Commit();
  EXPECT_EQ(ReadFile(dir / "MIXED.DBF"), before);
  // The widest values that fit are taken.
  t->Set(0, {{0, std::string("twelve chars")}, {1, -9999.99}, {2, Day{2958465}}});
  t->Commit();
  // "twelve chars" fills all 12 places, "-9999.99" all 8 with its sign, and day 2958465 is the
  // last day of year 9999.
  auto r = Table::Open(dir.Path(), "MIXED.DBF");
  EXPECT_EQ(r->Get(0, 0), Value(std::string("twelve chars")));
  EXPECT_EQ(r->Get(0, 1), Value(-9999.99));
  EXPECT_EQ(r->Get(0, 2), Value(Day{2958465}));
}

// A changed memo goes into a new block at the end of the memo file and only the record's pointer
// moves. That is what keeps an older table file readable over a newer memo file.
TEST(DbfTable, MemosAreAppendedAndOldBlocksStay) {
  TempFolder dir;
  ASSERT_TRUE(CreateEmptyTable(dir.Path(), kTodo));
  auto t = Table::Open(dir.Path(), "TODO.DBF");
  const std::string big(1500, 'x');
  t->Append({{3, std::string("one")}, {4, std::string("short note")}});
  t->Append({{3, std::string("two")}, {4, big}});
  t->Append({{3, std::string("three")}});
  t->Commit();
  const std::string oldTable = ReadFile(dir / "TODO.DBF");
  const std::string oldMemo = ReadFile(dir / "TODO.DBT");
  EXPECT_EQ(oldMemo.size(), 512u * (1 + 1 + 3));  // header, short, 1508 bytes in 3 blocks

  t->Set(0, {{4, std::string("changed note")}});
  t->Delete(2);
  t->Commit();
  const std::string newMemo = ReadFile(dir / "TODO.DBT");
  // From the end of the header block on, the old content must come first and unchanged; only what
  // lies beyond the old length is new. The header itself is left out because its next free block
  // moves.
  EXPECT_EQ(newMemo.substr(512), oldMemo.substr(512) + newMemo.substr(oldMemo.size()));
  EXPECT_EQ(newMemo.size(), oldMemo.size() + 512);
  // Block 0 is the header, 1 the short note, 2 to 4 the big one and 5 the changed note, so 6 is
  // next.
  EXPECT_EQ(static_cast<uint8_t>(newMemo[0]), 6);  // next free block

  auto r = Table::Open(dir.Path(), "TODO.DBF");
  EXPECT_EQ(r->Get(0, 4), Value(std::string("changed note")));
  EXPECT_EQ(r->Get(1, 4), Value(big));
  EXPECT_TRUE(IsNull(r->Get(2, 4)));
  // Delete only marks the record: it still counts, keeps its number and can be read. Code that
  // walks a table has to ask IsDeleted itself.
  EXPECT_TRUE(r->IsDeleted(2));
  EXPECT_EQ(r->RecordCount(), 3u);
  EXPECT_EQ(r->Get(2, 3), Value(std::string("three")));

  // A crash after the memo file was written: the old table over the new
  // memo file still reads its own memos.
  WriteFile(dir / "TODO.DBF", oldTable);
  // The restored record 0 points at block 1 again, and the change put its text into block 5
  // without touching block 1.
  auto crashed = Table::Open(dir.Path(), "TODO.DBF");
  EXPECT_EQ(crashed->Get(0, 4), Value(std::string("short note")));
  EXPECT_EQ(crashed->Get(1, 4), Value(big));
}

const TableSchema kCards{"CARDS.DBF",
                         {{"Name", FieldType::Character, 12},
                          {"Phone", FieldType::Character, 12},
                          {"Notes", FieldType::Memo}}};
// Positions of the fields in kCards; both have to keep the same order.
enum Card : size_t { kName, kPhone, kNotes };

// Live records "name|phone|notes" in record order, read from the files.
std::vector<std::string> CardRows(const TempFolder& dir) {
  // Opens the table anew instead of taking one from the test, so the rows show what is on disk and
  // not what a copy holds in memory. Null shows as an empty part: Bob without notes gives
  // "Bob|2|".
  auto t = Table::Open(dir.Path(), "CARDS.DBF");
  std::vector<std::string> rows;
  for (size_t r = 0; r < t->RecordCount(); ++r)
    if (!t->IsDeleted(r))
      rows.push_back(DisplayText(t->Get(r, kName)) + "|" + DisplayText(t->Get(r, kPhone)) + "|" +
                     DisplayText(t->Get(r, kNotes)));
  return rows;
}

// Two copies of one table: A writes first, then B writes what it staged on
// the records as it read them before.
struct TwoCopies {
  TempFolder dir;
  std::shared_ptr<Table> a, b;
  TwoCopies() {
    // EXPECT and not ASSERT, because a fatal gtest assertion returns from its function and cannot
    // be used in a constructor.
    EXPECT_TRUE(CreateEmptyTable(dir.Path(), kCards));
    auto t = Table::Open(dir.Path(), "CARDS.DBF");
    t->Append({{kName, std::string("Ann")}, {kPhone, std::string("1")}, {kNotes, std::string("n1")}});
    t->Append({{kName, std::string("Bob")}, {kPhone, std::string("2")}});
    t->Commit();
    // Both copies are opened after the same Commit and so start from the same two records; every
    // difference later comes from the test itself.
    a = Table::Open(dir.Path(), "CARDS.DBF");
    b = Table::Open(dir.Path(), "CARDS.DBF");
  }
};

// Commit on a table that changed on disk since it was read does not overwrite it: B's staged
// changes are put on top of A's, field by field. None of these pairs contradicts the other, so
// each must go through without a conflict.
TEST(DbfTable, AWriteOnAStaleReadIsLaidOverTheOtherCopysChanges) {
  const std::string note130(130, 'n');
  // For each case: what A writes, what B writes after it, and the live rows that must be on disk
  // in the end. Equal values written by both are no clash, and records added by both are both
  // kept, A's first.
  const struct {
    const char* what;
    std::function<void(Table&)> a, b;
    std::vector<std::string> rows;
  } cases[] = {
      {"another record", [](Table& t) { t.Set(1, {{kPhone, std::string("20")}}); },
       [](Table& t) { t.Set(0, {{kPhone, std::string("10")}}); }, {"Ann|10|n1", "Bob|20|"}},
      {"another field of the record", [](Table& t) { t.Set(0, {{kNotes, std::string("from a")}}); },
       [](Table& t) { t.Set(0, {{kPhone, std::string("10")}}); }, {"Ann|10|from a", "Bob|2|"}},
      {"a note beside a phone", [](Table& t) { t.Set(0, {{kPhone, std::string("10")}}); },
       [&](Table& t) { t.Set(0, {{kNotes, note130}}); }, {"Ann|10|" + note130, "Bob|2|"}},
      {"the same value", [](Table& t) { t.Set(0, {{kPhone, std::string("10")}}); },
       [](Table& t) { t.Set(0, {{kPhone, std::string("10")}}); }, {"Ann|10|n1", "Bob|2|"}},
      {"both add", [](Table& t) { t.Append({{kName, std::string("Cy")}, {kNotes, std::string("c")}}); },
       [](Table& t) { t.Append({{kName, std::string("Di")}, {kNotes, std::string("d")}}); },
       {"Ann|1|n1", "Bob|2|", "Cy||c", "Di||d"}},
      {"a delete beside a change", [](Table& t) { t.Set(0, {{kPhone, std::string("10")}}); },
       [](Table& t) { t.Delete(1); }, {"Ann|10|n1"}},
  };
  for (const auto& c : cases) {
    TwoCopies copies;
    c.a(*copies.a);
    copies.a->Commit();
    // B stages after A's Commit, but on the records it read earlier; it is that stale read, not
    // the order of staging, that forces the merge.
    c.b(*copies.b);
    EXPECT_NO_THROW(copies.b->Commit()) << c.what;
    EXPECT_TRUE(copies.b->LastCommitMerged()) << c.what;
    EXPECT_EQ(CardRows(copies.dir), c.rows) << c.what;
    // What B holds is what it wrote: its next write needs no merge.
    copies.b->Set(0, {{kName, std::string("Ann2")}});
    copies.b->Commit();
    EXPECT_FALSE(copies.b->LastCommitMerged()) << c.what;
  }
  // A record B added is numbered after A's.
  TwoCopies copies;
  copies.a->Append({{kName, std::string("Cy")}});
  copies.a->Commit();
  // B knows two records, so Append gives it number 2. On disk A's record already has that number
  // and B's lands at 3; a caller must pass its staged number through CommittedRecord before using
  // it after a Commit.
  const size_t staged = copies.b->Append({{kName, std::string("Di")}});
  copies.b->Commit();
  EXPECT_EQ(staged, 2u);
  EXPECT_EQ(copies.b->CommittedRecord(staged), 3u);
  EXPECT_EQ(copies.b->Get(3, kName), Value(std::string("Di")));
}

TEST(DbfTable, AClashWithTheOtherCopyIsRefusedNamedAndTheRetryWrites) {
  {  // The same field changed to another value.
    TwoCopies copies;
    copies.a->Set(0, {{kPhone, std::string("10")}});
    copies.a->Commit();
    // Only the phone clashes. The name is staged along with it to show that a refusal covers the
    // whole Commit: "Anne" must not reach the file on its own.
    copies.b->Set(0, {{kPhone, std::string("11")}, {kName, std::string("Anne")}});
    try {
      copies.b->Commit();
      FAIL() << "clash written";
    } catch (const WriteConflict& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::ChangedOnDisk);
      // A alone changed nothing in Name, so that field is not reported although B staged a value
      // for it.
      ASSERT_EQ(e.Fields().size(), 1u);
      EXPECT_EQ(e.Fields()[0].field, "Phone");
      EXPECT_EQ(e.Fields()[0].mine, "11");
      EXPECT_EQ(e.Fields()[0].theirs, "10");
      EXPECT_NE(std::string(e.what()).find("\"Phone\" holds \"10\" there; yours is \"11\""),
                std::string::npos)
          << e.what();
      EXPECT_TRUE(e.GoneRecords().empty());
    }
    EXPECT_EQ(CardRows(copies.dir), (std::vector<std::string>{"Ann|10|n1", "Bob|2|"}));
    // The refused Commit dropped what was staged and read the table again. The caller has to stage
    // its change anew, and this time it is based on the other copy's values.
    EXPECT_FALSE(copies.b->HasPendingChanges());
    EXPECT_EQ(copies.b->Get(0, kPhone), Value(std::string("10")));  // read again
    copies.b->Set(0, {{kPhone, std::string("11")}, {kName, std::string("Anne")}});
    copies.b->Commit();
    EXPECT_EQ(CardRows(copies.dir), (std::vector<std::string>{"Anne|11|n1", "Bob|2|"}));
  }
  // The record B changed is gone: A deleted it, or another record stands
  // under its number (nothing of the record read is left). It is never
  // written into nor brought back unasked.
  const std::function<void(Table&)> gone[] = {
      [](Table& t) { t.Delete(0); },
      [](Table& t) {
        t.Set(0, {{kName, std::string("Zed")}, {kPhone, std::string("9")}, {kNotes, std::string("z")}});
      }};
  for (const auto& byA : gone) {
    TwoCopies copies;
    byA(*copies.a);
    copies.a->Commit();
    // The rows right after A's write are the measure: B's refused Commit must leave them exactly
    // so.
    const std::vector<std::string> afterA = CardRows(copies.dir);
    copies.b->Set(0, {{kPhone, std::string("11")}});
    try {
      copies.b->Commit();
      FAIL() << "written into a record that is gone";
    } catch (const WriteConflict& e) {
      // The numbers are those B used when it staged the change, not places in the present file.
      EXPECT_EQ(e.GoneRecords(), std::vector<size_t>{0});
      EXPECT_NE(std::string(e.what()).find("deleted the record you changed"), std::string::npos);
    }
    EXPECT_EQ(CardRows(copies.dir), afterA);
  }
  {  // A file rewritten with fewer records: its numbers name nothing read.
    TwoCopies copies;
    // Staged on record 1 while the file still had two records. The table made anew below has none,
    // so the number leads nowhere.
    copies.b->Set(1, {{kPhone, std::string("22")}});
    std::filesystem::remove(copies.dir / "CARDS.DBF");
    std::filesystem::remove(copies.dir / "CARDS.DBT");
    ASSERT_TRUE(CreateEmptyTable(copies.dir.Path(), kCards));
    try {
      copies.b->Commit();
      FAIL() << "written into a rewritten file";
    } catch (const WriteConflict& e) {
      EXPECT_TRUE(e.Rewritten());
    }
    EXPECT_TRUE(CardRows(copies.dir).empty());
  }
}

// Another program's pack: the table written anew with the given live
// records, in the given order (deleted ones dropped, the rest renumbered).
void Repack(const TempFolder& dir, const std::vector<std::vector<std::string>>& rows) {
  // The old pair has to go first, since CreateEmptyTable leaves an existing table alone.
  std::filesystem::remove(dir / "CARDS.DBF");
  std::filesystem::remove(dir / "CARDS.DBT");
  // On failure this returns from Repack only; the calling test carries on, with the failure
  // recorded.
  ASSERT_TRUE(CreateEmptyTable(dir.Path(), kCards));
  auto t = Table::Open(dir.Path(), "CARDS.DBF");
  // An empty text is passed as null.
  const auto value = [](const std::string& s) { return s.empty() ? Value() : Value(s); };
  for (const auto& row : rows) t->Append({{kName, value(row[0])}, {kPhone, value(row[1])}, {kNotes, value(row[2])}});
  t->Commit();
}

// Live records "name|phone" as dbfread reads them.
std::string DbfreadRows(const TempFolder& dir) {
  // A reader that shares no code with ours, so a record wrongly marked or misplaced cannot be
  // hidden by the same mistake on both sides. Iterating a dbfread table skips deleted records.
  const std::string command =
      "/usr/bin/python3 -c \"import sys; from dbfread import DBF; "
      "print(';'.join(r['Name']+'|'+r['Phone'] for r in DBF(sys.argv[1], ignore_missing_memofile=True)))\" '" +
      (dir / "CARDS.DBF").string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buf[256];
  while (pipe && fgets(buf, sizeof buf, pipe)) out += buf;
  // If Python or dbfread cannot be started, the result is empty and the caller's comparison fails.
  if (pipe) pclose(pipe);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// A copy read Adams (deleted), Meier and Yilmaz, who share their notes.
// Another program then packs the table, so that the numbers read name other
// people or nothing. The copy's change and delete reach Meier, wherever he
// now stands, or nobody.
TEST(DbfTable, AChangeOrDeleteAfterAPackReachesOnlyTheRecordRead) {
  // With the same notes on everyone, that field cannot tell the records apart; only name and phone
  // do.
  const std::vector<std::string> meier{"Meier", "1", "DE"}, yilmaz{"Yilmaz", "2", "DE"},
      zoe{"Zoe", "3", "DE"};
  // The copy knows Meier as record 1. After the packs he stands at 0, at 2 and at 1. In the first
  // two cases number 1 is Yilmaz, so a write by number alone would hit him; in the third the
  // number is right but the file is shorter.
  const struct {
    const char* what;
    std::vector<std::vector<std::string>> packed;
    std::string changed, deleted;  // dbfread's rows after each
  } cases[] = {
      {"packed, one added", {meier, yilmaz, zoe}, "Meier|11;Yilmaz|2;Zoe|3", "Yilmaz|2;Zoe|3"},
      {"sorted the other way", {zoe, yilmaz, meier}, "Zoe|3;Yilmaz|2;Meier|11", "Zoe|3;Yilmaz|2"},
      {"fewer, in another order", {yilmaz, meier}, "Yilmaz|2;Meier|11", "Yilmaz|2"},
  };
  for (const auto& c : cases)
    for (const bool remove : {false, true}) {
      TempFolder dir;
      Repack(dir, {{"Adams", "0", "DE"}, meier, yilmaz});
      auto copy = Table::Open(dir.Path(), "CARDS.DBF");
      // The copy's own delete leaves Adams in the file as a marked record, so the pack below
      // really drops one and renumbers the rest.
      copy->Delete(0);
      copy->Commit();
      Repack(dir, c.packed);
      if (remove)
        copy->Delete(1);
      else
        copy->Set(1, {{kPhone, std::string("11")}});
      EXPECT_NO_THROW(copy->Commit()) << c.what;
      EXPECT_EQ(DbfreadRows(dir), remove ? c.deleted : c.changed) << c.what;
      // FollowedRecord takes the number the copy had before Commit read the table again and gives
      // the present one: 0, 2 or 1 here. It still finds Meier when the write was his own deletion.
      const auto now = copy->FollowedRecord(1);
      ASSERT_TRUE(now.has_value()) << c.what;
      EXPECT_EQ(copy->Get(*now, kName), Value(std::string("Meier"))) << c.what;
      EXPECT_EQ(copy->IsDeleted(*now), remove) << c.what;
    }
  // Meier packed away: nobody else is written or deleted in his place.
  for (const bool remove : {false, true}) {
    TempFolder dir;
    Repack(dir, {meier, yilmaz});
    auto copy = Table::Open(dir.Path(), "CARDS.DBF");
    // Yilmaz now stands at number 0, where the copy read Meier. The change staged next must not
    // reach him.
    Repack(dir, {yilmaz, zoe});
    if (remove)
      copy->Delete(0);
    else
      copy->Set(0, {{kPhone, std::string("11")}});
    try {
      copy->Commit();
      FAIL() << "written into another record";
    } catch (const WriteConflict& e) {
      EXPECT_EQ(e.GoneRecords(), std::vector<size_t>{0});
      EXPECT_TRUE(e.Rewritten());
      EXPECT_NE(std::string(e.what()).find(remove ? "deleted or rewritten" : "deleted the record you changed"),
                std::string::npos)
          << e.what();
    }
    EXPECT_EQ(DbfreadRows(dir), "Yilmaz|2;Zoe|3");
    // An empty result tells the caller that the record has no place in the present table, so no
    // number may be used for it.
    EXPECT_FALSE(copy->FollowedRecord(0).has_value());
  }
}

// Two copies taking turns at random, each on the table as it last read it,
// the way two shop PCs are used side by side, while a third program now and
// then packs the table (in another order) or puts an older copy back. Every
// write either lands in the record the copy read or, after a clash, lands
// there when made again; a record gone is kept as a new one, as the data
// control does. After every write the file holds exactly the writes made.
TEST(DbfTable, TwoCopiesAndAPackingProgramLoseNoWrite) {
  TwoCopies copies;
  // The id is the test's own and is not in the file. It says which person a card is however often
  // the table is renumbered.
  struct Card {
    int id;
    std::string name, phone, notes;
    bool deleted = false;
    std::string Row() const { return name + "|" + phone + "|" + notes; }
  };
  // Deleted cards stay in the model until a pack, because their records stay in the file too.
  // Place in this vector and record number are therefore the same thing.
  std::vector<Card> model{{0, "Ann", "1", "n1"}, {1, "Bob", "2", ""}};  // in file order
  int nextId = 2;
  // Maps each copy's record numbers to ids. It is renewed only when that copy has read the table,
  // so between its turns it is as stale as the copy itself.
  std::vector<int> viewA{0, 1}, viewB{0, 1};  // each copy's records as it read them
  const auto ids = [&] {
    std::vector<int> out;
    for (const Card& c : model) out.push_back(c.id);
    return out;
  };
  const auto find = [&](int id) -> Card* {
    for (Card& c : model)
      if (c.id == id) return &c;
    return nullptr;
  };
  std::vector<Card> saved = model;  // the copy a restore puts back
  std::string savedDbf = ReadFile(copies.dir / "CARDS.DBF"), savedDbt = ReadFile(copies.dir / "CARDS.DBT");
  // A fixed seed repeats the same walk on each run of a build, so a failing step can be found
  // again.
  std::mt19937 random(2018);
  // Draws from 0 to n - 1. The unsigned subtraction needs n to be at least 1.
  const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  size_t gone = 0, clashes = 0, merged = 0;
  for (int step = 0; step < 300; ++step) {
    // Of ten draws, 0 packs, 1 saves or restores, and the rest split evenly: even numbers write
    // through copy A, odd ones through B.
    const size_t who = pick(10);
    if (who == 0) {  // the third program packs, in reverse order
      std::vector<Card> live;
      for (auto it = model.rbegin(); it != model.rend(); ++it)
        if (!it->deleted) live.push_back(*it);
      std::vector<std::vector<std::string>> rows;
      for (const Card& c : live) rows.push_back({c.name, c.phone, c.notes});
      Repack(copies.dir, rows);
      // The model takes the packed order at once, while both views stay as they were: neither copy
      // has seen the pack yet.
      model = live;
      continue;
    }
    if (who == 1) {  // ... or restores the copy it saved, or saves one
      if (pick(2) == 0) {
        savedDbf = ReadFile(copies.dir / "CARDS.DBF");
        savedDbt = ReadFile(copies.dir / "CARDS.DBT");
        saved = model;
      } else {
        WriteFile(copies.dir / "CARDS.DBT", savedDbt);
        WriteFile(copies.dir / "CARDS.DBF", savedDbf);
        // Cards added since the save vanish from the model as from the file. nextId is not set
        // back, so a lost card's id is not given to another card and a stale view cannot mistake
        // one for the other.
        model = saved;
      }
      continue;
    }
    const bool isA = who % 2 == 0;
    Table& t = *(isA ? copies.a : copies.b);
    std::vector<int>& view = isA ? viewA : viewB;
    // The step number makes each written value unique, so a lost or misplaced write cannot pass as
    // another one.
    const std::string value = "v" + std::to_string(step);
    // Of eight operations, 0 adds, 1 deletes and the other six change a field. The record is
    // chosen among those this copy knows, which may be more or fewer than the file now has.
    const size_t op = pick(8), record = pick(t.RecordCount());
    const size_t field = pick(3);
    if (op != 0 && t.IsDeleted(record)) continue;
    const int id = op == 0 ? -1 : view[record];
    // Taken before anything is staged, because a refused Commit reads the table again and the old
    // values would be gone.
    std::vector<std::string> seen;  // the record as this copy read it
    for (size_t f : {kName, kPhone, kNotes}) seen.push_back(op == 0 ? "" : DisplayText(t.Get(record, f)));
    size_t written = 0;
    // Kept as a function so that the same change can be staged a second time, at another number,
    // after a clash.
    const auto stage = [&](size_t at) {
      if (op == 0) written = t.Append({{kName, value}});
      else if (op == 1) t.Delete(at);
      else t.Set(at, {{field, value}});
    };
    stage(record);
    try {
      t.Commit();
      merged += t.LastCommitMerged() ? 1 : 0;
    } catch (const WriteConflict& e) {
      if (!e.GoneRecords().empty()) {
        ++gone;
        // Gone means deleted, or changed by another writer: never a record
        // that still stands as this copy read it.
        if (const Card* now = find(id); now && !now->deleted) {
          EXPECT_NE((std::vector<std::string>{now->name, now->phone, now->notes}), seen) << step;
        }
        // A change to a record that is gone is kept as a new record, built from what the copy had
        // read with the new value laid over it. A delete has nothing left to do.
        if (op != 1) {
          seen[field] = value;
          t.Append({{kName, seen[0]}, {kPhone, seen[1]}, {kNotes, seen[2]}});
          t.Commit();
          model.push_back({nextId++, seen[0], seen[1], seen[2]});
        }
        // The refusal made the copy read the table again, so its numbers now follow the present
        // file order. The comparison at the end of the loop is skipped here; the next write that
        // gets there checks this one too.
        view = ids();
        continue;
      }
      ++clashes;
      ASSERT_FALSE(e.Fields().empty()) << step;
      const auto now = t.FollowedRecord(record);
      ASSERT_TRUE(now.has_value()) << step;
      stage(*now);  // made again on the fresh table, on the same record
      // This runs inside the handler, so a second conflict would not be caught and would fail the
      // test. Nobody wrote in between, so none may come.
      t.Commit();
    }
    if (op == 0) {
      model.push_back({nextId++, value, "", ""});
      EXPECT_EQ(t.Get(t.CommittedRecord(written), kName), Value(value)) << step;
    } else {
      Card* card = find(id);
      // Deleting a card the other copy has already deleted is allowed and changes nothing; a
      // change to a deleted card is not.
      ASSERT_TRUE(card && (op == 1 || !card->deleted)) << "written into a record that is gone, step " << step;
      if (op == 1)
        card->deleted = true;
      else
        (field == kName ? card->name : field == kPhone ? card->phone : card->notes) = value;
    }
    view = ids();
    std::vector<std::string> expected;
    // Built from the whole model, so a write that also disturbed some other record is caught in
    // the step where it happens.
    for (const Card& c : model)
      if (!c.deleted) expected.push_back(c.Row());
    ASSERT_EQ(CardRows(copies.dir), expected) << step;
  }
  // The walk met every kind of meeting.
  EXPECT_GT(gone, 0u);
  // Without these counts the test could pass although the walk had not met a single conflict or
  // merge.
  EXPECT_GT(clashes, 0u);
  EXPECT_GT(merged, 0u);
}

// A small dBASE III table with a memo file, built byte by byte: header
// bytes this layer does not own, "F" fields, every logical letter and a
// memo ended by 0x1A.
struct Fixture {
  std::string dbf, dbt;
};

// One 32-byte field descriptor: the name from byte 0 filled up with zeros, the type at 11, the
// length at 16 and the decimals at 17.
std::string Descriptor(const char* name, char type, int length, int decimals) {
  std::string d(32, '\0');
  d.replace(0, std::strlen(name), name);
  d[11] = type;
  d[16] = static_cast<char>(length);
  d[17] = static_cast<char>(decimals);
  return d;
}

Fixture DBase3WithMemo() {
  Fixture f;
  std::string h(32, '\0');
  h[0] = '\x83';
  h[1] = 95; h[2] = 7; h[3] = 4;
  h[4] = 9;                         // records
  // The header takes 32 + 128 + 1 = 161 bytes and a record 25. Both fit into one byte, so the high
  // byte of the header length can be 0.
  const int headerLength = 32 + 4 * 32 + 1, recordLength = 1 + 6 + 7 + 1 + 10;
  h[8] = headerLength; h[9] = 0;
  h[10] = recordLength;
  // A different value in each of these bytes, so that a writer which clears or shifts them is
  // noticed.
  for (int i = 12; i < 29; ++i) h[i] = static_cast<char>(0x40 + i);  // not ours
  h[29] = 0x03; h[30] = 'x'; h[31] = 'y';
  f.dbf = h + Descriptor("NAME", 'C', 6, 0) + Descriptor("rate", 'F', 7, 3) +
          Descriptor("OK", 'L', 1, 0) + Descriptor("TEXT", 'M', 10, 0) + "\x0D";
  const char* logical = "TtYyFfNn?";
  // One record for each logical letter, the ninth holding "?" for unknown. Only record 0 has a
  // rate, and only records 0 and 1 point at a memo, in blocks 1 and 2.
  for (int i = 0; i < 9; ++i) {
    std::string rec = " ab    ";
    rec += i == 0 ? "  1.250" : "       ";
    rec += logical[i];
    rec += i == 0 ? "         1" : (i == 1 ? "         2" : "          ");
    f.dbf += rec;
  }
  // No 0x1A at the end, and a stray byte: both accepted.
  f.dbf += "Q";
  f.dbt = std::string(512, '\0');
  f.dbt[0] = 3;
  // 10 letters, two end marks and 500 zeros fill block 1 exactly, so the second memo starts at
  // block 2. That one has a single end mark, which must be enough.
  f.dbt += std::string("first memo\x1A\x1A") + std::string(500, '\0');
  f.dbt += std::string("second\r\nmemo\x1A");
  f.dbt.resize(3 * 512, '\0');
  return f;
}

TEST(DbfTable, ReadsDBase3MemosAndKeepsForeignHeaderBytes) {
  TempFolder dir;
  const Fixture f = DBase3WithMemo();
  // Table and memo file differ in letter case from each other and from the name passed to Open;
  // both must be found, and the change must go into these same files.
  WriteFile(dir / "old.dbf", f.dbf);
  WriteFile(dir / "OLD.dbt", f.dbt);
  auto t = Table::Open(dir.Path(), "OLD.DBF");
  EXPECT_EQ(t->Version(), 0x83);
  EXPECT_EQ(t->Fields()[1].type, FieldType::Numeric);
  EXPECT_EQ(t->Get(0, 0), Value(std::string("ab")));
  EXPECT_EQ(t->Get(0, 1), Value(1.25));
  const bool expected[] = {true, true, true, true, false, false, false, false};
  for (size_t r = 0; r < 8; ++r) EXPECT_EQ(t->Get(r, 2), Value(expected[r])) << r;
  EXPECT_TRUE(IsNull(t->Get(8, 2)));
  EXPECT_EQ(t->Get(0, 3), Value(std::string("first memo")));
  EXPECT_EQ(t->Get(1, 3), Value(std::string("second\r\nmemo")));
  EXPECT_TRUE(IsNull(t->Get(2, 3)));

  // Sets a memo on a record that had none; blocks 0 to 2 are taken, so the text lands in block 3.
  t->Set(2, {{3, std::string("third")}, {2, true}});
  t->Commit();
  const std::string out = ReadFile(dir / "old.dbf");
  EXPECT_EQ(out[0], '\x83');
  // Bytes 12 to 31 hold nothing this layer sets, and the descriptors keep their "F" although the
  // field reads as Numeric. Both must come out as they went in.
  EXPECT_EQ(out.substr(12, 20), f.dbf.substr(12, 20));
  EXPECT_EQ(out.substr(32, 4 * 32 + 1), f.dbf.substr(32, 4 * 32 + 1));
  // Unchanged records keep their bytes ("y", "?" and all).
  const size_t header = 32 + 4 * 32 + 1;
  EXPECT_EQ(out.substr(header, 2 * 25), f.dbf.substr(header, 2 * 25));
  // Record 2 is the only one changed: the two before it and the six after it are compared byte for
  // byte.
  EXPECT_EQ(out.substr(header + 3 * 25, 6 * 25), f.dbf.substr(header + 3 * 25, 6 * 25));
  EXPECT_EQ(out.back(), '\x1A');
  const std::string memo = ReadFile(dir / "OLD.dbt");
  // The first four bytes hold the next free block and may change; all else in the old three blocks
  // may not.
  EXPECT_EQ(memo.substr(0 + 4, 3 * 512 - 4), f.dbt.substr(4));
  // A dBASE III memo has no block header: the text starts at the block's first byte and two 0x1A
  // end it.
  EXPECT_EQ(memo.substr(3 * 512, 7), std::string("third\x1A\x1A"));
  auto r = Table::Open(dir.Path(), "old.DBF");
  EXPECT_EQ(r->Get(2, 3), Value(std::string("third")));
  EXPECT_EQ(r->Get(1, 3), Value(std::string("second\r\nmemo")));
}

// Damaged files are refused with the file and the fault named; nothing is
// written.
TEST(DbfTable, DamagedFilesAreRefused) {
  const Fixture good = DBase3WithMemo();
  // Each case starts from the intact pair and changes it in one place, so the message must come
  // from that fault.
  auto with = [&](auto change) {
    Fixture f = good;
    change(f);
    return f;
  };
  struct Case { const char* name; Fixture f; const char* fault; };
  // Record 0 starts at byte 161 and its memo pointer 15 bytes later, after the mark, name, rate
  // and logical field. Byte 7 is the top byte of the record count, so 0x7F there claims over two
  // thousand million records. With version 0x8B the block size is read from the memo header, where
  // this fixture has zeros.
  const Case cases[] = {
      {"short header", with([](Fixture& f) { f.dbf.resize(20); }), "shorter than its header"},
      {"header length past end", with([](Fixture& f) { f.dbf[9] = 0x40; }), "shorter than its header"},
      {"short records", with([](Fixture& f) { f.dbf.resize(32 + 4 * 32 + 1 + 8 * 25); }),
       "shorter than its 9 records"},
      {"record count huge", with([](Fixture& f) { f.dbf[7] = '\x7F'; }), "shorter than its"},
      {"record length", with([](Fixture& f) { f.dbf[10] = 24; }), "record length 24 contradicts"},
      {"header length", with([](Fixture& f) { f.dbf[8] = 32 + 2 * 32 + 1; }), "no end mark (0x0D)"},
      {"no terminator", with([](Fixture& f) { f.dbf[32 + 4 * 32] = ' '; }), "no end mark (0x0D)"},
      {"unknown type", with([](Fixture& f) { f.dbf[32 + 32 + 11] = 'B'; }), "unknown field type \"B\""},
      {"bad date length", with([](Fixture& f) { f.dbf[32 + 11] = 'D'; }), "impossible length 6"},
      {"zero length", with([](Fixture& f) { f.dbf[32 + 16] = 0; }), "impossible length 0"},
      {"memo past end", with([](Fixture& f) { f.dbf.replace(32 + 4 * 32 + 1 + 15, 10, "        99"); }),
       "points past the end of \"OLD.DBT\""},
      {"memo pointer text", with([](Fixture& f) { f.dbf.replace(32 + 4 * 32 + 1 + 15, 10, "     x  12"); }),
       "holds no memo block number"},
      {"memo file short", with([](Fixture& f) { f.dbt.resize(100); }), "shorter than its header"},
      {"unknown version", with([](Fixture& f) { f.dbf[0] = '\xF5'; }), "version byte 0xF5"},
      {"memo without memo version", with([](Fixture& f) { f.dbf[0] = 0x03; }), "names no memo file"},
      {"block size 0", with([](Fixture& f) { f.dbf[0] = '\x8B'; }), "block size is 0"},
      {"no dBASE IV memo header", with([](Fixture& f) { f.dbf[0] = '\x8B'; f.dbt[20] = 0; f.dbt[21] = 2; }),
       "no memo block header"},
      {"dBASE IV memo runs past end", with([](Fixture& f) {
         f.dbf[0] = '\x8B'; f.dbt[21] = 2;
         // The start of a dBASE IV memo block: four marker bytes, then the length low byte first,
         // here 0x1000 = 4096, in a file of only 1536 bytes.
         f.dbt.replace(512, 8, std::string("\xFF\xFF\x08\x00\x00\x10\x00\x00", 8)); }),
       "runs past the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    WriteFile(dir / "OLD.DBF", c.f.dbf);
    WriteFile(dir / "OLD.DBT", c.f.dbt);
    try {
      // Open alone has to throw, even for a bad memo pointer in one record; no value is read here.
      Table::Open(dir.Path(), "OLD.DBF");
      ADD_FAILURE() << "accepted";
    } catch (const DbfError& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::Damaged) << e.what();
      // The table is named even when the fault lies in its memo file, so the user knows which one
      // to look at.
      EXPECT_NE(std::string(e.what()).find("\"OLD.DBF\""), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFile(dir / "OLD.DBF"), c.f.dbf);
    EXPECT_EQ(ReadFile(dir / "OLD.DBT"), c.f.dbt);
  }
}

TEST(DbfTable, MissingFilesAreNamed) {
  TempFolder dir;
  try {
    Table::Open(dir.Path(), "APPT.DBF");
    FAIL();
  } catch (const DbfError& e) {
    EXPECT_EQ(e.Kind(), ErrorKind::NotFound);
    EXPECT_NE(std::string(e.what()).find("\"APPT.DBF\" cannot be found"), std::string::npos);
  }
  ASSERT_TRUE(CreateEmptyTable(dir.Path(), kTodo));
  // The table file itself is intact, but its version byte calls for a memo file. Open must refuse
  // with the name of the missing file rather than show empty notes.
  std::filesystem::remove(dir / "TODO.DBT");
  try {
    Table::Open(dir.Path(), "TODO.DBF");
    FAIL();
  } catch (const DbfError& e) {
    EXPECT_EQ(e.Kind(), ErrorKind::NotFound);
    EXPECT_NE(std::string(e.what()).find("\"TODO.DBT\" cannot be found"), std::string::npos);
  }
}

}  // namespace
}  // namespace qbx::dbf

namespace qbx::dbf {
namespace {

// Tables written by Python's dbf package open here with the same values.
TEST(DbfTable, ReadsDBase3TablesWrittenByPythonDbf) {
  TempFolder dir;
  const std::string command = std::string("/usr/bin/python3 ") + QBX_DBF_CHECKS +
                              "/write_fixtures.py '" + dir.Path().string() + "'";
  // A missing Python or dbf package gives a nonzero result and fails the test instead of skipping
  // it.
  ASSERT_EQ(std::system(command.c_str()), 0);

  auto plain = Table::Open(dir.Path(), "FIX3.DBF");
  EXPECT_EQ(plain->Version(), 0x03);
  ASSERT_EQ(plain->RecordCount(), 3u);
  EXPECT_EQ(plain->Get(0, 0), Value(std::string("M\xFCller")));
  EXPECT_EQ(plain->Get(0, 1), Value(12.5));
  EXPECT_EQ(plain->Get(0, 2), Value(Day{43525}));
  EXPECT_EQ(plain->Get(0, 3), Value(true));
  EXPECT_EQ(plain->Get(1, 0), Value(std::string("\xD8 O'Brien")));
  EXPECT_EQ(plain->Get(1, 1), Value(-3.25));
  // Day 0 is a real date, 30 December 1899, and must not be taken for a blank one.
  EXPECT_EQ(plain->Get(1, 2), Value(Day{0}));
  EXPECT_EQ(plain->Get(1, 3), Value(false));
  for (size_t f = 0; f < 4; ++f) EXPECT_TRUE(IsNull(plain->Get(2, f))) << f;

  auto memo = Table::Open(dir.Path(), "FIXM.DBF");
  EXPECT_EQ(memo->Version(), 0x83);
  ASSERT_EQ(memo->RecordCount(), 4u);
  EXPECT_EQ(memo->Get(0, 1), Value(std::string("first memo")));
  EXPECT_EQ(memo->Get(1, 1), Value(std::string("two\r\nlines")));
  EXPECT_TRUE(memo->IsDeleted(1));
  EXPECT_TRUE(IsNull(memo->Get(2, 1)));
  // With its end marks this memo is longer than one 512-byte block, so reading has to go on into
  // the next.
  EXPECT_EQ(memo->Get(3, 1), Value(std::string(700, 'x')));

  // Our change keeps the dBASE III memo form, and Python reads it back.
  memo->Set(2, {{1, std::string("added here")}});
  memo->Commit();
  EXPECT_EQ(Table::Open(dir.Path(), "fixm.dbf")->Get(2, 1), Value(std::string("added here")));
  // Checks the added memo and also the long one in record 3, which the write must have left whole.
  // The exit code is 0 only if both are right.
  const std::string check = "/usr/bin/python3 -c \"import dbf,sys; t=dbf.Table(sys.argv[1]); t.open(); "
                            "sys.exit(0 if t[2].note.strip()=='added here' and t[3].note=='x'*700 else 1)\" '" +
                            (dir / "fixm.dbf").string() + "'";
  EXPECT_EQ(std::system(check.c_str()), 0);
}

}  // namespace
}  // namespace qbx::dbf
