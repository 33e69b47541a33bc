#include "organizer/core/appt_table.h"

#include "format/dates.h"
#include "format/picture_format.h"
#include "organizer/core/organizer_tables.h"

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

DayGrid ApptTable::LoadDay(int32_t day) {
  dbf::Table& t = Table();
  const ApptFields f = FieldsOf(t);
  DayGrid grid;
  for (size_t r = 0; r < t.RecordCount(); ++r) {
    if (t.IsDeleted(r) || DayOf(t.Get(r, f.date)) != day) continue;
    const auto time = TimeOf(t.Get(r, f.time));
    if (!time || !TimeHasRow(*time)) continue;
    grid[*RowOfTime(*time)] = TextOf(t.Get(r, f.notes));
  }
  return grid;
}

void ApptTable::StageDay(int32_t day, const DayGrid& grid, bool replace) {
  dbf::Table& t = *table_;
  const ApptFields f = FieldsOf(t);
  if (replace) {
    for (size_t r = 0; r < t.RecordCount(); ++r) {
      if (t.IsDeleted(r) || DayOf(t.Get(r, f.date)) != day) continue;
      const auto time = TimeOf(t.Get(r, f.time));
      if (time && TimeHasRow(*time)) t.Delete(r);
    }
  }
  for (int i = 0; i < kDayRows; ++i) {
    if (grid[i].empty()) continue;
    t.Append({{f.date, dbf::Day{day}},
              {f.time, TimeFieldText(RowTime(i))},
              {f.notes, std::string(WithoutTrailingBlanks(grid[i]))}});
  }
}

bool ApptTable::SaveDay(int32_t day, const DayGrid& grid, const std::optional<DayGrid>& loaded) {
  if (loaded && SameGrid(grid, *loaded)) return false;
  Table();
  for (int attempt = 0;; ++attempt) {
    try {
      StageDay(day, grid, loaded.has_value());
      table_->Commit();
      return true;
    } catch (const dbf::DbfError& e) {
      if (table_->HasPendingChanges()) table_->Discard();
      if (e.Kind() != dbf::ErrorKind::ChangedOnDisk || attempt > 0) throw;
    }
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
