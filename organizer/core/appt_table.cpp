/*
 * Loads one day's appointments from the table into a DayBook, writes the book's edits back and
 * prints a range of days as text. SaveDay has StageDay turn the book into deletes, changes and
 * adds, commits them, and only then updates the book. Record numbers can go stale when another
 * program rewrites the file, so RecordFinder checks a record's content before it is touched.
 * Loading, saving and reporting reach the file through Table(), which sets or refreshes table_;
 * StageDay uses table_ directly and so must run after it.
 */
#include "organizer/core/appt_table.h"

#include "platform/format/dates.h"
#include "platform/format/picture_format.h"
#include "organizer/core/organizer_tables.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

namespace qbx::organizer {

namespace {

constexpr const char* kLineBreak = "\r\n";

struct ApptFields {
  size_t date, time, notes;
};

ApptFields FieldsOf(const dbf::Table& t) {
  return {t.FieldIndexOrThrow("Date"), t.FieldIndexOrThrow("Time"),
          t.FieldIndexOrThrow("Notes")};
}

std::optional<int32_t> DayOf(const dbf::Value& v) {
  if (const auto* d = std::get_if<dbf::Day>(&v)) return d->number;
  return std::nullopt;
}

std::string TextOf(const dbf::Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

std::optional<format::TimeOfDay> TimeOf(const dbf::Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return format::ParseTime(*s);
  return std::nullopt;
}

}  // namespace

ApptTable::ApptTable(std::filesystem::path folder) : folder_(std::move(folder)) {}

dbf::Table& ApptTable::Table() {
  if (!table_)
    table_ = dbf::Table::Open(folder_, kApptTable);
  else
    table_->ReloadIfChanged();
  return *table_;
}

DayBook ApptTable::LoadDay(int32_t day) {
  dbf::Table& t = Table();
  const ApptFields f = FieldsOf(t);
  DayBook book;
  for (size_t r = 0; r < t.RecordCount(); ++r) {
    // A record without a date gives nullopt, which never equals day, so it is skipped too.
    if (t.IsDeleted(r) || DayOf(t.Get(r, f.date)) != day) continue;
    // The book keeps the Time text as stored, not a reformatted time, because RecordFinder later
    // compares it exactly.
    const dbf::Value timeValue = t.Get(r, f.time);
    const auto time = TimeOf(timeValue);
    if (!time || !TimeHasRow(*time)) continue;
    book.AddRead(*RowOfTime(*time), {r, TextOf(timeValue), TextOf(t.Get(r, f.notes)), false});
  }
  return book;
}

namespace {

// Finds the records read for a day in the table as it is now: at their own
// number when that record still is the one read, else by day, time and
// notes. A record of the table is found for one record read at most.
class RecordFinder {
 public:
  RecordFinder(const dbf::Table& t, const ApptFields& f, int32_t day) : t_(t), f_(f), day_(day) {}

  bool Taken(size_t record) const { return taken_.count(record) != 0; }
  // The record's old number is tried first; the index of the day is built only when that fails.
  // Inserting into taken_ claims the record, so two identical appointments read as records 4 and 9
  // can't both resolve to 4: the second lookup takes the next unclaimed candidate. nullopt means
  // that no unclaimed record of the day still has the time and notes that were read.
  std::optional<size_t> Find(const ReadRecord& r) {
    if (Is(r.record, r) && taken_.insert(r.record).second) return r.record;
    if (!indexed_) Index();
    auto it = byKey_.find(Key(r.time, r.notes));
    if (it == byKey_.end()) return std::nullopt;
    for (size_t candidate : it->second)
      if (taken_.insert(candidate).second) return candidate;
    return std::nullopt;
  }

 private:
  // The NUL keeps time and notes apart in one string. Trailing blanks are dropped as in Is(), so
  // both ways of matching agree.
  static std::string Key(const std::string& time, const std::string& notes) {
    return time + '\0' + std::string(WithoutTrailingBlanks(notes));
  }
  bool Is(size_t record, const ReadRecord& r) const {
    return record < t_.RecordCount() && !t_.IsDeleted(record) &&
           DayOf(t_.Get(record, f_.date)) == day_ && TextOf(t_.Get(record, f_.time)) == r.time &&
           WithoutTrailingBlanks(TextOf(t_.Get(record, f_.notes))) ==
               WithoutTrailingBlanks(r.notes);
  }
  void Index() {
    indexed_ = true;
    for (size_t rec = 0; rec < t_.RecordCount(); ++rec) {
      if (t_.IsDeleted(rec) || DayOf(t_.Get(rec, f_.date)) != day_) continue;
      byKey_[Key(TextOf(t_.Get(rec, f_.time)), TextOf(t_.Get(rec, f_.notes)))].push_back(rec);
    }
  }

