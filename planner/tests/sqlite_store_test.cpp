/*
 * Exercises SqliteStore on real files in a temporary folder: round trips, numbering, purges, range
 * queries, conflicts between two stores, and files that are damaged or locked. Records go in
 * through the store, and many results are checked through a separate SQLite connection, so that an
 * error shared by the store's writing and reading would still show. Updates and deletes take the
 * record as the caller last read it, and the store refuses them when the row no longer matches.
 * Tests of failure also check that the file or its rows stayed as they were.
 */
#include "planner/core/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "planner/tests/store_test_support.h"

namespace qbx::planner {
namespace {

using calendar::Contact;
using calendar::Date;
using calendar::DateTime;
using calendar::Event;
using calendar::Resource;
using calendar::StoreError;
using calendar::Task;

// Reads the whole file unconverted, for byte-by-byte comparison. A file that cannot be opened
// gives an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The folder must exist already, and the bytes are flushed when
// the stream closes on return.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

// Returns the first column of the first row, read through its own read-only connection. A query
// that fails or yields no row gives -1, so an error cannot pass for a count of 0.
std::int64_t CountRows(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
  std::int64_t n = -1;
  if (sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  sqlite3_close(db);
  return n;
}

// The end is derived from the start, so the length picks the case: 0 makes an event without
// duration, and a negative number one that ends before it starts. The id is left unset for the
// store to give.
Event MakeEvent(calendar::RecordId resource, DateTime start, int minutes, std::string text) {
  Event e;
  e.resourceId = resource;
  e.start = start;
  e.end = calendar::AddMinutes(start, minutes);
  e.description = std::move(text);
  return e;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  // The Data folder is not created here; a test that needs it before a store opens must make it.
  std::filesystem::path File() const { return folder_.Path() / "Data" / "qbdata.sqlite3"; }
  testing::TempFolder folder_;
};

TEST_F(SqliteStoreTest, MakesTheFolderAndTablesAndKeepsEverythingAcrossAReopen) {
  Event event;
  Task task;
  Contact contact;
  {
    SqliteStore store(File());
    // kNoRecord asks the store to choose the number, and the first one in a new database is 1.
    const auto machine = store.AddResource({calendar::kNoRecord, "Mill 3", "Haas VF-2 cell"});
    EXPECT_EQ(machine, 1);
    event = MakeEvent(machine, {{2026, 3, 5}, 7, 30, 0}, 90, "Spindle service");
    event.notes = "Line 1\nLine 2 \xC3\xA4";
    event.category = 9;
    event.alarmSet = true;
    event.alarmAdvanceMinutes = 30;
    // The id is copied back into the local record, because the comparison after the reopen covers
    // whole records.
    event.id = store.AddEvent(event);
    task.resourceId = machine;
    task.description = "Order end mills";
    task.dueDate = Date{2026, 3, 9};
    task.priority = 2;
    task.category = 4;
    task.createdOn = {2026, 3, 1};
    task.id = store.AddTask(task);
    contact.resourceId = machine;
    contact.lastName = "Okafor";
    contact.firstName = "Ada";
    contact.email = "ada@example.com";
    contact.birthday = Date{1980, 2, 29};
    contact.workCity = "Leeds";
    contact.id = store.AddContact(contact);
  }
  // The first store is closed by now, so everything compared below has come from the file.
  SqliteStore again(File());
  ASSERT_EQ(again.Resources().size(), 1u);
  EXPECT_EQ(again.Resources()[0], (Resource{1, "Mill 3", "Haas VF-2 cell"}));
  const auto events = again.Events(1, {{2026, 3, 5}}, {{2026, 3, 6}});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], event);
  ASSERT_EQ(again.Tasks(1).size(), 1u);
  EXPECT_EQ(again.Tasks(1)[0], task);
  ASSERT_EQ(again.Contacts(1).size(), 1u);
  EXPECT_EQ(again.Contacts(1)[0], contact);
  // Stored as ISO text in local time.
  EXPECT_EQ(CountRows(File(), "SELECT COUNT(*) FROM Events WHERE StartTime = '2026-03-05T07:30:00'"
                              " AND EndTime = '2026-03-05T09:00:00'"),
            1);
}

// An explicit number moves the counter past it: after 7 the next is 8. A number already taken is
// refused.
TEST_F(SqliteStoreTest, NewNumbersComeFromRecordIdsAndAreNeverReused) {
  SqliteStore store(File());
  EXPECT_EQ(store.NextResourceId(), 1);
  EXPECT_EQ(store.AddResource({calendar::kNoRecord, "A", ""}), 1);
  EXPECT_EQ(store.AddResource({7, "G", ""}), 7);
  EXPECT_EQ(store.NextResourceId(), 8);
  EXPECT_THROW(store.AddResource({7, "again", ""}), StoreError);
  Event a = MakeEvent(1, {{2026, 1, 1}, 8}, 30, "a");
  const auto first = a.id = store.AddEvent(a);
  // The newest event is deleted on purpose: numbering by the highest row present would hand its
  // number out again.
  store.DeleteEvent(a);
  const auto second = store.AddEvent(MakeEvent(1, {{2026, 1, 1}, 8}, 30, "b"));
  EXPECT_GT(second, first);
  // The counter row holds the next free number, not the last one used.
  EXPECT_EQ(CountRows(File(), "SELECT NextID FROM RecordIDS WHERE TableName = 'Events'"),
            second + 1);
}

TEST_F(SqliteStoreTest, PurgeRemovesOneResourceWhollyAndLeavesTheOthersAlone) {
  SqliteStore store(File());
  // Ann gets number 1 and Lathe 2 number 2, which the literal ids below rely on. Each has three
  // events, tasks and contacts.
  for (const char* name : {"Ann", "Lathe 2"}) {
    const auto r = store.AddResource({calendar::kNoRecord, name, ""});
    for (int i = 0; i < 3; ++i) {
      store.AddEvent(MakeEvent(r, {{2026, 4, 1 + i}, 9}, 60, name));
      Task t;
      t.resourceId = r;
      t.description = name;
      store.AddTask(t);
      Contact c;
      c.resourceId = r;
      c.lastName = name;
      store.AddContact(c);
    }
  }
  // Takes the full resource as stored, not just its number, because a purge is refused when the
  // record has changed.
  store.PurgeResource({1, "Ann", ""});
  for (const char* table : {"Events", "Tasks", "Contacts", "Resources"}) {
    EXPECT_EQ(CountRows(File(), std::string("SELECT COUNT(*) FROM ") + table +
                                    " WHERE ResourceID = 1"),
              0)
        << table;
  }
  EXPECT_EQ(store.Events(2, {{2026, 4, 1}}, {{2026, 5, 1}}).size(), 3u);
  EXPECT_EQ(store.Tasks(2).size(), 3u);
  EXPECT_EQ(store.Contacts(2).size(), 3u);
  EXPECT_EQ(CountRows(File(), "SELECT COUNT(*) FROM pragma_foreign_key_check"), 0);
}

TEST_F(SqliteStoreTest, RecordsWithoutAResourceOrWithBadTimesAreRefusedAndNothingIsStored) {
  SqliteStore store(File());
  try {
    // No resource exists yet, so this also covers a user's first action in an empty database. The
    // exact message is checked.
    store.AddEvent(MakeEvent(calendar::kNoRecord, {{2026, 1, 1}, 8}, 30, "x"));
    FAIL() << "stored without a resource";
  } catch (const StoreError& e) {
    EXPECT_STREQ(e.what(), "Add a resource first");
  }
  store.AddResource({calendar::kNoRecord, "A", ""});
  // Four different refusals: an event from 8:00 to 7:30, a resource number that does not exist, a
  // name made only of a space, and a rename to nothing.
  EXPECT_THROW(store.AddEvent(MakeEvent(1, {{2026, 1, 1}, 8}, -30, "x")), StoreError);
  EXPECT_THROW(store.AddEvent(MakeEvent(5, {{2026, 1, 1}, 8}, 30, "x")), StoreError);
  EXPECT_THROW(store.AddResource({calendar::kNoRecord, " ", "no name"}), StoreError);
  EXPECT_THROW(store.UpdateResource({1, "A", ""}, {1, "", ""}), StoreError);
  EXPECT_EQ(CountRows(File(), "SELECT COUNT(*) FROM Resources WHERE Description = 'A'"), 1);
  Contact c;
  c.resourceId = 1;
  c.id = 99;  // not stored: an update of nothing
  EXPECT_THROW(store.UpdateContact(c, c), StoreError);
  EXPECT_EQ(CountRows(File(), "SELECT COUNT(*) FROM Events"), 0);
  EXPECT_EQ(CountRows(File(), "SELECT COUNT(*) FROM Contacts"), 0);
  // Numbers are rolled back too: a refused record leaves no counter row for its table.
  EXPECT_EQ(CountRows(File(), "SELECT COUNT(*) FROM RecordIDS WHERE TableName <> 'Resources'"), 0);
}

// The range includes its start and excludes its end, and an event belongs to it when it overlaps,
// wherever it began.
TEST_F(SqliteStoreTest, EventsOfARangeIncludeLongEventsReachingIntoIt) {
  SqliteStore store(File());
  store.AddResource({calendar::kNoRecord, "A", ""});
  store.AddResource({calendar::kNoRecord, "B", ""});
  // 20 days from 20 February 8:00 end on 12 March 8:00, so this event starts before the range but
  // reaches into it.
  store.AddEvent(MakeEvent(1, {{2026, 2, 20}, 8}, 20 * 1440, "three weeks"));
  store.AddEvent(MakeEvent(1, {{2026, 2, 28}, 23}, 30, "ends before"));
  // An event without duration at the very start of the range counts as inside.
  store.AddEvent(MakeEvent(1, {{2026, 3, 1}, 0}, 0, "at the start"));
  // Runs past the end of the range to 00:59 on 1 April, yet is included because it starts on 31
  // March.
  store.AddEvent(MakeEvent(1, {{2026, 3, 31}, 23, 59}, 60, "last minute"));
  store.AddEvent(MakeEvent(1, {{2026, 4, 1}, 0}, 60, "after"));
  store.AddEvent(MakeEvent(2, {{2026, 3, 10}, 0}, 60, "other resource"));
  std::vector<std::string> seen;
  for (const Event& e : store.Events(1, {{2026, 3, 1}}, {{2026, 4, 1}})) seen.push_back(e.description);
  EXPECT_EQ(seen, (std::vector<std::string>{"three weeks", "at the start", "last minute"}));
  // A second store sees the long event too (the longest span is read at open).
  SqliteStore other(File());
  EXPECT_EQ(other.Events(1, {{2026, 3, 1}}, {{2026, 3, 2}}).size(), 2u);
  // And a store opened before sees one stored later by the other.
  other.AddEvent(MakeEvent(1, {{2026, 1, 1}, 8}, 90 * 1440, "ninety days"));
  std::vector<std::string> late;
  // Ninety days from 1 January 8:00 end on 1 April 8:00. The longest event this store had stored
  // itself was 20 days, and looking back only that far from 30 March would miss the new one.
  for (const Event& e : store.Events(1, {{2026, 3, 30}}, {{2026, 3, 31}})) {
    late.push_back(e.description);
  }
  EXPECT_EQ(late, (std::vector<std::string>{"ninety days"}));
}

// One kind of record as two stores on one file see it: planner 1 read it,
// planner 2 changed it, planner 1's update and delete are refused.
struct ConflictCase {
  // Each case pairs a change by the second store with two stale attempts by the first. The query
  // reads the column that the second store changed, and its result must be the second store's
  // text.
  const char* kind;
  std::string label;  // how the message names the record planner 1 read
  std::function<void(SqliteStore& one, SqliteStore& two)> changeByTwo;
  std::function<void(SqliteStore& one)> updateByOne, deleteByOne;
  std::string storedDescription;  // read back by the sqlite3 tool
  std::string query;
};

TEST_F(SqliteStoreTest, UpdatesAndDeletesOverAnotherStoresChangeAreRefusedForEveryKind) {
  SqliteStore one(File());
  SqliteStore two(File());
  one.AddResource({calendar::kNoRecord, "cell 1", ""});
  Event event = MakeEvent(1, {{2026, 12, 12}, 8, 30}, 150, "Setup fixture for 4471-A housing");
  event.id = one.AddEvent(event);
  Task task;
  task.resourceId = 1;
  task.description = "Order collet set ER32";
  task.id = one.AddTask(task);
  Contact contact;
  contact.resourceId = 1;
  contact.lastName = "Okafor";
  contact.id = one.AddContact(contact);
  // AddResource returns only the number, so the record is rebuilt by hand. It must equal the
  // stored row in every field, or the second store's own update would be refused.
  const Resource resource{1, "cell 1", ""};
  // Takes its record by value and appends to one member of that copy, so the captured originals
  // remain what the first store read.
  auto renamed = [](auto record, auto member) {
    record.*member += " - REV B";
    return record;
  };
  const ConflictCase cases[] = {
      {"event", "\"Setup fixture for 4471-A housing\", 12/12/2026 8:30 AM",
       [&](SqliteStore&, SqliteStore& t) {
         // The second store changes the description while the first will try to change the notes.
         // The refusal therefore does not depend on both touching the same field.
         t.UpdateEvent(event, renamed(event, &Event::description));
       },
       [&](SqliteStore& o) { o.UpdateEvent(event, renamed(event, &Event::notes)); },
       [&](SqliteStore& o) { o.DeleteEvent(event); }, "Setup fixture for 4471-A housing - REV B",
       "SELECT Description FROM Events"},
      {"task", "The task \"Order collet set ER32\"",
       [&](SqliteStore&, SqliteStore& t) { t.UpdateTask(task, renamed(task, &Task::description)); },
       [&](SqliteStore& o) { o.UpdateTask(task, renamed(task, &Task::details)); },
       [&](SqliteStore& o) { o.DeleteTask(task); }, "Order collet set ER32 - REV B",
       "SELECT Description FROM Tasks"},
      {"contact", "The contact \"Okafor\"",
       [&](SqliteStore&, SqliteStore& t) {
         // The last name is also what the message quotes. The expected label closes its quote
         // right after Okafor, which shows the name as first read and not the newly stored one.
         t.UpdateContact(contact, renamed(contact, &Contact::lastName));
       },
       [&](SqliteStore& o) { o.UpdateContact(contact, renamed(contact, &Contact::note)); },
       [&](SqliteStore& o) { o.DeleteContact(contact); }, "Okafor - REV B",
       "SELECT LastName FROM Contacts"},
      {"resource", "Resource 1 \"cell 1\"",
       [&](SqliteStore&, SqliteStore& t) {
         t.UpdateResource(resource, renamed(resource, &Resource::description));
       },
       [&](SqliteStore& o) { o.UpdateResource(resource, renamed(resource, &Resource::notes)); },
       [&](SqliteStore& o) { o.PurgeResource(resource); }, "cell 1 - REV B",
       "SELECT Description FROM Resources"},
  };
  for (const ConflictCase& c : cases) {
    // The second store must write first; only then is the first store's copy out of date.
    c.changeByTwo(one, two);
    for (const auto& attempt : {c.updateByOne, c.deleteByOne}) {
      try {
        attempt(one);
        // Records the failure without leaving the test, so the delete is still tried after an
        // update that wrongly went through.
        ADD_FAILURE() << c.kind << ": written over the other store's change";
      } catch (const calendar::ChangedElsewhereError& e) {
        const std::string message = e.what();
        // Searching backwards from position 0 can match only there, so this tests that the message
        // begins with the label.
        EXPECT_EQ(message.rfind(c.label, 0), 0u) << message;
        EXPECT_NE(message.find("another planner changed or deleted it"), std::string::npos);
      }
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, c.query.c_str(), -1, &s, nullptr);
    // Each table holds a single row at this point, so the first row is the record in question.
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW) << c.kind;
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), c.storedDescription);
    sqlite3_finalize(s);
    sqlite3_close(db);
  }
  // A record another store deleted is not written back either.
  const auto tasks = two.Tasks(1);
  ASSERT_EQ(tasks.size(), 1u);
  two.DeleteTask(tasks[0]);
  // Old and new are the same record here: even an update that changes nothing is refused once the
  // row is gone.
  EXPECT_THROW(one.UpdateTask(tasks[0], tasks[0]), calendar::ChangedElsewhereError);
  EXPECT_EQ(CountRows(File(), "SELECT COUNT(*) FROM Tasks"), 0);
}

