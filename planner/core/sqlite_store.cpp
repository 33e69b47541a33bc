#include "core/sqlite_store.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "paths/program_folder.h"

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
  Statement(const SqliteStore& store, const char* sql) : store_(store) {
    if (sqlite3_prepare_v2(store.db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      store.Fail("cannot be read");
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Statement& Bind(int index, const std::string& value) {
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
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
  void Run() {
    while (Step()) {
    }
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  double Double(int column) const { return sqlite3_column_double(stmt_, column); }
  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  std::string Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
  }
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
  explicit Transaction(SqliteStore& store) : store_(store) { store_.Exec("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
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

std::string ContactColumns() {
  std::string columns;
  for (const ContactText& c : kContactText) {
    columns += ", ";
    columns += c.column;
  }
  return columns;
}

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
      return "the disk is full";
    case SQLITE_CONSTRAINT:
      return "the record does not fit the stored data";
    default:
      return sqlite3_errmsg(db);
  }
}

}  // namespace

void SqliteStore::Fail(const std::string& what) const {
  std::string message = "The planner's database \"" + file_.string() + "\" " + what;
  if (db_ != nullptr) message += ": " + Reason(db_);
  throw StoreError(message + ".");
}

void SqliteStore::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    Fail("could not be read or written");
  }
}

SqliteStore::SqliteStore(std::filesystem::path file, int busyWaitMs) : file_(std::move(file)) {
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
    std::string reason = db_ ? Reason(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("The planner's database \"" + file_.string() + "\" cannot be opened: " +
                     reason + ".");
  }
  try {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyWaitMs);
    if (sqlite3_db_readonly(db_, "main") == 1) {
      throw StoreError("The planner's database \"" + file_.string() +
                       "\" cannot be opened: it is read-only.");
    }
    Exec("PRAGMA foreign_keys = ON");
    if (exists) {
      Statement check(*this, "PRAGMA quick_check");
      if (!check.Step() || check.Text(0) != "ok") {
        throw StoreError("The planner's database \"" + file_.string() +
                         "\" cannot be opened: it is damaged.");
      }
    }
    CreateTables();
    Statement longest(*this,
                      "SELECT MAX((julianday(EndTime) - julianday(StartTime)) * 1440) FROM Events");
    if (longest.Step() && !longest.IsNull(0)) {
      longestEventMinutes_ = static_cast<std::int64_t>(longest.Double(0)) + 1;
    }
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteStore::~SqliteStore() { sqlite3_close(db_); }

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
  Exec("CREATE INDEX IF NOT EXISTS EventsByResourceStart ON Events(ResourceID, StartTime)");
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
    const std::string sql = std::string("SELECT MAX(") + idColumn + ") FROM " + table;
    Statement used(*this, sql.c_str());
    if (used.Step() && !used.IsNull(0)) next = std::max(next, used.Int(0) + 1);
  }
  Statement store(*this,
                  "INSERT INTO RecordIDS (TableName, NextID) VALUES (?1, ?2)"
                  " ON CONFLICT(TableName) DO UPDATE SET NextID = excluded.NextID");
  store.Bind(1, std::string(table)).Bind(2, next + 1).Run();
  return next;
}

void SqliteStore::RequireResource(RecordId resourceId) {
  if (resourceId == calendar::kNoRecord) throw StoreError("Add a resource first");
  Statement s(*this, "SELECT 1 FROM Resources WHERE ResourceID = ?1");
  s.Bind(1, resourceId);
  if (!s.Step()) throw StoreError("The resource no longer exists in the planner's database.");
}

void SqliteStore::DeleteRow(const char* table, RecordId id) {
  Transaction t(*this);
  const std::string sql = std::string("DELETE FROM ") + table + " WHERE RecordID = ?1";
  Statement s(*this, sql.c_str());
  s.Bind(1, id).Run();
  t.Commit();
}

// ---- resources ----

std::vector<Resource> SqliteStore::Resources() {
  std::vector<Resource> out;
  Statement s(*this, "SELECT ResourceID, Description, Notes FROM Resources ORDER BY ResourceID");
  while (s.Step()) out.push_back(Resource{s.Int(0), s.Text(1), s.Text(2)});
  return out;
}

RecordId SqliteStore::NextResourceId() {
  std::int64_t next = 1;
  Statement kept(*this, "SELECT NextID FROM RecordIDS WHERE TableName = 'Resources'");
  if (kept.Step()) next = std::max<std::int64_t>(next, kept.Int(0));
  Statement used(*this, "SELECT MAX(ResourceID) FROM Resources");
  if (used.Step() && !used.IsNull(0)) next = std::max(next, used.Int(0) + 1);
  return next;
}

