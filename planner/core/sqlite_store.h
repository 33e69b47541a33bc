#pragma once
// The planner's store: one SQLite database, Data/qbdata.sqlite3 beside the
// program. The folder and the tables are made when missing; an existing file
// that cannot be used (not a database, damaged, read-only, busy) is reported
// and left exactly as it is. Every change runs in one transaction, new numbers
// are taken from the RecordIDS table inside it, and deleting a resource
// removes its events, tasks and contacts with it (foreign keys cascade).
#include <filesystem>
#include <memory>

#include "calendar/core/calendar_store.h"

struct sqlite3;

namespace qbx::planner {

// Data/qbdata.sqlite3 in the program folder.
std::filesystem::path DefaultDatabasePath();

class SqliteStore final : public calendar::CalendarStore {
 public:
  // Opens or makes the database; throws calendar::StoreError naming the file
  // and the reason when it cannot be used. busyWaitMs is how long a change
  // waits for another program holding the database.
  explicit SqliteStore(std::filesystem::path file, int busyWaitMs = 2000);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  const std::filesystem::path& File() const { return file_; }

  std::vector<calendar::Resource> Resources() override;
  calendar::RecordId NextResourceId() override;
  calendar::RecordId AddResource(const calendar::Resource& resource) override;
  void UpdateResource(const calendar::Resource& resource) override;
  void PurgeResource(calendar::RecordId resourceId) override;

  std::vector<calendar::Event> Events(calendar::RecordId resourceId,
                                      const calendar::DateTime& from,
                                      const calendar::DateTime& to) override;
  calendar::RecordId SaveEvent(const calendar::Event& event) override;
  void DeleteEvent(calendar::RecordId eventId) override;

  std::vector<calendar::Task> Tasks(calendar::RecordId resourceId) override;
  calendar::RecordId SaveTask(const calendar::Task& task) override;
  void DeleteTask(calendar::RecordId taskId) override;

  std::vector<calendar::Contact> Contacts(calendar::RecordId resourceId) override;
  calendar::RecordId SaveContact(const calendar::Contact& contact) override;
  void DeleteContact(calendar::RecordId contactId) override;

 private:
  class Transaction;
  class Statement;

  [[noreturn]] void Fail(const std::string& what) const;
  void Exec(const char* sql);
  void CreateTables();
  calendar::RecordId TakeNumber(const char* table, const char* idColumn);
  void RequireResource(calendar::RecordId resourceId);
  void DeleteRow(const char* table, calendar::RecordId id);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  // The longest event stored, in minutes: how far before a range an event
  // that still reaches into it can start.
  std::int64_t longestEventMinutes_ = 0;
};

}  // namespace qbx::planner