struct UnusableFile {
  const char* name;
  // A plain function pointer, so the lambdas below cannot capture anything and get the path as
  // their argument.
  std::string (*make)(const std::filesystem::path& file);  // returns the expected reason
};

TEST_F(SqliteStoreTest, UnusableFilesAreReportedAndNeverTouched) {
  const UnusableFile cases[] = {
      {"not a database",
       [](const std::filesystem::path& file) {
         WriteBytes(file, std::string(8192, 'x'));
         return std::string("not a planner database");
       }},
      {"damaged",
       [](const std::filesystem::path& file) {
         {
           SqliteStore store(file);
           store.AddResource({calendar::kNoRecord, "A", ""});
           // Thirty events of 1500 characters take at least 45,000 bytes, so the file spans many
           // blocks of 4096 bytes and the damage below reaches stored content.
           for (int i = 0; i < 30; ++i) {
             store.AddEvent(MakeEvent(1, {{2026, 1, 1}, 8}, 30, std::string(1500, 'e')));
           }
         }
         std::string bytes = ReadBytes(file);
         // Flips bits in one byte of each later block, at offsets 4196, 8292 and so on. The first
         // block is left whole, so the file still begins like an SQLite database and is reported
         // as damaged, not as some other kind of file.
         for (std::size_t i = 4096 + 100; i < bytes.size(); i += 4096) bytes[i] ^= 0x5A;
         for (std::size_t i = 4096; i < 4096 + 16; ++i) bytes[i] = '\x7f';
         WriteBytes(file, bytes);
         return std::string("damaged");
       }},
  };
  for (const UnusableFile& c : cases) {
    // Gives each case an empty folder, so no file from the case before is left beside the new one.
    std::filesystem::remove_all(File().parent_path());
    std::filesystem::create_directories(File().parent_path());
    const std::string reason = c.make(File());
    const std::string before = ReadBytes(File());
    try {
      SqliteStore store(File());
      FAIL() << c.name << ": opened";
    } catch (const StoreError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(File().string()), std::string::npos) << message;
      EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
    // Compared after the failed open, which must not have repaired, emptied or replaced the file.
    EXPECT_EQ(ReadBytes(File()), before) << c.name;
  }
}

