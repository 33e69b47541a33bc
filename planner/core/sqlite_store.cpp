/*
 * Keeps resources, events, tasks and contacts in one SQLite file and turns rows into calendar
 * records and back. A use first makes the connection ready: the file is checked, probed for
 * writing and given its tables, or this is put off while another program holds it. Changes to
 * events, tasks and contacts share the templates AddRow, UpdateRow and DeleteRecord, which take a
 * reader and a writer for the record type. Every change runs in a transaction that locks before it
 * looks, so the stored record compared with the caller's copy cannot alter before the write.
 * Failures leave as StoreError with a message that names the file.
 */
#include "planner/core/sqlite_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/calendar/core/record_label.h"
#include "platform/paths/program_folder.h"

namespace qbx::planner {

using calendar::Contact;
using calendar::DateTime;
using calendar::Event;
using calendar::RecordId;
using calendar::Resource;
using calendar::StoreError;
using calendar::Task;

std::filesystem::path DefaultDatabasePath() {
  return paths::ProgramFolder() / "Data" / "qbdata.sqlite3";
}

// One prepared statement; columns and parameters count from 1 and 0 as in
// SQLite.
class SqliteStore::Statement {
 public:
  // Fail throws out of the constructor, so the destructor does not run. Nothing leaks, because
  // SQLite leaves the handle null when it cannot prepare a statement.
  Statement(const SqliteStore& store, const char* sql) : store_(store) {
    if (sqlite3_prepare_v2(store.db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      store.Fail("cannot be read");
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  // A copy would finalize the same handle a second time.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  // SQLITE_TRANSIENT makes SQLite take its own copy at once, so a temporary such as the result of
  // ToIso can be bound in the middle of a chain of calls.
  Statement& Bind(int index, const std::string& value) {
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  // An empty optional is stored as NULL and a filled one as its ISO text. OptionalDate turns NULL
  // back into an empty optional.
  template <typename T>
  Statement& Bind(int index, const std::optional<T>& value) {
    if (value) return Bind(index, calendar::ToIso(*value));
    sqlite3_bind_null(stmt_, index);
    return *this;
  }
  // True while there is a row; false when done. Throws on an error.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    store_.Fail("could not be read or written");
  }
  // Steps to the end and drops any rows. A statement that changes data does its work here, and an
  // error is thrown by Step.
  void Run() {
    while (Step()) {
    }
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  double Double(int column) const { return sqlite3_column_double(stmt_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  std::string Text(int column) const {
    // The text is asked for before its length: this call may convert the value to UTF-8, and
    // sqlite3_column_bytes then counts the bytes of that form. NULL becomes an empty string.
    const auto* text = sqlite3_column_text(stmt_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
  }
  // Text that cannot be parsed gives a default DateTime instead of an exception, so one odd row
  // does not stop a whole list from loading.
  DateTime When(int column) const {
    auto when = calendar::ParseIsoDateTime(Text(column));
    return when ? *when : DateTime{};
  }
  std::optional<calendar::Date> OptionalDate(int column) const {
    if (IsNull(column)) return std::nullopt;
    return calendar::ParseIsoDate(Text(column));
  }

 private:
  const SqliteStore& store_;
  sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back when left by an exception.
class SqliteStore::Transaction {
 public:
  // A change waits the full time for another program; reads wait briefly.
  explicit Transaction(SqliteStore& store) : store_(store) {
    // The wait for the lock happens at BEGIN IMMEDIATE, so the longer timeout has to be set before
    // it. Taking the write lock here rather than at the first write means that checks made inside
    // the transaction still hold when the change is written.
    sqlite3_busy_timeout(store_.db_, store_.busyWaitMs_);
    try {
      store_.Exec("BEGIN IMMEDIATE");
    } catch (...) {
      // A constructor that throws gets no destructor call, so the short timeout is put back here.
      sqlite3_busy_timeout(store_.db_, store_.ReadWaitMs());
      throw;
    }
  }
  ~Transaction() {
    // Also reached when COMMIT itself failed, since done_ is set after it succeeds. The result is
    // ignored because a destructor must not throw, and the exception under way already carries the
    // reason.
    if (!done_) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(store_.db_, store_.ReadWaitMs());
  }
  void Commit() {
    store_.Exec("COMMIT");
    done_ = true;
  }

 private:
  SqliteStore& store_;
  bool done_ = false;
};

namespace {

// EventOf reads these columns by position, from RecordID at 0 to AlarmAdvance at 9. A change of
// the order here needs the same change there.
constexpr const char* kEventColumns =
    "SELECT RecordID, ResourceID, StartTime, EndTime, Description, Notes, Category,"
    " AllDayEvent, AlarmSet, AlarmAdvance FROM Events";
// The length of an event in days; the index EventsByLength holds it, so the
// longest event of a resource is found without reading the table.
constexpr const char* kEventLength = "(julianday(EndTime) - julianday(StartTime))";

// Ties a column name to the Contact member it fills. The table definition, the select, the insert,
// the update and the reading all loop over the one list, so that names and values stay in step.
struct ContactText {
  const char* column;
  std::string Contact::*field;
};

// The contact's text columns, in table order after the fixed ones.
constexpr ContactText kContactText[] = {
    {"FirstName", &Contact::firstName},     {"LastName", &Contact::lastName},
    {"Title", &Contact::title},             {"Company", &Contact::company},
    {"WorkAddress", &Contact::workAddress}, {"WorkCity", &Contact::workCity},
    {"WorkState", &Contact::workState},     {"WorkZip", &Contact::workZip},
    {"WorkCountry", &Contact::workCountry}, {"HomeAddress", &Contact::homeAddress},
    {"HomeCity", &Contact::homeCity},       {"HomeState", &Contact::homeState},
    {"HomeZip", &Contact::homeZip},         {"HomeCountry", &Contact::homeCountry},
    {"WorkPhone", &Contact::workPhone},     {"HomePhone", &Contact::homePhone},
    {"MobilePhone", &Contact::mobilePhone}, {"Fax", &Contact::fax},
    {"Email", &Contact::email},             {"Note", &Contact::note},
};

// Each name has a comma in front, as in ", FirstName, LastName", so the result fits only after at
// least one other column.
std::string ContactColumns() {
  std::string columns;
  for (const ContactText& c : kContactText) {
    columns += ", ";
    columns += c.column;
  }
  return columns;
}

// The system's error number behind the last failure: the one SQLite kept,
// else the last one of the database file (a failed write at a commit).
int SystemError(sqlite3* db) {
  if (const int error = sqlite3_system_errno(db); error != 0) return error;
  int last = 0;
  // Zero stands for no known system error; Reason then falls back on a text of its own or
  // SQLite's.
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &last) != SQLITE_OK) return 0;
  return last;
}

// Whether the last failure was the disk's: full, over a size limit or a
// quota, not a refused permission.
bool DiskRefused(sqlite3* db) {
  if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_FULL) return true;
  const int error = SystemError(db);
  return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

// The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY. Without the mask the extended forms would be missed.
bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// A failure because another program holds the database.
class BusyError : public StoreError {
 public:
  using StoreError::StoreError;
};

// Describes the connection's most recent failure, so it must be called before another SQLite call
// on that connection replaces the error.
std::string Reason(sqlite3* db) {
  const int code = sqlite3_extended_errcode(db);
  switch (code & 0xff) {
    case SQLITE_NOTADB:
      return "it is not a planner database";
    case SQLITE_CORRUPT:
      return "it is damaged";
    case SQLITE_READONLY:
      return "it is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "it is in use by another program (another planner may be running)";
    case SQLITE_CANTOPEN:
      return "it cannot be opened";
    case SQLITE_FULL:
    case SQLITE_IOERR:
      // The system's own reason ("No space left on device", "File too large").
      if (const int error = SystemError(db); error != 0) return std::strerror(error);
      return (code & 0xff) == SQLITE_FULL ? "the disk is full" : sqlite3_errmsg(db);
    case SQLITE_CONSTRAINT:
      return "the record does not fit the stored data";
    default:
      return sqlite3_errmsg(db);
  }
}

}  // namespace

// Throws on every path. BusyError derives from StoreError, so a caller that catches StoreError
// gets both, while the constructor can single out a locked database and carry on. The reason is
// worded before the busy test, and both look at the same last error.
void SqliteStore::Fail(const std::string& what) const {
  std::string message = "The planner's database \"" + file_.string() + "\" " + what;
  if (db_ != nullptr) {
    message += ": " + Reason(db_);
    if (IsBusy(sqlite3_extended_errcode(db_))) throw BusyError(message + ".");
  }
  throw StoreError(message + ".");
}

void SqliteStore::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    Fail("could not be read or written");
  }
}

// Leaves an open connection or throws. The one failure it lets pass is a database locked by
// another program; ready_ then stays false and EnsureReady tries again later.
SqliteStore::SqliteStore(std::filesystem::path file, int busyWaitMs)
    : file_(std::move(file)), busyWaitMs_(busyWaitMs) {
  std::error_code ec;
  const std::filesystem::path folder = file_.parent_path();
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
      throw StoreError("The planner's data folder \"" + folder.string() +
                       "\" cannot be made: " + (ec ? ec.message() : "a file has its name") + ".");
    }
  }
  const bool exists = std::filesystem::exists(file_, ec);
  if (exists && !std::filesystem::is_regular_file(file_, ec)) {
    throw StoreError("The planner's database \"" + file_.string() + "\" is not a file.");
  }
  // An existing file is never created over: without SQLITE_OPEN_CREATE the
  // open fails rather than making a new one.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (!exists) flags |= SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails. It holds the reason and must
    // still be closed, so the reason is read first. A null handle means that there was no memory
    // for one.
    std::string reason = db_ ? Reason(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("The planner's database \"" + file_.string() + "\" cannot be opened: " +
                     reason + ".");
  }
  // A file made just now has nothing to check. The flag is kept in the object, so an old file that
  // was locked at the start is still checked when Prepare runs later.
  checkIntegrity_ = exists;
  try {
    sqlite3_extended_result_codes(db_, 1);
    // SQLite sets this per connection, and ON DELETE CASCADE in the tables has no effect without
    // it. It cannot be changed inside a transaction, so it comes before any is begun.
    Exec("PRAGMA foreign_keys = ON");
    try {
      Prepare(busyWaitMs_);
    } catch (const BusyError&) {
      // Another program holds the database: it is checked and set up at the
      // first use that finds it free, and until then every use says why.
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the connection is
    // closed here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

// Checks the file, probes it for writing and creates what is missing, in that order, so that a
// damaged file is refused before anything is written to it. ready_ is set last: after an exception
// the next use starts again from the top.
void SqliteStore::Prepare(int waitMs) {
  sqlite3_busy_timeout(db_, waitMs);
  try {
    if (checkIntegrity_) {
      Statement check(*this, "PRAGMA quick_check");
      // A sound file gives a single row with the text "ok"; otherwise the rows describe the
      // problems found.
      if (!check.Step() || check.Text(0) != "ok") {
        throw StoreError("The planner's database \"" + file_.string() +
                         "\" cannot be opened: it is damaged.");
      }
    }
    readOnlyReason_ = ProbeWrite();
    // An empty reason can also mean that the database was busy during the probe. CreateTables then
    // needs the same lock and throws BusyError if it is still held. With a reason set the tables
    // are left alone, and the store is still made ready so that existing data can be read.
    if (readOnlyReason_.empty()) CreateTables();
  } catch (...) {
    sqlite3_busy_timeout(db_, ReadWaitMs());
    throw;
  }
  sqlite3_busy_timeout(db_, ReadWaitMs());
  ready_ = true;
}

// Must be called before a Transaction is opened, because Prepare begins transactions of its own
// and SQLite does not nest BEGIN. Once Prepare has succeeded this costs one test.
void SqliteStore::EnsureReady() {
  if (!ready_) Prepare(ReadWaitMs());
}

SqliteStore::~SqliteStore() { sqlite3_close(db_); }

// The smaller of the two, so a store made with a wait of 0 does not wait for reads either.
int SqliteStore::ReadWaitMs() const { return std::min(busyWaitMs_, kReadWaitMs); }

std::string SqliteStore::ProbeWrite() {
  // The answer 1 means read-only; 0 means writable and -1 that there is no database of that name.
  if (sqlite3_db_readonly(db_, "main") == 1) return "the file is read-only";
  // A write that is rolled back: it needs the journal beside the file, which
  // a folder that cannot be written refuses although the file itself could
  // be. The file's bytes stay as they are.
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (IsBusy(rc)) return {};  // busy, not read-only
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS RecordIDS ("
                      " TableName TEXT PRIMARY KEY, NextID INTEGER NOT NULL);"
                      "INSERT OR REPLACE INTO RecordIDS (TableName, NextID) VALUES ('', 0)",
                      nullptr, nullptr, nullptr);
  }
  std::string reason;
  // A full disk fails the probe just as missing rights do, so it is asked about first and the
  // message then names the disk instead of permissions. Both texts are taken before the ROLLBACK
  // below, which would replace the last error.
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && DiskRefused(db_)) {
    reason = Reason(db_);  // the disk is full, or a size limit is reached
  } else if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
    reason = "the folder \"" + file_.parent_path().filename().string() +
             "\" or the file is read-only for this user (" + sqlite3_errmsg(db_) + ")";
  }
  // Takes back whatever the probe wrote. If BEGIN had failed there is no transaction, and the
  // error this gives is ignored.
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return reason;
}

// Runs whenever a writable store is made ready and leaves existing tables as they are. For that
// reason a column added to one of these statements reaches new databases but not a table that
// already exists. One transaction covers them all, so a failure halfway leaves no partial set.
void SqliteStore::CreateTables() {
  Transaction t(*this);
  Exec(
      "CREATE TABLE IF NOT EXISTS Resources ("
      " ResourceID INTEGER PRIMARY KEY,"
      " Description TEXT NOT NULL DEFAULT '',"
      " Notes TEXT NOT NULL DEFAULT '')");
  Exec(
      "CREATE TABLE IF NOT EXISTS Events ("
      " RecordID INTEGER PRIMARY KEY,"
      " ResourceID INTEGER NOT NULL REFERENCES Resources(ResourceID) ON DELETE CASCADE,"
      " StartTime TEXT NOT NULL, EndTime TEXT NOT NULL,"
      " Description TEXT NOT NULL DEFAULT '', Notes TEXT NOT NULL DEFAULT '',"
      " Category INTEGER NOT NULL DEFAULT 0, AllDayEvent INTEGER NOT NULL DEFAULT 0,"
      " AlarmSet INTEGER NOT NULL DEFAULT 0, AlarmAdvance INTEGER NOT NULL DEFAULT 15)");
  // Serves the query in Events, which fixes the resource and takes a range of start times.
  Exec("CREATE INDEX IF NOT EXISTS EventsByResourceStart ON Events(ResourceID, StartTime)");
  // SQLite uses an index on an expression when the query contains the same expression, which is
  // why the index and the query in Events both take it from kEventLength.
  Exec((std::string("CREATE INDEX IF NOT EXISTS EventsByLength ON Events(ResourceID, ") +
        kEventLength + ")").c_str());
  std::string contacts =
      "CREATE TABLE IF NOT EXISTS Contacts ("
      " RecordID INTEGER PRIMARY KEY,"
      " ResourceID INTEGER NOT NULL REFERENCES Resources(ResourceID) ON DELETE CASCADE,"
      " Category INTEGER NOT NULL DEFAULT 0, Birthday TEXT";
  for (const ContactText& c : kContactText) {
    contacts += std::string(", ") + c.column + " TEXT NOT NULL DEFAULT ''";
  }
  contacts += ")";
  Exec(contacts.c_str());
  Exec("CREATE INDEX IF NOT EXISTS ContactsByResource ON Contacts(ResourceID)");
  Exec(
      "CREATE TABLE IF NOT EXISTS Tasks ("
      " RecordID INTEGER PRIMARY KEY,"
      " ResourceID INTEGER NOT NULL REFERENCES Resources(ResourceID) ON DELETE CASCADE,"
      " Description TEXT NOT NULL DEFAULT '', Details TEXT NOT NULL DEFAULT '',"
      " DueDate TEXT, Priority INTEGER NOT NULL DEFAULT 0, Category INTEGER NOT NULL DEFAULT 0,"
      " Complete INTEGER NOT NULL DEFAULT 0, CompletedOn TEXT, CreatedOn TEXT)");
  Exec("CREATE INDEX IF NOT EXISTS TasksByResource ON Tasks(ResourceID)");
  Exec(
      "CREATE TABLE IF NOT EXISTS RecordIDS ("
      " TableName TEXT PRIMARY KEY, NextID INTEGER NOT NULL)");
  t.Commit();
}

// Must run inside a Transaction, or two programs could take the same number. With a kept counter
// of 5 and a highest number of 9 it returns 10 and stores 11. If record 10 is deleted later, the
// counter still says 11 and the number is not given out again.
RecordId SqliteStore::TakeNumber(const char* table, const char* idColumn) {
  // The larger of the kept counter and one past the highest number in use,
  // so that rows added by other means never collide.
  std::int64_t next = 1;
  {
    Statement kept(*this, "SELECT NextID FROM RecordIDS WHERE TableName = ?1");
    kept.Bind(1, std::string(table));
    if (kept.Step()) next = std::max<std::int64_t>(next, kept.Int(0));
  }
  {
    // Table and column names cannot be bound as parameters, so they are joined into the text. The
    // callers pass fixed names.
    const std::string sql = std::string("SELECT MAX(") + idColumn + ") FROM " + table;
    Statement used(*this, sql.c_str());
    // MAX over an empty table still gives one row, holding NULL, and the number then stays at the
    // counter or 1.
    if (used.Step() && !used.IsNull(0)) next = std::max(next, used.Int(0) + 1);
  }
  Statement store(*this,
                  "INSERT INTO RecordIDS (TableName, NextID) VALUES (?1, ?2)"
                  " ON CONFLICT(TableName) DO UPDATE SET NextID = excluded.NextID");
  store.Bind(1, std::string(table)).Bind(2, next + 1).Run();
  return next;
}

// Called inside the transaction of the change, so the resource cannot be deleted between this
// check and the write. It also gives a plainer message than the foreign key error would.
void SqliteStore::RequireResource(RecordId resourceId) {
  if (resourceId == calendar::kNoRecord) throw StoreError("Add a resource first");
  Statement s(*this, "SELECT 1 FROM Resources WHERE ResourceID = ?1");
  s.Bind(1, resourceId);
  if (!s.Step()) throw StoreError("The resource no longer exists in the planner's database.");
}

// Works for tables keyed by RecordID; Resources has ResourceID instead and is emptied by
// PurgeResource.
void SqliteStore::DeleteRow(const char* table, RecordId id) {
  const std::string sql = std::string("DELETE FROM ") + table + " WHERE RecordID = ?1";
  Statement s(*this, sql.c_str());
  s.Bind(1, id).Run();
}

namespace {
// Refuses a change when the stored record is gone or differs from the one the
// caller read.
template <typename Record>
void RequireUnchanged(const Record& asRead, const std::optional<Record>& stored) {
  // Compares whole records, not a version number. If two planners read the same event and the
  // first stores new notes, the second one's change finds a difference here and is refused, so the
  // first one's notes are not overwritten. It must be called inside the transaction that makes the
  // change.
  if (!stored || !(*stored == asRead)) {
    throw calendar::ChangedElsewhereError(
        calendar::ChangedElsewhereMessage(calendar::RecordLabel(asRead)));
  }
}
}  // namespace

// Validation comes first, so a faulty record is refused without touching the database. The id in
// the record is ignored: the row gets a number from TakeNumber, which is returned. If the write
// fails, the rollback takes the counter back too.
template <typename Record>
RecordId SqliteStore::AddRow(const Record& record, const char* table, Writer<Record> write) {
  if (auto error = calendar::Validate(record)) throw StoreError(error->message);
  EnsureReady();
  Transaction t(*this);
  RequireResource(record.resourceId);
  const RecordId id = TakeNumber(table, "RecordID");
  (this->*write)(id, record, true);
  t.Commit();
  return id;
}

// The row is found by the id of asRead; the id in changed is not used. The resource of changed is
// checked because an update may move the record to another one.
template <typename Record>
void SqliteStore::UpdateRow(const Record& asRead, const Record& changed, Reader<Record> stored,
                            Writer<Record> write) {
  if (auto error = calendar::Validate(changed)) throw StoreError(error->message);
  EnsureReady();
  Transaction t(*this);
  RequireUnchanged(asRead, (this->*stored)(asRead.id));
  RequireResource(changed.resourceId);
  (this->*write)(asRead.id, changed, false);
  t.Commit();
}

// The record is compared before it is deleted, so one that was altered or removed elsewhere in the
// meantime is reported to the caller instead of being deleted unseen.
template <typename Record>
void SqliteStore::DeleteRecord(const Record& asRead, const char* table, Reader<Record> stored) {
  EnsureReady();
  Transaction t(*this);
  RequireUnchanged(asRead, (this->*stored)(asRead.id));
  DeleteRow(table, asRead.id);
  t.Commit();
}

// ---- resources ----

std::vector<Resource> SqliteStore::Resources() {
  EnsureReady();
  std::vector<Resource> out;
  Statement s(*this, "SELECT ResourceID, Description, Notes FROM Resources ORDER BY ResourceID");
  while (s.Step()) out.push_back(Resource{s.Int(0), s.Text(1), s.Text(2)});
  return out;
}

// Works out the number as TakeNumber does but stores nothing, so it is a proposal and not a
// reservation. Another planner may use it first, and AddResource then refuses it.
RecordId SqliteStore::NextResourceId() {
  EnsureReady();
  std::int64_t next = 1;
  Statement kept(*this, "SELECT NextID FROM RecordIDS WHERE TableName = 'Resources'");
  if (kept.Step()) next = std::max<std::int64_t>(next, kept.Int(0));
  Statement used(*this, "SELECT MAX(ResourceID) FROM Resources");
  if (used.Step() && !used.IsNull(0)) next = std::max(next, used.Int(0) + 1);
  return next;
}

RecordId SqliteStore::AddResource(const Resource& resource) {
  if (auto error = calendar::Validate(resource)) throw StoreError(error->message);
  EnsureReady();
  Transaction t(*this);
  RecordId id = resource.id;
  // Without a number the next free one is taken. A number chosen by the caller is used if it is
  // free.
  if (id == calendar::kNoRecord) {
    id = TakeNumber("Resources", "ResourceID");
  } else {
    Statement taken(*this, "SELECT 1 FROM Resources WHERE ResourceID = ?1");
    taken.Bind(1, id);
    if (taken.Step()) {
      throw StoreError("Resource number " + std::to_string(id) + " is already in use.");
    }
    // The counter moves up but not down: with 8 kept, adding resource 3 leaves 8, while adding
    // resource 20 stores 21.
    Statement keep(*this,
                   "INSERT INTO RecordIDS (TableName, NextID) VALUES ('Resources', ?1)"
                   " ON CONFLICT(TableName) DO UPDATE SET NextID = MAX(NextID, excluded.NextID)");
    keep.Bind(1, id + 1).Run();
  }
  Statement s(*this, "INSERT INTO Resources (ResourceID, Description, Notes) VALUES (?1, ?2, ?3)");
  s.Bind(1, id).Bind(2, resource.description).Bind(3, resource.notes).Run();
  t.Commit();
  return id;
}

// Leaves out EnsureReady, since its callers have called it and are already inside a transaction.
// The readers for events, tasks and contacts do the same.
std::optional<Resource> SqliteStore::StoredResource(RecordId id) {
  Statement s(*this, "SELECT ResourceID, Description, Notes FROM Resources WHERE ResourceID = ?1");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  return Resource{s.Int(0), s.Text(1), s.Text(2)};
}

void SqliteStore::UpdateResource(const Resource& asRead, const Resource& changed) {
  if (auto error = calendar::Validate(changed)) throw StoreError(error->message);
  EnsureReady();
  Transaction t(*this);
  RequireUnchanged(asRead, StoredResource(asRead.id));
  Statement s(*this, "UPDATE Resources SET Description = ?2, Notes = ?3 WHERE ResourceID = ?1");
  s.Bind(1, asRead.id).Bind(2, changed.description).Bind(3, changed.notes).Run();
  t.Commit();
}

// Deletes the resource with everything that belongs to it. The resource row goes last, so no row
// is left pointing at a missing resource along the way.
void SqliteStore::PurgeResource(const Resource& asRead) {
  EnsureReady();
  Transaction t(*this);
  RequireUnchanged(asRead, StoredResource(asRead.id));
  const RecordId resourceId = asRead.id;
  // The foreign keys cascade; the explicit deletes keep the purge whole even
  // for a database written without them.
  for (const char* sql : {"DELETE FROM Events WHERE ResourceID = ?1",
                          "DELETE FROM Contacts WHERE ResourceID = ?1",
                          "DELETE FROM Tasks WHERE ResourceID = ?1",
                          "DELETE FROM Resources WHERE ResourceID = ?1"}) {
    Statement s(*this, sql);
    s.Bind(1, resourceId).Run();
  }
  t.Commit();
}

// ---- events ----

Event SqliteStore::EventOf(const Statement& s) {
  Event e;
  e.id = s.Int(0);
  e.resourceId = s.Int(1);
  e.start = s.When(2);
  e.end = s.When(3);
  e.description = s.Text(4);
  e.notes = s.Text(5);
  e.category = static_cast<int>(s.Int(6));
  e.allDay = s.Int(7) != 0;
  e.alarmSet = s.Int(8) != 0;
  e.alarmAdvanceMinutes = static_cast<int>(s.Int(9));
  return e;
}

std::optional<Event> SqliteStore::StoredEvent(RecordId id) {
  Statement s(*this, (std::string(kEventColumns) + " WHERE RecordID = ?1").c_str());
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  return EventOf(s);
}

// Returns the events that touch the time from "from" up to but not including "to". One that ends
// exactly at "from" is left out, while one that starts there is included even if it has no length.
std::vector<Event> SqliteStore::Events(RecordId resourceId, const DateTime& from,
                                       const DateTime& to) {
  EnsureReady();
  // Read at every call, so that a long event stored by another planner since
  // this one opened is found too.
  std::int64_t longestMinutes = 0;
  {
    Statement longest(*this, (std::string("SELECT ") + kEventLength +
                              " FROM Events WHERE ResourceID = ?1 ORDER BY " + kEventLength +
                              " DESC LIMIT 1").c_str());
    longest.Bind(1, resourceId);
    if (longest.Step() && !longest.IsNull(0)) {
      // The length comes in days, and 1440 turns it into minutes. The fraction is cut off, so one
      // is added: 45 minutes may come out just under 45, be cut to 44 and end as 45 again.
      longestMinutes = static_cast<std::int64_t>(longest.Double(0) * 1440) + 1;
    }
  }
  std::vector<Event> out;
  // The lower bound ?4 keeps the index from running through all earlier events. With a longest
  // event of 46 minutes and a "from" of 08:00 it is 07:13, and nothing that starts before then can
  // last until 08:00. The test on EndTime then drops those that are already over. Times are
  // compared as text, which relies on the ISO form sorting in time order.
  Statement s(*this, (std::string(kEventColumns) +
                      " WHERE ResourceID = ?1 AND StartTime >= ?4 AND StartTime < ?3"
                      " AND (EndTime > ?2 OR StartTime >= ?2) ORDER BY StartTime, RecordID")
                         .c_str());
  s.Bind(1, resourceId)
      .Bind(2, calendar::ToIso(from))
      .Bind(3, calendar::ToIso(to))
      .Bind(4, calendar::ToIso(calendar::AddMinutes(from, -longestMinutes - 1)));
  while (s.Step()) out.push_back(EventOf(s));
  return out;
}

// Both statements give a value the same parameter number, so one chain of binds serves the insert
// and the update. A new column needs a place in both, in the binds, in kEventColumns and in
// EventOf.
void SqliteStore::WriteEvent(RecordId id, const Event& event, bool added) {
  Statement s(*this, added
                         ? "INSERT INTO Events (RecordID, ResourceID, StartTime, EndTime,"
                           " Description, Notes, Category, AllDayEvent, AlarmSet, AlarmAdvance)"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"
                         : "UPDATE Events SET ResourceID = ?2, StartTime = ?3, EndTime = ?4,"
                           " Description = ?5, Notes = ?6, Category = ?7, AllDayEvent = ?8,"
                           " AlarmSet = ?9, AlarmAdvance = ?10 WHERE RecordID = ?1");
  s.Bind(1, id)
      .Bind(2, event.resourceId)
      .Bind(3, calendar::ToIso(event.start))
      .Bind(4, calendar::ToIso(event.end))
      .Bind(5, event.description)
      .Bind(6, event.notes)
      .Bind(7, event.category)
      .Bind(8, event.allDay ? 1 : 0)
      .Bind(9, event.alarmSet ? 1 : 0)
      .Bind(10, event.alarmAdvanceMinutes)
      .Run();
}

RecordId SqliteStore::AddEvent(const Event& event) {
  return AddRow(event, "Events", &SqliteStore::WriteEvent);
}

void SqliteStore::UpdateEvent(const Event& asRead, const Event& changed) {
  UpdateRow(asRead, changed, &SqliteStore::StoredEvent, &SqliteStore::WriteEvent);
}

void SqliteStore::DeleteEvent(const Event& asRead) {
  DeleteRecord(asRead, "Events", &SqliteStore::StoredEvent);
}

// ---- tasks ----

namespace {
// TaskOf reads these by position, from RecordID at 0 to CreatedOn at 9.
constexpr const char* kTaskColumns =
    "SELECT RecordID, ResourceID, Description, Details, DueDate, Priority, Category,"
    " Complete, CompletedOn, CreatedOn FROM Tasks";
}  // namespace

Task SqliteStore::TaskOf(const Statement& s) {
  Task task;
  task.id = s.Int(0);
  task.resourceId = s.Int(1);
  task.description = s.Text(2);
  task.details = s.Text(3);
  task.dueDate = s.OptionalDate(4);
  task.priority = static_cast<int>(s.Int(5));
  task.category = static_cast<int>(s.Int(6));
  task.complete = s.Int(7) != 0;
  task.completedOn = s.OptionalDate(8);
  // createdOn is not optional in Task, so a NULL leaves the value a new Task starts with.
  if (auto created = s.OptionalDate(9)) task.createdOn = *created;
  return task;
}

std::optional<Task> SqliteStore::StoredTask(RecordId id) {
  Statement s(*this, (std::string(kTaskColumns) + " WHERE RecordID = ?1").c_str());
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  return TaskOf(s);
}

std::vector<Task> SqliteStore::Tasks(RecordId resourceId) {
  EnsureReady();
  std::vector<Task> out;
  // "DueDate IS NULL" is 0 for a dated task and 1 for an undated one, which puts undated tasks at
  // the end; SQLite would otherwise sort NULL first. RecordID settles ties, so the order is the
  // same at every read.
  Statement s(*this, (std::string(kTaskColumns) +
                      " WHERE ResourceID = ?1"
                      " ORDER BY DueDate IS NULL, DueDate, Description, RecordID")
                         .c_str());
  s.Bind(1, resourceId);
  while (s.Step()) out.push_back(TaskOf(s));
  return out;
}

// The due and completion dates go through the optional Bind, so clearing one in an update writes
// NULL over the old date.
void SqliteStore::WriteTask(RecordId id, const Task& task, bool added) {
  Statement s(*this, added
                         ? "INSERT INTO Tasks (RecordID, ResourceID, Description, Details, DueDate,"
                           " Priority, Category, Complete, CompletedOn, CreatedOn)"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"
                         : "UPDATE Tasks SET ResourceID = ?2, Description = ?3, Details = ?4,"
                           " DueDate = ?5, Priority = ?6, Category = ?7, Complete = ?8,"
                           " CompletedOn = ?9, CreatedOn = ?10 WHERE RecordID = ?1");
  s.Bind(1, id)
      .Bind(2, task.resourceId)
      .Bind(3, task.description)
      .Bind(4, task.details)
      .Bind(5, task.dueDate)
      .Bind(6, task.priority)
      .Bind(7, task.category)
      .Bind(8, task.complete ? 1 : 0)
      .Bind(9, task.completedOn)
      .Bind(10, calendar::ToIso(task.createdOn))
      .Run();
}

RecordId SqliteStore::AddTask(const Task& task) {
  return AddRow(task, "Tasks", &SqliteStore::WriteTask);
}

void SqliteStore::UpdateTask(const Task& asRead, const Task& changed) {
  UpdateRow(asRead, changed, &SqliteStore::StoredTask, &SqliteStore::WriteTask);
}

void SqliteStore::DeleteTask(const Task& asRead) {
  DeleteRecord(asRead, "Tasks", &SqliteStore::StoredTask);
}

// ---- contacts ----

std::string SqliteStore::ContactSelect() {
  // The four fixed columns take positions 0 to 3, so the text columns start at 4.
  return "SELECT RecordID, ResourceID, Category, Birthday" + ContactColumns() + " FROM Contacts";
}

Contact SqliteStore::ContactOf(const Statement& s) {
  Contact c;
  c.id = s.Int(0);
  c.resourceId = s.Int(1);
  c.category = static_cast<int>(s.Int(2));
  c.birthday = s.OptionalDate(3);
  // The select was built from the same list in the same order: FirstName is column 4, LastName 5,
  // and so on to Note at 23.
  int column = 4;
  for (const ContactText& text : kContactText) c.*(text.field) = s.Text(column++);
  return c;
}

std::optional<Contact> SqliteStore::StoredContact(RecordId id) {
  Statement s(*this, (ContactSelect() + " WHERE RecordID = ?1").c_str());
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  return ContactOf(s);
}

std::vector<Contact> SqliteStore::Contacts(RecordId resourceId) {
  EnsureReady();
  std::vector<Contact> out;
  // NOCASE ignores case for the letters A to Z, so "smith" and "Smith" sort together.
  const std::string sql = ContactSelect() +
                          " WHERE ResourceID = ?1"
                          " ORDER BY LastName COLLATE NOCASE, FirstName COLLATE NOCASE, RecordID";
  Statement s(*this, sql.c_str());
  s.Bind(1, resourceId);
  while (s.Step()) out.push_back(ContactOf(s));
  return out;
}

void SqliteStore::WriteContact(RecordId id, const Contact& contact, bool added) {
  std::string sql;
  if (added) {
    sql = "INSERT INTO Contacts (RecordID, ResourceID, Category, Birthday" + ContactColumns() +
          ") VALUES (?1, ?2, ?3, ?4";
    // Parameters 1 to 4 are the fixed columns, so entry 0 of the list becomes ?5 and entry 19
    // becomes ?24. The update below uses the same numbers.
    for (std::size_t i = 0; i < std::size(kContactText); ++i) sql += ", ?" + std::to_string(i + 5);
    sql += ")";
  } else {
    sql = "UPDATE Contacts SET ResourceID = ?2, Category = ?3, Birthday = ?4";
    for (std::size_t i = 0; i < std::size(kContactText); ++i) {
      sql += std::string(", ") + kContactText[i].column + " = ?" + std::to_string(i + 5);
    }
    sql += " WHERE RecordID = ?1";
  }
  Statement s(*this, sql.c_str());
  s.Bind(1, id).Bind(2, contact.resourceId).Bind(3, contact.category).Bind(4, contact.birthday);
  // Has to follow the numbering used in the SQL above: 5 for the first entry, then one more for
  // each in list order.
  int index = 5;
  for (const ContactText& text : kContactText) s.Bind(index++, contact.*(text.field));
  s.Run();
}

RecordId SqliteStore::AddContact(const Contact& contact) {
  return AddRow(contact, "Contacts", &SqliteStore::WriteContact);
}

void SqliteStore::UpdateContact(const Contact& asRead, const Contact& changed) {
  UpdateRow(asRead, changed, &SqliteStore::StoredContact, &SqliteStore::WriteContact);
}

void SqliteStore::DeleteContact(const Contact& asRead) {
  DeleteRecord(asRead, "Contacts", &SqliteStore::StoredContact);
}

}  // namespace qbx::planner