RecordId SqliteStore::AddResource(const Resource& resource) {
  Transaction t(*this);
  RecordId id = resource.id;
  if (id == calendar::kNoRecord) {
    id = TakeNumber("Resources", "ResourceID");
  } else {
    Statement taken(*this, "SELECT 1 FROM Resources WHERE ResourceID = ?1");
    taken.Bind(1, id);
    if (taken.Step()) {
      throw StoreError("Resource number " + std::to_string(id) + " is already in use.");
    }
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

void SqliteStore::UpdateResource(const Resource& resource) {
  Transaction t(*this);
  Statement s(*this, "UPDATE Resources SET Description = ?2, Notes = ?3 WHERE ResourceID = ?1");
  s.Bind(1, resource.id).Bind(2, resource.description).Bind(3, resource.notes).Run();
  if (sqlite3_changes(db_) == 0) {
    throw StoreError("The resource no longer exists in the planner's database.");
  }
  t.Commit();
}

void SqliteStore::PurgeResource(RecordId resourceId) {
  Transaction t(*this);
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

std::vector<Event> SqliteStore::Events(RecordId resourceId, const DateTime& from,
                                       const DateTime& to) {
  std::vector<Event> out;
  Statement s(*this,
              "SELECT RecordID, ResourceID, StartTime, EndTime, Description, Notes, Category,"
              " AllDayEvent, AlarmSet, AlarmAdvance FROM Events"
              " WHERE ResourceID = ?1 AND StartTime >= ?4 AND StartTime < ?3"
              " AND (EndTime > ?2 OR StartTime >= ?2) ORDER BY StartTime, RecordID");
  s.Bind(1, resourceId)
      .Bind(2, calendar::ToIso(from))
      .Bind(3, calendar::ToIso(to))
      .Bind(4, calendar::ToIso(calendar::AddMinutes(from, -longestEventMinutes_ - 1)));
  while (s.Step()) {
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
    out.push_back(std::move(e));
  }
  return out;
}

RecordId SqliteStore::SaveEvent(const Event& event) {
  if (auto error = calendar::Validate(event)) throw StoreError(error->message);
  Transaction t(*this);
  RequireResource(event.resourceId);
  RecordId id = event.id;
  const bool added = id == calendar::kNoRecord;
  if (added) id = TakeNumber("Events", "RecordID");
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
  if (sqlite3_changes(db_) == 0) {
    throw StoreError("The event no longer exists in the planner's database.");
  }
  t.Commit();
  longestEventMinutes_ = std::max(
      longestEventMinutes_, calendar::MinuteNumber(event.end) - calendar::MinuteNumber(event.start));
  return id;
}

void SqliteStore::DeleteEvent(RecordId eventId) { DeleteRow("Events", eventId); }

// ---- tasks ----

std::vector<Task> SqliteStore::Tasks(RecordId resourceId) {
  std::vector<Task> out;
  Statement s(*this,
              "SELECT RecordID, ResourceID, Description, Details, DueDate, Priority, Category,"
              " Complete, CompletedOn, CreatedOn FROM Tasks WHERE ResourceID = ?1"
              " ORDER BY DueDate IS NULL, DueDate, Description, RecordID");
  s.Bind(1, resourceId);
  while (s.Step()) {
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
    if (auto created = s.OptionalDate(9)) task.createdOn = *created;
    out.push_back(std::move(task));
  }
  return out;
}

RecordId SqliteStore::SaveTask(const Task& task) {
  if (auto error = calendar::Validate(task)) throw StoreError(error->message);
  Transaction t(*this);
  RequireResource(task.resourceId);
  RecordId id = task.id;
  const bool added = id == calendar::kNoRecord;
  if (added) id = TakeNumber("Tasks", "RecordID");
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
  if (sqlite3_changes(db_) == 0) {
    throw StoreError("The task no longer exists in the planner's database.");
  }
  t.Commit();
  return id;
}

void SqliteStore::DeleteTask(RecordId taskId) { DeleteRow("Tasks", taskId); }

// ---- contacts ----

std::vector<Contact> SqliteStore::Contacts(RecordId resourceId) {
  std::vector<Contact> out;
  const std::string sql = "SELECT RecordID, ResourceID, Category, Birthday" + ContactColumns() +
                          " FROM Contacts WHERE ResourceID = ?1"
                          " ORDER BY LastName COLLATE NOCASE, FirstName COLLATE NOCASE, RecordID";
  Statement s(*this, sql.c_str());
  s.Bind(1, resourceId);
  while (s.Step()) {
    Contact c;
    c.id = s.Int(0);
    c.resourceId = s.Int(1);
    c.category = static_cast<int>(s.Int(2));
    c.birthday = s.OptionalDate(3);
    int column = 4;
    for (const ContactText& text : kContactText) c.*(text.field) = s.Text(column++);
    out.push_back(std::move(c));
  }
  return out;
}

RecordId SqliteStore::SaveContact(const Contact& contact) {
  if (auto error = calendar::Validate(contact)) throw StoreError(error->message);
  Transaction t(*this);
  RequireResource(contact.resourceId);
  RecordId id = contact.id;
  const bool added = id == calendar::kNoRecord;
  if (added) id = TakeNumber("Contacts", "RecordID");
  std::string sql;
  if (added) {
    sql = "INSERT INTO Contacts (RecordID, ResourceID, Category, Birthday" + ContactColumns() +
          ") VALUES (?1, ?2, ?3, ?4";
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
  int index = 5;
  for (const ContactText& text : kContactText) s.Bind(index++, contact.*(text.field));
  s.Run();
  if (sqlite3_changes(db_) == 0) {
    throw StoreError("The contact no longer exists in the planner's database.");
  }
  t.Commit();
  return id;
}

void SqliteStore::DeleteContact(RecordId contactId) { DeleteRow("Contacts", contactId); }

}  // namespace qbx::planner