TEST_F(SqliteStoreTest, ADataFolderThatCannotBeMadeIsReported) {
  // An ordinary file takes the folder's name, so the folder cannot be created, whatever rights the
  // user has.
  WriteBytes(folder_.Path() / "Data", "a file where the folder belongs");
  try {
    SqliteStore store(File());
    FAIL();
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find((folder_.Path() / "Data").string()), std::string::npos);
  }
  EXPECT_EQ(ReadBytes(folder_.Path() / "Data"), "a file where the folder belongs");
}

TEST_F(SqliteStoreTest, ADatabaseBusyWithAnotherPlannerIsWaitedForThenReported) {
  SqliteStore store(File(), 200);
  store.AddResource({calendar::kNoRecord, "A", ""});
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // The exclusive transaction keeps the store from writing until the COMMIT below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  try {
    store.UpdateResource({1, "A", ""}, {1, "B", ""});
    FAIL();
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("in use by another program"), std::string::npos)
        << e.what();
  }
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The same call now succeeds with A as the old value. This shows that the refused attempt
  // changed nothing and that the store is still usable after the error.
  store.UpdateResource({1, "A", ""}, {1, "B", ""});
  EXPECT_EQ(store.Resources()[0].description, "B");
}

// Held by another program when it opens: every use says why until the
// database is free, and then it is read and written as usual.
TEST_F(SqliteStoreTest, ADatabaseHeldAtOpenIsUsedOnceItIsFree) {
  // The temporary store creates the file and is closed at the end of this statement, before the
  // lock is taken.
  SqliteStore(File()).AddResource({calendar::kNoRecord, "A", ""});
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Unlike a damaged file, a locked one does not make the constructor throw; the store exists but
  // is not ready.
  SqliteStore store(File(), 200);
  EXPECT_FALSE(store.Ready());
  for (const auto& use : std::vector<std::function<void()>>{
           [&] { store.Resources(); }, [&] { store.Tasks(1); },
           [&] { store.AddResource({calendar::kNoRecord, "B", ""}); }}) {
    try {
      use();
      ADD_FAILURE() << "read or stored while held";
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find("in use by another program"), std::string::npos)
          << e.what();
    }
  }
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The same store object is used, without a reopen by the caller. Ready is checked after this
  // read, as it is a use that gets the database opened.
  EXPECT_EQ(store.Resources().size(), 1u);
  EXPECT_TRUE(store.Ready());
  EXPECT_TRUE(store.ReadOnlyReason().empty());
  // The number is 2, so the attempt to add B while the file was held used up none.
  EXPECT_EQ(store.AddResource({calendar::kNoRecord, "B", ""}), 2);
}

}  // namespace
}  // namespace qbx::planner
