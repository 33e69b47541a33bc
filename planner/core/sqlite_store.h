#pragma once
// The planner's store: one SQLite database, Data/qbdata.sqlite3 beside the
// program. The folder and the tables are made when missing; an existing file
// that cannot be used (not a database, damaged, read-only) is reported and
// left exactly as it is. A database another program holds at open is checked
// and set up at the first use that finds it free; until then every use fails
// with the reason, as any use of a busy database does. Every change runs in one transaction, new numbers
// are taken from the RecordIDS table inside it, and deleting a resource
// removes its events, tasks and contacts with it (foreign keys cascade).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/calendar/core/calendar_store.h"

struct sqlite3;

namespace qbx::planner {

// Data/qbdata.sqlite3 in the program folder.
std::filesystem::path DefaultDatabasePath();

class SqliteStore final : public calendar::CalendarStore {
 public:
  // Opens or makes the database; throws calendar::StoreError naming the file
  // and the reason when it cannot be used. busyWaitMs is how long a change,
  // and the open, wait for another program holding the database.
  explicit SqliteStore(std::filesystem::path file, int busyWaitMs = 2000);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  const std::filesystem::path& File() const { return file_; }
  // Why the database can be read but not written (a read-only file, or a
  // folder where the journal cannot be made), found by a write that is rolled
  // back at open; empty when it can be written. A busy database counts as
  // writable: its changes wait and are refused only when it stays busy.
  const std::string& ReadOnlyReason() const { return readOnlyReason_; }
  // False while the database was held by another program at open and has
  // not been checked yet; ReadOnlyReason is known once this is true.
  bool Ready() const { return ready_; }

  std::vector<calendar::Resource> Resources() override;
  calendar::RecordId NextResourceId() override;
  calendar::RecordId AddResource(const calendar::Resource& resource) override;
  void UpdateResource(const calendar::Resource& asRead, const calendar::Resource& changed) override;
  void PurgeResource(const calendar::Resource& asRead) override;

  std::vector<calendar::Event> Events(calendar::RecordId resourceId,
                                      const calendar::DateTime& from,
                                      const calendar::DateTime& to) override;
  calendar::RecordId AddEvent(const calendar::Event& event) override;
  void UpdateEvent(const calendar::Event& asRead, const calendar::Event& changed) override;
  void DeleteEvent(const calendar::Event& asRead) override;

  std::vector<calendar::Task> Tasks(calendar::RecordId resourceId) override;
  calendar::RecordId AddTask(const calendar::Task& task) override;
  void UpdateTask(const calendar::Task& asRead, const calendar::Task& changed) override;
  void DeleteTask(const calendar::Task& asRead) override;

  std::vector<calendar::Contact> Contacts(calendar::RecordId resourceId) override;
  calendar::RecordId AddContact(const calendar::Contact& contact) override;
  void UpdateContact(const calendar::Contact& asRead, const calendar::Contact& changed) override;
  void DeleteContact(const calendar::Contact& asRead) override;

 private:
  class Transaction;
  class Statement;

  // Reads wait this long for another program, changes busyWaitMs.
  static constexpr int kReadWaitMs = 250;
  int ReadWaitMs() const;
  std::string ProbeWrite();
  // Checks the database, finds whether it can be written and makes missing
  // tables, waiting waitMs for another program; throws when it cannot.
  void Prepare(int waitMs);
  // Prepare, once, before the first use after a busy open.
  void EnsureReady();
  [[noreturn]] void Fail(const std::string& what) const;
  void Exec(const char* sql);
  void CreateTables();
  calendar::RecordId TakeNumber(const char* table, const char* idColumn);
  void RequireResource(calendar::RecordId resourceId);
  void DeleteRow(const char* table, calendar::RecordId id);
  // The stored record of that number, read inside the caller's transaction.
  std::optional<calendar::Resource> StoredResource(calendar::RecordId id);
  std::optional<calendar::Event> StoredEvent(calendar::RecordId id);
  std::optional<calendar::Task> StoredTask(calendar::RecordId id);
  std::optional<calendar::Contact> StoredContact(calendar::RecordId id);
  static calendar::Event EventOf(const Statement& row);
  static calendar::Task TaskOf(const Statement& row);
  static calendar::Contact ContactOf(const Statement& row);
  static std::string ContactSelect();
  // The record of a number, and the write of one (an insert when added).
  template <typename Record>
  using Reader = std::optional<Record> (SqliteStore::*)(calendar::RecordId);
  template <typename Record>
  using Writer = void (SqliteStore::*)(calendar::RecordId, const Record&, bool);
  // Add, change and delete of an event, task or contact, each in one
  // transaction; a change or delete only over the record as read.
  template <typename Record>
  calendar::RecordId AddRow(const Record& record, const char* table, Writer<Record> write);
  template <typename Record>
  void UpdateRow(const Record& asRead, const Record& changed, Reader<Record> stored,
                 Writer<Record> write);
  template <typename Record>
  void DeleteRecord(const Record& asRead, const char* table, Reader<Record> stored);
  void WriteEvent(calendar::RecordId id, const calendar::Event& event, bool added);
  void WriteTask(calendar::RecordId id, const calendar::Task& task, bool added);
  void WriteContact(calendar::RecordId id, const calendar::Contact& contact, bool added);

  std::filesystem::path file_;
  int busyWaitMs_;
  sqlite3* db_ = nullptr;
  std::string readOnlyReason_;
  bool checkIntegrity_ = false;  // an existing file is checked before use
  bool ready_ = false;
};

}  // namespace qbx::planner
