/*
 * Answers a record source by scanning a table into a list of record numbers, then lets cursors
 * walk that list and edit the table through it. The list, the table and the change-set flag live
 * in one shared block, while position, BOF/EOF and the typed values belong to each cursor. An edit
 * gathers in the cursor, is staged in the table by Update, and reaches disk through Write, which
 * holds back while a change set is open. When a commit fails or finds the records renumbered, the
 * query runs again and the cursor is placed anew. Positions are indexes into the shared list, so a
 * new query through one cursor changes what lies under the others.
 */
#include "platform/dbf/record_set.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "platform/format/dates.h"

namespace qbx::dbf {

// What all clones see in common. Rows hold record numbers, not values, so a field read goes to the
// table each time and shows staged changes at once.
struct RecordSet::Shared {
  std::shared_ptr<Table> table;
  RecordSource source;
  std::vector<Row> rows;
  long lastModified = -1;
  bool inChangeSet = false;
  std::optional<size_t> filterField;
  std::vector<size_t> orderFields;

  void Query();
};

namespace {

// Turns a day number into the eight digits a D field stores, so dates compare as plain bytes: day
// 0 gives "18991230". A day with no calendar date becomes the lowest or highest digit string,
// which still works as the open end of a range.
std::string DayBytes(int32_t day) {
  const auto d = format::DateOfDayNumber(day);
  if (!d) return day < 0 ? "00000000" : "99999999";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d->year, d->month, d->day);
  return std::string(buf, 8);
}

bool AllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Sort key of one value: nulls first, then by kind-specific order.
int CompareValues(const Value& a, const Value& b) {
  const bool an = IsNull(a), bn = IsNull(b);
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  // Different kinds rank by their place in the variant, which keeps the order consistent for the
  // sort even if a column mixed them.
  if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
  if (const auto* s = std::get_if<std::string>(&a)) {
    // Bytes compare as unsigned codes, not by dictionary: "Ä" (0xC4) comes after "Z" (0x5A).
    const int c = s->compare(std::get<std::string>(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (const auto* d = std::get_if<double>(&a)) {
    const double e = std::get<double>(b);
    return *d < e ? -1 : (*d > e ? 1 : 0);
  }
  if (const auto* d = std::get_if<Day>(&a)) {
    const int32_t e = std::get<Day>(b).number;
    return d->number < e ? -1 : (d->number > e ? 1 : 0);
  }
  const bool x = std::get<bool>(a), y = std::get<bool>(b);
  return x == y ? 0 : (x ? 1 : -1);
}

Value SortKey(Value v) {
  if (auto* s = std::get_if<std::string>(&v)) *s = FoldCaseWindows1252(*s);
  return v;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Decides one FindFirst criterion. A blank text criterion has to match null, because a blank field
// is read as null and never as an empty string. Values of different kinds are unequal, so the text
// "5" does not find the number 5.
bool SameValue(const Value& field, const Value& wanted) {
  const auto* a = std::get_if<std::string>(&field);
  const auto* b = std::get_if<std::string>(&wanted);
  if (b && TrimRight(*b).empty()) return IsNull(field);
  if (a && b) return FoldCaseWindows1252(TrimRight(*a)) == FoldCaseWindows1252(TrimRight(*b));
  return field == wanted;
}

}  // namespace

// Folds byte by byte, so the length stays the same. 0xF7 is left out of the range because it is
// the division sign, and subtracting 0x20 would turn it into the multiplication sign 0xD7. "ä"
// (0xE4) becomes "Ä" (0xC4).
std::string FoldCaseWindows1252(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
      ch = static_cast<char>(c - 0x20);
    else if (c == 0x9A || c == 0x9C || c == 0x9E)  // š œ ž: Š Œ Ž
      ch = static_cast<char>(c - 0x10);
    else if (c == 0xFF)  // ÿ: Ÿ
      ch = static_cast<char>(0x9F);
  }
  return out;
}

// Rebuilds the rows from the table as it stands in memory, staged changes included; it reads
// nothing from disk and moves no cursor. Callers must place the cursor afterwards, since old
// indexes may now mean other rows.
void RecordSet::Shared::Query() {
  const Table& t = *table;
  // Field indexes are looked up on every run, because the table may have been read again with
  // other fields since the last one.
  filterField.reset();
  if (source.filter.kind != RecordFilter::Kind::None) {
    filterField = t.FieldIndexOrThrow(source.filter.field);
    if (t.Fields()[*filterField].type != FieldType::Date)
      throw DbfError(ErrorKind::Usage, "The field \"" + source.filter.field + "\" of \"" +
                                           t.FileName() + "\" is no date field.");
  }
  if (source.orderBy.size() > 2)
    throw DbfError(ErrorKind::Usage, "A record set is ordered by at most two fields.");
  orderFields.clear();
  for (const std::string& name : source.orderBy) orderFields.push_back(t.FieldIndexOrThrow(name));

  // The checks above throw before this point, so a refused query leaves the previous rows in
  // place.
  rows.clear();
  const std::string from = DayBytes(source.filter.from);
  const std::string to = DayBytes(source.filter.to);
  for (size_t r = 0; r < t.RecordCount(); ++r) {
    if (t.IsDeleted(r)) continue;
    if (filterField) {
      const std::string_view raw = t.RawField(r, *filterField);
      if (source.filter.kind == RecordFilter::Kind::DayEquals) {
        if (raw != from) continue;
      } else if (!AllDigits(raw) || raw < from || raw > to) {
        continue;
      }
    }
    rows.push_back(Row{r});
  }
  if (orderFields.empty()) return;

  // Keys are decoded and folded once per row here, not at each comparison. The sort then moves
  // indexes into these columns, and being stable it leaves ties in record order, as the scan
  // produced them.
  std::vector<std::vector<Value>> keys(orderFields.size());
  for (size_t k = 0; k < orderFields.size(); ++k) {
    keys[k].reserve(rows.size());
    for (const Row& row : rows) keys[k].push_back(SortKey(t.Get(row.record, orderFields[k])));
  }
  std::vector<size_t> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    for (const auto& key : keys) {
      const int c = CompareValues(key[a], key[b]);
      if (c != 0) return c < 0;
    }
    return false;
  });
  std::vector<Row> sorted;
  sorted.reserve(rows.size());
  for (size_t i : order) sorted.push_back(rows[i]);
  rows = std::move(sorted);
}

RecordSet::RecordSet(const std::filesystem::path& folder, RecordSource source)
    : shared_(std::make_shared<Shared>()) {
  // The table is opened before the source is moved away, as the call still needs its file name.
  shared_->table = Table::Open(folder, source.table);
  shared_->source = std::move(source);
  shared_->Query();
  MoveFirst();
}

RecordSet::RecordSet(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

const std::vector<RecordSet::Row>& RecordSet::rows() const { return shared_->rows; }
const RecordSource& RecordSet::Source() const { return shared_->source; }
Table& RecordSet::GetTable() const { return *shared_->table; }
bool RecordSet::InChangeSet() const { return shared_->inChangeSet; }

// Ends an open change set as well as this cursor's edit; the edits of other clones are not
// touched.
void RecordSet::Refresh() {
  mode_ = EditMode::None;
  edits_.clear();
  shared_->inChangeSet = false;
  shared_->table->ReloadIfChanged();
  shared_->Query();
  MoveFirst();
}

// The copy shares rows and table but not a pending edit: it starts with no edit mode and no typed
// values.
RecordSet RecordSet::Clone() const {
  RecordSet copy(shared_);
  copy.current_ = current_;
  copy.bof_ = bof_;
  copy.eof_ = eof_;
  return copy;
}

void RecordSet::MoveFirst() {
  const auto& r = rows();
  for (size_t i = 0; i < r.size(); ++i)
    if (!r[i].deleted) {
      current_ = i;
      bof_ = eof_ = false;
      return;
    }
  current_ = r.size();
  bof_ = eof_ = true;
}

void RecordSet::MoveLast() {
  const auto& r = rows();
  for (size_t i = r.size(); i-- > 0;)
    if (!r[i].deleted) {
      current_ = i;
      bof_ = eof_ = false;
      return;
    }
  current_ = r.size();
  bof_ = eof_ = true;
}

void RecordSet::MoveNext() {
  if (eof_) return;
  // From BOF the next row is the first one. Without this step the search below would start at
  // index 1 and skip row 0.
  if (bof_) {
    MoveFirst();
    if (!eof_) return;
  }
  const auto& r = rows();
  // Starting after the current index also works when the current row was just deleted, because its
  // place in the list is kept.
  for (size_t i = current_ + 1; i < r.size(); ++i)
    if (!r[i].deleted) {
      current_ = i;
      bof_ = false;
      return;
    }
  current_ = r.size();
  eof_ = true;
  if (RecordCount() == 0) bof_ = true;
}

void RecordSet::MovePrevious() {
  if (bof_) return;
  const auto& r = rows();
  // At EOF the index equals the row count, so the search starts with the last row. The minimum
  // keeps the index in range when another cursor's query has shortened the list.
  for (size_t i = std::min(current_, r.size()); i-- > 0;)
    if (!r[i].deleted) {
      current_ = i;
      eof_ = false;
      return;
    }
  current_ = 0;
  bof_ = true;
  if (RecordCount() == 0) eof_ = true;
}

size_t RecordSet::RecordCount() const {
  size_t n = 0;
  for (const Row& r : rows()) n += r.deleted ? 0 : 1;
  return n;
}

std::vector<long> RecordSet::Bookmarks() const {
  std::vector<long> out;
  for (const Row& r : rows())
    if (!r.deleted) out.push_back(static_cast<long>(r.record));
  return out;
}

long RecordSet::AbsolutePosition() const {
  if (!HasCurrent()) return -1;
  long n = 0;
  for (size_t i = 0; i < current_; ++i) n += rows()[i].deleted ? 0 : 1;
  return n;
}

// Counts only rows not deleted, from 0, while the message counts from 1: asking for 4 in a set of
// three reports position 5. A negative position matches nothing and throws too.
void RecordSet::SetAbsolutePosition(long position) {
  long n = 0;
  const auto& r = rows();
  for (size_t i = 0; i < r.size(); ++i) {
    if (r[i].deleted) continue;
    if (n++ == position) {
      current_ = i;
      bof_ = eof_ = false;
      return;
    }
  }
  throw DbfError(ErrorKind::NoRecord, "There is no record at position " + std::to_string(position + 1) + ".");
}

long RecordSet::Bookmark() const {
  return HasCurrent() ? static_cast<long>(rows()[current_].record) : -1;
}

bool RecordSet::MoveToBookmark(long bookmark) {
  const auto& r = rows();
  for (size_t i = 0; i < r.size(); ++i)
    if (!r[i].deleted && static_cast<long>(r[i].record) == bookmark) {
      current_ = i;
      bof_ = eof_ = false;
      return true;
    }
  return false;
}

void RecordSet::SetBookmark(long bookmark) {
  if (!MoveToBookmark(bookmark))
    throw DbfError(ErrorKind::NoRecord, "The bookmarked record is not in this record set.");
}

long RecordSet::LastModified() const { return shared_->lastModified; }

void RecordSet::RequireCurrent() const {
  if (!HasCurrent()) throw DbfError(ErrorKind::NoRecord, "There is no current record.");
}

Value RecordSet::Field(std::string_view name) const {
  return Field(shared_->table->FieldIndexOrThrow(name));
}

// Typed values win over stored ones. While adding, a field not yet set is null and no current
// record is needed; while editing, it comes from the table.
Value RecordSet::Field(size_t index) const {
  if (index >= shared_->table->Fields().size())
    throw DbfError(ErrorKind::Usage, "There is no field number " + std::to_string(index) + ".");
  if (mode_ != EditMode::None)
    for (const auto& [field, value] : edits_)
      if (field == index) return value;
  if (mode_ == EditMode::Adding) return std::monostate{};
  RequireCurrent();
  return shared_->table->Get(rows()[current_].record, index);
}

void RecordSet::AddNew() {
  mode_ = EditMode::Adding;
  edits_.clear();
}

void RecordSet::Edit() {
  RequireCurrent();
  mode_ = EditMode::Editing;
  edits_.clear();
}

void RecordSet::SetField(std::string_view name, Value value) {
  if (mode_ == EditMode::None)
    throw DbfError(ErrorKind::Usage, "A field is changed only after Edit or AddNew.");
  const size_t index = shared_->table->FieldIndexOrThrow(name);
  // A second value for the same field replaces the first, so the list handed to the table names
  // each field at most once.
  for (auto& [field, v] : edits_)
    if (field == index) {
      v = std::move(value);
      return;
    }
  edits_.emplace_back(index, std::move(value));
}

bool RecordSet::Write() {
  // Inside a change set the change stays staged in the table, and the rows keep the numbers they
  // have.
  if (shared_->inChangeSet) return false;
  Table& t = *shared_->table;
  // Taken before the commit, since a commit may renumber the records.
  const long bookmark = Bookmark();
  // The cursor stays on its record wherever the table now holds it (a
  // retry must not write to another one); a record that is gone leaves no
  // record current.
  const auto follow = [&] {
    if (bookmark < 0) return FollowTable(-1);
    const auto now = t.FollowedRecord(static_cast<size_t>(bookmark));
    // -2 is no record's number, so the lookup fails and the cursor ends at EOF; -1 would make the
    // first row current instead.
    FollowTable(now ? static_cast<long>(*now) : -2);
  };
  try {
    t.Commit();
  } catch (const DbfError&) {
    follow();  // the table was read again: the rows follow the file
    throw;
  }
  // Laid over another program's changes, the records keep their numbers
  // unless that program renumbered them (the other program's new records
  // come with the next Refresh).
  if (!t.LastCommitRenumbered()) return false;
  follow();
  return true;
}

void RecordSet::FollowTable(long bookmark) {
  shared_->Query();
  MoveFirst();
  if (bookmark == -1 || MoveToBookmark(bookmark)) return;
  current_ = rows().size();
  eof_ = true;
}

void RecordSet::Update() {
  // Append and Set throw on a bad value before the mode is cleared, so the edit survives that case
  // without help. The saved copy serves the later failure, when the commit itself throws after the
  // clearing.
  Table& t = *shared_->table;
  // A write that fails leaves the edit as it was, for another Update.
  const auto restore = [this, mode = mode_, edits = edits_] {
    mode_ = mode;
    edits_ = edits;
  };
  if (mode_ == EditMode::Adding) {
    const size_t record = t.Append(edits_);  // refuses bad values before staging
    mode_ = EditMode::None;
    edits_.clear();
    bool requeried = false;
    try {
      requeried = Write();
    } catch (const DbfError&) {
      restore();
      throw;
    }
    // If the table had 10 records when read and another program added two, the record staged as 10
    // was written as 12, and the row must carry 12.
    const size_t written = t.CommittedRecord(record);
    // After a new query the record is already in the rows if the filter admits it, so adding it
    // again would list it twice. Otherwise it goes to the end without being tested against filter
    // or order.
    if (!requeried) shared_->rows.push_back(Row{written});
    shared_->lastModified = static_cast<long>(written);
    // Both flags set means the set was empty, so the new row becomes current; in other cases the
    // cursor stays put.
    if (bof_ && eof_) MoveFirst();
  } else if (mode_ == EditMode::Editing) {
    RequireCurrent();
    const size_t record = rows()[current_].record;
    t.Set(record, edits_);
    mode_ = EditMode::None;
    edits_.clear();
    try {
      Write();
    } catch (const DbfError&) {
      restore();
      throw;
    }
    // The number is looked up from the one held before the write, because the rows may have been
    // rebuilt meanwhile.
    const auto now = t.FollowedRecord(record);
    shared_->lastModified = now ? static_cast<long>(*now) : -1;
  } else {
    throw DbfError(ErrorKind::Usage, "Update without Edit or AddNew.");
  }
}

void RecordSet::CancelUpdate() {
  mode_ = EditMode::None;
  edits_.clear();
}

void RecordSet::Delete() {
  RequireCurrent();
  mode_ = EditMode::None;
  edits_.clear();
  const size_t record = rows()[current_].record, position = current_;
  shared_->table->Delete(record);
  // The row is flagged, not erased, so the indexes held by other cursors keep pointing at the same
  // rows.
  shared_->rows[current_].deleted = true;
  if (!Write()) return;
  // Read again under the other program's numbers: the deleted record keeps
  // its place in the rows, so that the next move goes on from there.
  auto& rows = shared_->rows;
  // The new list may be shorter: place 5 in a list of three becomes 3, its end, from where the
  // next move reaches EOF.
  const size_t at = std::min(position, rows.size());
  rows.insert(rows.begin() + static_cast<long>(at), Row{record, true});
  current_ = at;
  bof_ = eof_ = false;
}

void RecordSet::BeginChanges() {
  // Leftover staged changes are dropped first, or they would be written along with the new set.
  if (shared_->table->HasPendingChanges()) shared_->table->Discard();
  shared_->inChangeSet = true;
}

void RecordSet::CommitChanges() {
  // The flag must fall first, or Write would return without committing. The set therefore counts
  // as closed even when the commit throws.
  shared_->inChangeSet = false;
  Write();
  // Records added in the set were numbered before the other program's.
  if (shared_->table->LastCommitMerged()) FollowTable(-1);
}

void RecordSet::RollbackChanges() {
  shared_->inChangeSet = false;
  shared_->table->Discard();
  // The rows still carry the set's added records and deletion flags, which the table no longer
  // has, so they are built again.
  shared_->Query();
  MoveFirst();
}

// Searches from the first row, wherever the cursor stands, and an empty criteria list matches the
// first row not deleted. Names are resolved before the scan, so an unknown field throws with the
// position unchanged. A match drops a pending edit, which belonged to the earlier position; a
// failed search keeps it.
bool RecordSet::FindFirst(const std::vector<std::pair<std::string, Value>>& criteria) {
  const Table& t = *shared_->table;
  std::vector<std::pair<size_t, const Value*>> wanted;
  for (const auto& [name, value] : criteria) wanted.emplace_back(t.FieldIndexOrThrow(name), &value);
  const auto& r = rows();
  for (size_t i = 0; i < r.size(); ++i) {
    if (r[i].deleted) continue;
    bool match = true;
    for (const auto& [field, value] : wanted)
      if (!SameValue(t.Get(r[i].record, field), *value)) {
        match = false;
        break;
      }
    if (match) {
      current_ = i;
      bof_ = eof_ = false;
      noMatch_ = false;
      mode_ = EditMode::None;
      edits_.clear();
      return true;
    }
  }
  noMatch_ = true;
  return false;
}

}  // namespace qbx::dbf
