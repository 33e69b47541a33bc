#pragma once
// A store of many events of one resource for the benchmarks, filled in one
// transaction (a commit per event would time the disk, not the planner).
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "platform/calendar/core/date_time.h"
#include "planner/core/sqlite_store.h"

namespace qbx::planner::bench {

// count events from first on, spaced minutesApart, each 45 minutes long.
inline void FillEvents(const std::filesystem::path& file, int count,
                       const calendar::DateTime& first, int minutesApart) {
  {
    SqliteStore store(file);
    if (store.Resources().empty()) store.AddResource({calendar::kNoRecord, "Cell 1", ""});
  }
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO Events (ResourceID, StartTime, EndTime, Description, Category)"
                     " VALUES (1, ?1, ?2, ?3, ?4)",
                     -1, &insert, nullptr);
  for (int i = 0; i < count; ++i) {
    const auto start = calendar::AddMinutes(first, static_cast<std::int64_t>(i) * minutesApart);
    const std::string a = calendar::ToIso(start);
    const std::string b = calendar::ToIso(calendar::AddMinutes(start, 45));
    const std::string text = "Job " + std::to_string(i);
    sqlite3_bind_text(insert, 1, a.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, b.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 4, i % 10);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

}  // namespace qbx::planner::bench