  const dbf::Table& t_;
  ApptFields f_;
  int32_t day_;
  bool indexed_ = false;
  std::unordered_map<std::string, std::vector<size_t>> byKey_;
  std::unordered_set<size_t> taken_;
};

}  // namespace

std::vector<std::optional<size_t>> ApptTable::StageDay(int32_t day, const DayBook& book,
                                                      std::vector<SharedRow>& shared) {
  dbf::Table& t = *table_;
  const ApptFields f = FieldsOf(t);
  RecordFinder finder(t, f, day);
  const size_t onDisk = t.RecordCount();  // the records this save adds come after
  // An edited or moved entry no longer carries the text that was read, so its lookup has to start
  // from the ReadRecord with its number. The pointers lead into the book's own list, which doesn't
  // change here.
  std::unordered_map<size_t, const ReadRecord*> readByNumber;
  for (const ReadRecord& r : book.Read()) readByNumber[r.record] = &r;

  const auto values = [&](const DayEntry& e) {
    return dbf::FieldValues{{f.date, dbf::Day{day}},
                            {f.time, e.time},
                            {f.notes, std::string(WithoutTrailingBlanks(e.notes))}};
  };
  // A record is deleted only while it still reads as it did; one that another program has edited
  // since isn't found and is kept.
  for (const ReadRecord& r : book.Removed())
    if (const auto found = finder.Find(r)) t.Delete(*found);
  // Holds one element per entry in row order, empty ones included, since SaveDay pairs them with
  // the entries by position.
  std::vector<std::optional<size_t>> records;
  for (int i = 0; i < kDayRows; ++i) {
    for (const DayEntry& e : book.Row(i)) {
      std::optional<size_t> found;
      if (e.record) {
        const auto read = readByNumber.find(*e.record);
        if (read != readByNumber.end()) found = finder.Find(*read->second);
      }
      if (found && e.changed)
        t.Set(*found, values(e));
      else if (!found && (e.changed || !e.record))
        found = t.Append(values(e));  // new, or edited and gone from the file meanwhile
      // An untouched record that is gone from the file stays gone.
      records.push_back(found);
    }
  }
  // Records of the day that are none of those read: another program wrote
  // them since. Where the save writes into their row, they are named.
  shared.clear();
  std::array<std::vector<std::string>, kDayRows> others;
  for (size_t rec = 0; rec < onDisk; ++rec) {
    // This scan has to follow the lookups above, since Taken() tells the book's records from
    // foreign ones. A record that was read but has been edited elsewhere matched nothing, so it
    // counts as foreign as well.
    if (t.IsDeleted(rec) || finder.Taken(rec) || DayOf(t.Get(rec, f.date)) != day) continue;
    const auto time = TimeOf(t.Get(rec, f.time));
    if (!time || !TimeHasRow(*time)) continue;
    others[static_cast<size_t>(*RowOfTime(*time))].push_back(TextOf(t.Get(rec, f.notes)));
  }
  for (int i = 0; i < kDayRows; ++i) {
    const auto& entries = book.Row(i);
    // A row that was merely cleared has no entry left, so it isn't reported.
    const bool written = std::any_of(entries.begin(), entries.end(),
                                     [](const DayEntry& e) { return e.changed || !e.record; });
    if (written && !others[static_cast<size_t>(i)].empty())
      shared.push_back({i, others[static_cast<size_t>(i)]});
  }
  return records;
}

bool ApptTable::SaveDay(int32_t day, DayBook& book, std::vector<SharedRow>* shared) {
  if (shared) shared->clear();
  if (!book.HasChanges()) return false;
  Table();
  for (int attempt = 0;; ++attempt) {
    try {
      std::vector<SharedRow> met;
      const auto records = StageDay(day, book, met);
      table_->Commit();
      size_t k = 0;
      for (int i = 0; i < kDayRows; ++i) {
        for (DayEntry& e : book.Row(i)) {
          // The staged number is exchanged for the committed one, which the next save will try
          // first.
          if (records[k]) e.record = table_->CommittedRecord(*records[k]);
          ++k;
          e.notes = std::string(WithoutTrailingBlanks(e.notes));
        }
      }
      book.MarkWritten();
      JoinOthers(day, book, met);
      if (shared) *shared = std::move(met);
      return true;
    } catch (const dbf::DbfError& e) {
      // Staged changes are dropped before a retry or a rethrow; otherwise they would stay pending
      // in table_ and mix with the next attempt.
      if (table_->HasPendingChanges()) table_->Discard();
      if (e.Kind() != dbf::ErrorKind::ChangedOnDisk || attempt > 0) throw;
    }
  }
}

// Entries are compared by record number, so SaveDay must have stored the committed numbers first;
// without them the appointments just written would be joined a second time.
void ApptTable::JoinOthers(int32_t day, DayBook& book, const std::vector<SharedRow>& met) {
  if (met.empty()) return;
  // The other program's records of those rows, as the book reads them.
  const DayBook now = LoadDay(day);
  for (const SharedRow& s : met)
    for (const DayEntry& e : now.Row(s.row)) {
      const auto& mine = book.Row(s.row);
      if (std::none_of(mine.begin(), mine.end(), [&](const DayEntry& m) { return m.record == e.record; }))
        book.AddRead(s.row, e);
    }
}

std::string ApptTable::RangeReport(int32_t first, int32_t last) {
  dbf::Table& t = Table();
  const ApptFields f = FieldsOf(t);
  const auto dateText = [](int32_t n, const char* pattern) {
    const auto d = format::DateOfDayNumber(n);
    return d ? format::FormatDate(*d, pattern) : std::to_string(n);
  };
  std::string out = "Appointments for dates ";
  out += dateText(first, "Medium Date");
  out += " Through ";
  out += dateText(last, "Medium Date");
  out += kLineBreak;
  out += kLineBreak;
  out += kLineBreak;
  out += "Date     Time       Notes";
  out += kLineBreak;
  out += kLineBreak;
  for (size_t r = 0; r < t.RecordCount(); ++r) {
    if (t.IsDeleted(r)) continue;
    const auto day = DayOf(t.Get(r, f.date));
    if (!day || *day < first || *day > last) continue;
    out += dateText(*day, "Short Date");
    out += "  ";
    const dbf::Value timeValue = t.Get(r, f.time);
    // Unlike LoadDay, the report also lists times without a grid row; one that can't be parsed
    // appears as its raw text.
    if (const auto time = TimeOf(timeValue))
      out += format::FormatDate({1899, 12, 30, time->hour, time->minute, time->second},
                                "Medium Time");
    else
      out += TextOf(timeValue);
    out += "   ";
    out += TextOf(t.Get(r, f.notes));
    out += kLineBreak;
  }
  return out;
}

}  // namespace qbx::organizer
