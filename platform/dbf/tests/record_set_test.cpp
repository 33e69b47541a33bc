/*
 * Checks the record set against real table files written to a temporary folder: which records a
 * query selects and in what order, how the cursor moves, and how edits, finds, change sets and
 * conflicting writes behave. Fill or Table::Open first puts known records on disk, a RecordSet is
 * opened over them, and Walk turns its order into a list to compare. Several tests then open a
 * second set or table, so that they compare what reached the disk and not what the first set holds
 * in memory. Record numbers count from 0 in file order and are separate from a record's position
 * in a sorted set.
 */
#include "platform/dbf/record_set.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/dbf/dbf_schema.h"
#include "platform/files/atomic_file.h"
#include "platform/format/dates.h"
#include "platform/dbf/tests/test_folder.h"

namespace qbx::dbf {
namespace {

using testing::ReadFile;
using tests::TempFolder;

// Table calls in the tests name columns by index, so the order here matters: 0 is Date, 1 is Time,
// 2 is Notes.
const TableSchema kAppt{"APPT.DBF",
                        {{"Date", FieldType::Date},
                         {"Time", FieldType::Character, 8},
                         {"Notes", FieldType::Character, 254}}};
const TableSchema kPeople{"PEOPLE.DBF",
                          {{"ID", FieldType::Numeric, 5, 0},
                           {"LastName", FieldType::Character, 30},
                           {"FirstName", FieldType::Character, 30},
                           {"Notes", FieldType::Memo}}};

// A null last or first leaves that field out of the record, so that it is stored as null.
struct Person { const char* last; const char* first; double id; };

// Returns void because ASSERT_TRUE can only be used in a function that does. The list order gives
// the record numbers: the first person is record 0.
void Fill(const TempFolder& dir, std::initializer_list<Person> people) {
  ASSERT_TRUE(CreateEmptyTable(dir.Path(), kPeople));
  auto t = Table::Open(dir.Path(), "PEOPLE.DBF");
  for (const Person& p : people) {
    FieldValues v{{0, p.id}};
    if (p.last) v.emplace_back(1, std::string(p.last));
    if (p.first) v.emplace_back(2, std::string(p.first));
    t->Append(v);
  }
  t->Commit();
}

// Leaves the cursor past the end, so a test has to move before it reads a field again. Null fields
// come out as empty text.
std::vector<std::string> Walk(RecordSet& rs, const char* field) {
  std::vector<std::string> out;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) out.push_back(DisplayText(rs.Field(field)));
  return out;
}

TEST(RecordSet, OrdersTextWithoutCaseNullsFirstTiesByRecord) {
  TempFolder dir;
  // In Windows-1252 the bytes D6 and F6 are the upper and lower case O with umlaut, so this pair
  // shows that case is ignored outside ASCII too.
  Fill(dir, {{"smith", "b", 1}, {"\xD6zil", "a", 2}, {"Smith", "a", 3}, {nullptr, "z", 4},
             {"\xF6zil", "a", 5}, {"adams", nullptr, 6}, {"SMITH", "A", 7}});
  RecordSet rs(dir.Path(), {"people.dbf", {}, {"LastName", "FirstName"}});
  // ID 4 has no last name and leads. Among the three Smiths the first name "a" comes before "b",
  // and 3 and 7 are equal without case, so the lower record number goes first; 2 and 5 tie in the
  // same way.
  EXPECT_EQ(Walk(rs, "ID"), (std::vector<std::string>{"4", "6", "3", "7", "1", "2", "5"}));
  RecordSet byId(dir.Path(), {"PEOPLE.DBF", {}, {"id"}});
  EXPECT_EQ(Walk(byId, "ID"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
  // An unknown order field is refused when the set is built, not at the first move.
  EXPECT_THROW(RecordSet(dir.Path(), {"PEOPLE.DBF", {}, {"Nope"}}), DbfError);
}

TEST(RecordSet, SelectsOneDayOrARangeByDayNumber) {
  TempFolder dir;
  ASSERT_TRUE(CreateEmptyTable(dir.Path(), kAppt));
  auto t = Table::Open(dir.Path(), "APPT.DBF");
  // Day 0 and a negative day are real dates here and must not be mistaken for an empty one; the
  // record appended after the loop is the one without a date.
  const int32_t days[] = {43525, 43524, 43525, 0, 43526, 43525, -53688};
  for (int32_t d : days) t->Append({{0, Day{d}}, {2, std::string("n") + std::to_string(d)}});
  t->Append({{2, std::string("no date")}});
  // Record 5 is the third one with day 43525, so a query for that day finds records 0 and 2 only.
  t->Delete(5);
  t->Commit();
  RecordSet day(dir.Path(), {"APPT.DBF", RecordFilter::OnDay("date", 43525), {}});
  EXPECT_EQ(day.RecordCount(), 2u);
  EXPECT_EQ(Walk(day, "Notes"), (std::vector<std::string>{"n43525", "n43525"}));
  // The record without a date is not taken for day 0.
  RecordSet zero(dir.Path(), {"APPT.DBF", RecordFilter::OnDay("Date", 0), {}});
  EXPECT_EQ(Walk(zero, "Notes"), (std::vector<std::string>{"n0"}));
  // Both ends of the range belong to it: 0 and 43525 are found, while the negative day, 43526 and
  // the record without a date stay out. The two records of day 43525 keep their file order.
  RecordSet range(dir.Path(), {"APPT.DBF", RecordFilter::Between("Date", 0, 43525), {"Date"}});
  EXPECT_EQ(Walk(range, "Notes"), (std::vector<std::string>{"n0", "n43524", "n43525", "n43525"}));
  // A day filter over a Character field is an error, not an empty result.
  EXPECT_THROW(RecordSet(dir.Path(), {"APPT.DBF", RecordFilter::OnDay("Notes", 0), {}}), DbfError);
}

TEST(RecordSet, MovesPositionsBookmarksAndClones) {
  TempFolder dir;
  Fill(dir, {{"a", "x", 1}, {"b", "x", 2}, {"c", "x", 3}});
  RecordSet rs(dir.Path(), {"PEOPLE.DBF", {}, {"LastName"}});
  EXPECT_FALSE(rs.Bof());
  EXPECT_EQ(rs.AbsolutePosition(), 0);
  // Stepping back from the first record leaves the cursor before it, where no field can be read;
  // the next MoveNext returns to the first record and does not skip it.
  rs.MovePrevious();
  EXPECT_TRUE(rs.Bof());
  EXPECT_FALSE(rs.HasCurrent());
  EXPECT_THROW(rs.Field("ID"), DbfError);
  rs.MoveNext();
  EXPECT_EQ(rs.Field("ID"), Value(1.0));
  rs.MoveLast();
  EXPECT_EQ(rs.AbsolutePosition(), 2);
  // Taken on the last record and used after the cursor has run past the end, to show that a
  // bookmark brings it back.
  const long mark = rs.Bookmark();
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  EXPECT_EQ(rs.AbsolutePosition(), -1);
  rs.SetBookmark(mark);
  EXPECT_EQ(rs.Field("LastName"), Value(std::string("c")));

  // The clone has a cursor of its own: moving it to "a" leaves rs on "c".
  RecordSet copy = rs.Clone();
  copy.MoveFirst();
  EXPECT_EQ(rs.Field("LastName"), Value(std::string("c")));
  EXPECT_EQ(copy.Field("LastName"), Value(std::string("a")));
  // A delete through one cursor is seen by the other.
  rs.SetAbsolutePosition(1);
  // Removes "b" at position 1. The cursor keeps the gap as its place, so the MoveNext below
  // reaches "c" and does not jump over it.
  rs.Delete();
  EXPECT_FALSE(rs.HasCurrent());
  EXPECT_EQ(copy.RecordCount(), 2u);
  rs.MoveNext();
  EXPECT_EQ(rs.Field("LastName"), Value(std::string("c")));
  // The copy still stands on "a", and its next step passes over the deleted record.
  copy.MoveNext();
  EXPECT_EQ(copy.Field("LastName"), Value(std::string("c")));

  TempFolder empty;
  Fill(empty, {});
  RecordSet none(empty.Path(), {"PEOPLE.DBF", {}, {}});
  // An empty set is at both ends at once. Moves on it do nothing, but a delete has no record to
  // work on and throws.
  EXPECT_TRUE(none.Bof());
  EXPECT_TRUE(none.Eof());
  EXPECT_EQ(none.RecordCount(), 0u);
  EXPECT_THROW(none.Delete(), DbfError);
  none.MoveNext();
  none.MoveLast();
  EXPECT_TRUE(none.Eof());
}

TEST(RecordSet, AddEditCancelAndLastModified) {
  TempFolder dir;
  Fill(dir, {{"b", "x", 1}, {"d", "x", 2}});
  RecordSet rs(dir.Path(), {"PEOPLE.DBF", {}, {"LastName"}});
  rs.AddNew();
  EXPECT_EQ(rs.GetEditMode(), EditMode::Adding);
  rs.SetField("LastName", std::string("a"));
  rs.SetField("notes", std::string("memo text"));
  rs.SetField("ID", 3.0);
  // While an add or edit is open, Field returns the pending value.
  EXPECT_EQ(rs.Field("LastName"), Value(std::string("a")));
  rs.Update();
  EXPECT_EQ(rs.GetEditMode(), EditMode::None);
  // The added record stays at the end until the next refresh.
  EXPECT_EQ(Walk(rs, "LastName"), (std::vector<std::string>{"b", "d", "a"}));
  // LastModified is given as a bookmark, so the added record can be reached without knowing its
  // position.
  rs.SetBookmark(rs.LastModified());
  EXPECT_EQ(rs.Field("Notes"), Value(std::string("memo text")));
  rs.Refresh();
  EXPECT_EQ(Walk(rs, "LastName"), (std::vector<std::string>{"a", "b", "d"}));

  rs.MoveFirst();
  rs.Edit();
  rs.SetField("FirstName", std::string("typed"));
  rs.CancelUpdate();
  // FirstName was never set for this record, so cancelling brings back null and not an empty text.
  EXPECT_EQ(rs.Field("FirstName"), Value());
  rs.Edit();
  // The text has 37 characters and the field holds 30. SetField takes it and Update refuses it;
  // the edit stays open, so a shorter value can be set and written.
  rs.SetField("LastName", std::string("this last name is far too long for it"));
  EXPECT_THROW(rs.Update(), DbfError);
  EXPECT_EQ(rs.GetEditMode(), EditMode::Editing);
  rs.SetField("LastName", std::string("e"));
  rs.Update();
  // The edited record is the one added above, number 2 after the two from Fill, although it is
  // sorted first.
  EXPECT_EQ(rs.LastModified(), 2);
  RecordSet fresh(dir.Path(), {"PEOPLE.DBF", {}, {"LastName"}});
  EXPECT_EQ(Walk(fresh, "LastName"), (std::vector<std::string>{"b", "d", "e"}));
}

// A write the disk refuses leaves the edit, and the cursor on its record,
// so that the same Update can be made again.
TEST(RecordSet, AFailedWriteKeepsTheEditAndTheCursor) {
  TempFolder dir;
  Fill(dir, {{"Adams", "a", 1}, {"Baker", "b", 2}, {"Cole", "c", 3}});
  RecordSet rs(dir.Path(), {"PEOPLE.DBF", {}, {"LastName"}});
  rs.SetAbsolutePosition(1);
  rs.Edit();
  rs.SetField("FirstName", std::string("Bob"));
  {
    // The fault lasts as long as this block, so the Update after it meets a disk that works again.
    files::ScopedWriteFault fault({0, -1, 0, 28});
    EXPECT_THROW(rs.Update(), DbfError);
  }
  EXPECT_EQ(rs.GetEditMode(), EditMode::Editing);
  EXPECT_EQ(DisplayText(rs.Field("LastName")), "Baker");
  rs.Update();
  rs.AddNew();
  rs.SetField("LastName", std::string("Dunn"));
  {
    files::ScopedWriteFault fault({0, 1, 0, 28});
    EXPECT_THROW(rs.Update(), DbfError);
  }
  EXPECT_EQ(rs.GetEditMode(), EditMode::Adding);
  // The second try needs no new AddNew or SetField: the refused add is still open with its values.
  rs.Update();
  RecordSet fresh(dir.Path(), {"PEOPLE.DBF", {}, {"LastName"}});
  // Four names show that each retry wrote its record once. Dunn was added without a first name and
  // so ends the list with an empty text.
  EXPECT_EQ(Walk(fresh, "FirstName"), (std::vector<std::string>{"a", "Bob", "c", ""}));
}

TEST(RecordSet, FindComparesValues) {
  TempFolder dir;
  Fill(dir, {{"Smith", "Ann", 1}, {"O'Brien", "Pat", 2}, {"o'brien", "Sean", 3}});
  RecordSet rs(dir.Path(), {"PEOPLE.DBF", {}, {"LastName", "FirstName"}});
  // Every pair has to match, with the case of field names and text ignored: record 1 has the last
  // name but "Pat", so the find goes on to "Sean". The apostrophe needs no escaping, since values
  // are compared and no query text is built.
  EXPECT_TRUE(rs.FindFirst({{"lastname", std::string("O'BRIEN")}, {"FirstNAME", std::string("Sean")}}));
  EXPECT_EQ(rs.Field("ID"), Value(3.0));
  EXPECT_FALSE(rs.NoMatch());
  EXPECT_FALSE(rs.FindFirst({{"LastName", std::string("Nobody")}}));
  EXPECT_TRUE(rs.NoMatch());
  EXPECT_EQ(rs.Field("ID"), Value(3.0));  // the position stays
  EXPECT_TRUE(rs.FindFirst({{"ID", 1.0}}));
  EXPECT_EQ(rs.Field("LastName"), Value(std::string("Smith")));
}

// A day's save: the day's records deleted and its rows added, one write.
TEST(RecordSet, DeletesAndAddsGoInOneChangeSet) {
  TempFolder dir;
  ASSERT_TRUE(CreateEmptyTable(dir.Path(), kAppt));
  {
    // The inner block lets go of this table before the record set opens the same file.
    auto t = Table::Open(dir.Path(), "APPT.DBF");
    t->Append({{0, Day{100}}, {1, std::string("07:00:00")}, {2, std::string("Call: old")}});
    t->Append({{0, Day{101}}, {1, std::string("08:00:00")}, {2, std::string("Other day")}});
    t->Commit();
  }
  RecordSet rs(dir.Path(), {"APPT.DBF", RecordFilter::OnDay("Date", 100), {}});
  const std::string before = ReadFile(dir / "APPT.DBF");
  rs.BeginChanges();
  // Deleting inside the walk works because a delete keeps the cursor's place for the next
  // MoveNext.
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) rs.Delete();
  for (const char* t : {"07:30:00", "09:00:00"}) {
    rs.AddNew();
    rs.SetField("Date", Day{100});
    rs.SetField("Time", std::string(t));
    rs.SetField("Notes", std::string("Meeting: ") + t);
    rs.Update();
  }
  // Deletes and finished updates stay in memory until CommitChanges; the file is still the same
  // byte for byte.
  EXPECT_EQ(ReadFile(dir / "APPT.DBF"), before);
  rs.CommitChanges();
  rs.Refresh();
  EXPECT_EQ(Walk(rs, "Time"), (std::vector<std::string>{"07:30:00", "09:00:00"}));
  auto t = Table::Open(dir.Path(), "APPT.DBF");
  // The table counts deleted records too: two old ones and two added. Only record 0 is marked
  // deleted, since record 1 belongs to day 101, outside the filter.
  EXPECT_EQ(t->RecordCount(), 4u);
  EXPECT_TRUE(t->IsDeleted(0));
  EXPECT_FALSE(t->IsDeleted(1));

  // A bad value in the middle: nothing of the change set is written.
  const std::string saved = ReadFile(dir / "APPT.DBF");
  rs.BeginChanges();
  rs.MoveFirst();
  rs.Delete();
  rs.AddNew();
  // Time holds 8 characters and this text has 15, so the update fails after a delete has already
  // been made in the change set.
  rs.SetField("Time", std::string("too long a time"));
  EXPECT_THROW(rs.Update(), DbfError);
  rs.RollbackChanges();
  EXPECT_EQ(ReadFile(dir / "APPT.DBF"), saved);
  // The rollback also takes back the delete in memory, so the set counts both records again.
  EXPECT_EQ(rs.RecordCount(), 2u);
}

TEST(RecordSet, RefreshReadsATableReplacedOnDisk) {
  TempFolder dir;
  Fill(dir, {{"a", "x", 1}});
  RecordSet rs(dir.Path(), {"PEOPLE.DBF", {}, {}});
  {
    auto other = Table::Open(dir.Path(), "PEOPLE.DBF");
    other->Append({{1, std::string("b")}});
    other->Commit();
  }
  rs.MoveFirst();
  rs.Edit();
  rs.SetField("FirstName", std::string("y"));
  rs.Update();  // laid over the other program's record
  // The write keeps the other program's record in the file, but the set goes on with the records
  // its query found until Refresh runs it again.
  EXPECT_EQ(rs.RecordCount(), 1u);
  rs.Refresh();
  EXPECT_EQ(rs.RecordCount(), 2u);
  RecordSet fresh(dir.Path(), {"PEOPLE.DBF", {}, {}});
  EXPECT_EQ(Walk(fresh, "FirstName"), (std::vector<std::string>{"y", ""}));
}

// Another program wrote after the set read the table.
TEST(RecordSet, AStaleWriteKeepsItsRecordOrLeavesNoneCurrent) {
  TempFolder dir;
  Fill(dir, {{"a", "x", 1}, {"b", "y", 2}});
  RecordSet rs(dir.Path(), {"PEOPLE.DBF", {}, {"LastName"}});
  // Plays the other program: opens its own copy of the table, changes it and commits, while rs
  // still holds what it read before.
  const auto other = [&](const std::function<void(Table&)>& change) {
    auto t = Table::Open(dir.Path(), "PEOPLE.DBF");
    change(*t);
    t->Commit();
  };
  // An added record is the one after the other program's.
  other([](Table& t) { t.Append({{1, std::string("c")}}); });
  rs.MoveLast();
  rs.AddNew();
  rs.SetField("LastName", std::string("d"));
  rs.Update();
  EXPECT_EQ(rs.LastModified(), 3);
  // After an add is written, the record that was current before AddNew is current again.
  EXPECT_EQ(rs.Field("LastName"), Value(std::string("b")));
  rs.SetBookmark(rs.LastModified());
  EXPECT_EQ(rs.Field("LastName"), Value(std::string("d")));
  // The same field changed there: refused, and the cursor stays on the record.
  rs.MoveFirst();
  other([](Table& t) { t.Set(0, {{2, std::string("there")}}); });
  rs.Edit();
  rs.SetField("FirstName", std::string("here"));
  EXPECT_THROW(rs.Update(), WriteConflict);
  EXPECT_EQ(rs.Bookmark(), 0);
  EXPECT_EQ(rs.GetTable().Get(0, 2), Value(std::string("there")));  // read again
  EXPECT_EQ(rs.Field("FirstName"), Value(std::string("here")));      // still to write
  // The refused write has read the table again, so "there" is now the known old value and the same
  // edit goes through.
  rs.Update();
  EXPECT_EQ(Table::Open(dir.Path(), "PEOPLE.DBF")->Get(0, 2), Value(std::string("here")));
  // Deleted there: no record is current, so a retry writes into none.
  rs.MoveLast();
  other([](Table& t) { t.Delete(3); });
  rs.Edit();
  rs.SetField("FirstName", std::string("here"));
  EXPECT_THROW(rs.Update(), WriteConflict);
  EXPECT_FALSE(rs.HasCurrent());
}

// Another program packs the table and writes its records in another order:
// a change reaches the record read and the cursor follows it to its new
// number; a delete keeps its place, so that the next move goes on from it.
TEST(RecordSet, AWriteAfterAPackFollowsItsRecord) {
  TempFolder dir;
  Fill(dir, {{"a", "x", 1}, {"b", "y", 2}, {"c", "z", 3}});
  RecordSet rs(dir.Path(), {"PEOPLE.DBF", {}, {"LastName"}});
  // Both files have to go before Fill can create the table anew; the list gives the new record
  // order.
  const auto pack = [&](std::initializer_list<Person> people) {
    std::filesystem::remove(dir / "PEOPLE.DBF");
    std::filesystem::remove(dir / "PEOPLE.DBT");
    Fill(dir, people);
  };
  pack({{"c", "z", 3}, {"a", "x", 1}, {"b", "y", 2}});
  rs.SetAbsolutePosition(1);  // b, read as record 1
  rs.Edit();
  rs.SetField("FirstName", std::string("here"));
  rs.Update();
  // The record was number 1 when read and is number 2 in the packed file. The bookmark follows,
  // and no neighbour is overwritten.
  EXPECT_EQ(rs.Bookmark(), 2);
  EXPECT_EQ(rs.Field("LastName"), Value(std::string("b")));
  EXPECT_EQ(rs.LastModified(), 2);
  EXPECT_EQ(Walk(rs, "FirstName"), (std::vector<std::string>{"x", "here", "z"}));
  pack({{"b", "here", 2}, {"c", "z", 3}, {"a", "x", 1}});
  rs.SetAbsolutePosition(1);  // b, read as record 2
  rs.Delete();
  EXPECT_FALSE(rs.HasCurrent());
  rs.MoveNext();
  EXPECT_EQ(rs.Field("LastName"), Value(std::string("c")));
  // Only "b" is gone, although its old number 2 now belongs to "a".
  EXPECT_EQ(Walk(rs, "LastName"), (std::vector<std::string>{"a", "c"}));
}

}  // namespace
}  // namespace qbx::dbf
