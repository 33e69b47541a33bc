/*
 * Holds a whole dBASE table in memory and writes its changes back in one step. Open goes through
 * Reload to Parse, which checks the bytes and swaps in a complete new state; Get then decodes
 * fields from records_ or takes memo text from memos_. Append, Set and Delete change those buffers
 * at once and mark the table pending, and Commit turns changed memos into blocks and replaces the
 * files. The identities in tableId_ and memoId_ show whether the files changed in between. Record
 * numbers count from 0, but error messages count them from 1.
 */
#include "platform/dbf/dbf_table.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/dbf/dbf_text.h"
#include "platform/files/atomic_file.h"
#include "platform/format/dates.h"
#include "platform/paths/windows_folder.h"

namespace qbx::dbf {
namespace fs = std::filesystem;

namespace {

// Reads four bytes, low byte first. The step through uint8_t matters where char is signed, since
// 0xFF would otherwise widen to a negative number. The caller must make sure that at + 3 lies
// inside the bytes.
uint32_t U32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
void PutU32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Gives nullopt when the file cannot be opened or read. An empty file gives an empty string
// instead, which Parse then reports as damaged.
std::optional<std::string> ReadWhole(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(s).str();
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The day must convert to a date, as the result is used without a test. Encode checks this before
// it calls.
std::string DateBytes(int32_t day) {
  const auto d = format::DateOfDayNumber(day);
  char buf[9];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d->year, d->month, d->day);
  return std::string(buf, 8);
}

}  // namespace

// Folds the letters a to z only, so the result does not depend on the locale and bytes above 127
// must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::string DisplayText(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* d = std::get_if<double>(&v)) {
    char buf[64];
    // Without a format to_chars gives the shortest text that reads back as the same number, so 0.1
    // shows as 0.1, and 64 characters are enough for it.
    const auto r = std::to_chars(buf, buf + sizeof buf, *d);
    return std::string(buf, r.ptr);
  }
  if (const auto* day = std::get_if<Day>(&v)) {
    const auto d = format::DateOfDayNumber(day->number);
    return d ? format::FormatDate(*d, "mm-dd-yyyy") : std::string();
  }
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  return {};
}

void Table::Fail(ErrorKind kind, const std::string& what) const {
  throw DbfError(kind, "The table \"" + FileName() + "\" " + what + ".");
}

std::shared_ptr<Table> Table::Open(const fs::path& folder, std::string_view fileName) {
  std::shared_ptr<Table> t(new Table());
  t->path_ = paths::FindNoCase(folder, fileName);
  // Must be set before Reload, which does nothing for a table without a file.
  t->backedByFile_ = true;
  t->Reload();
  return t;
}

// The name serves for messages and for the memo file's name in them; no file is looked up. The
// bytes pass the same checks as a file's, and Commit refuses such a table.
std::shared_ptr<Table> Table::FromBytes(std::string dbf, std::string dbt, std::string_view name) {
  std::shared_ptr<Table> t(new Table());
  t->path_ = fs::path(std::string(name));
  t->Parse(std::move(dbf), std::move(dbt));
  return t;
}

fs::path Table::MemoPath() const {
  std::string stem = path_.stem().string();
  return paths::FindNoCase(path_.parent_path(), stem + ".DBT");
}

// Device and inode are part of the identity because a file replaced by a rename can have the same
// size and time as the old one. When stat fails, exists stays false.
Table::FileId Table::Identify(const fs::path& p) const {
  FileId id;
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return id;
  id.exists = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = static_cast<uint64_t>(st.st_size);
  id.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

void Table::Reload() {
  if (!backedByFile_) return;
  // Re-find the files: a restore may have put them back in another letter case.
  path_ = paths::FindNoCase(path_.parent_path(), path_.filename().string());
  // Taken before the bytes are read: if the file changes during the read, the identity kept is the
  // older one and the next comparison notices the change.
  const FileId tableId = Identify(path_);
  if (!tableId.exists) Fail(ErrorKind::NotFound, "cannot be found");
  auto dbf = ReadWhole(path_);
  if (!dbf) Fail(ErrorKind::Io, "cannot be read");
  std::string dbt;
  FileId memoId;
  const uint8_t version = dbf->empty() ? 0 : static_cast<uint8_t>((*dbf)[0]);
  // The version byte decides whether a memo file is needed, so a table with one of these versions
  // must have its .DBT even if it has no memo field.
  if (version == 0x83 || version == 0x8B) {
    const fs::path memo = MemoPath();
    memoId = Identify(memo);
    if (!memoId.exists)
      Fail(ErrorKind::NotFound, "has no memo file: \"" + memo.filename().string() +
                                    "\" cannot be found");
    auto bytes = ReadWhole(memo);
    if (!bytes) Fail(ErrorKind::Io, "cannot read its memo file");
    dbt = std::move(*bytes);
  }
  Parse(std::move(*dbf), std::move(dbt));
  // Set after Parse, because Parse carries the old identities into the new state. If Parse throws,
  // the old ones stay with the old contents.
  tableId_ = tableId;
  memoId_ = memoId;
}

// Returns false only when path and identities are the same and nothing is pending. With staged
// changes it reloads even if the files are untouched, and those changes are lost.
bool Table::ReloadIfChanged() {
  if (!backedByFile_) return false;
  const fs::path current = paths::FindNoCase(path_.parent_path(), path_.filename().string());
  if (current == path_ && Identify(path_) == tableId_ &&
      (memoForm_ == MemoForm::None || Identify(MemoPath()) == memoId_) && !pending_)
    return false;
  Reload();
  return true;
}

void Table::Discard() {
  if (!pending_) return;
  // Staging overwrites records_ and memos_ in place, so a table with a file gets its old values
  // back by reading that file again.
  Reload();
}

void Table::Parse(std::string dbf, std::string dbt) {
  // Everything is checked into locals first; the table changes only when the
  // whole file was accepted.
  const size_t size = dbf.size();
  if (size < 32) Fail(ErrorKind::Damaged, "is damaged: it is shorter than its header");
  const uint8_t version = static_cast<uint8_t>(dbf[0]);
  if (version != 0x03 && version != 0x83 && version != 0x8B) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", version);
    Fail(ErrorKind::Damaged, std::string("is not a dBASE III or IV table (version byte ") + buf + ")");
  }
  const size_t count = U32(dbf, 4);
  const size_t headerLength = U16(dbf, 8);
  const size_t recordLength = U16(dbf, 10);
  // From here on any index below headerLength is inside dbf, which the search for the end mark
  // relies on.
  if (headerLength > size) Fail(ErrorKind::Damaged, "is damaged: it is shorter than its header");

  size_t end = 32;
  while (end < headerLength && dbf[end] != '\x0D') end += 32;
  if (end >= headerLength)
    Fail(ErrorKind::Damaged,
         "is damaged: its field descriptors have no end mark (0x0D) within the header length");
  // An end mark at byte 128 gives (128 - 32) / 32 = 3 fields.
  const size_t fieldCount = (end - 32) / 32;
  if (fieldCount == 0) Fail(ErrorKind::Damaged, "is damaged: it has no fields");

  std::vector<Field> fields;
  // Byte 0 of each record is the deletion mark, so the first field begins at 1.
  size_t offset = 1;
  bool hasMemo = false;
  for (size_t i = 0; i < fieldCount; ++i) {
    const std::string_view d(dbf.data() + 32 + 32 * i, 32);
    Field f;
    // Without a zero byte find gives npos and the length becomes 11, which the test for more than
    // 10 characters then rejects.
    const size_t nameLength = std::min<size_t>(d.substr(0, 11).find('\0'), 11);
    f.name = std::string(d.substr(0, nameLength));
    f.typeByte = d[11];
    f.length = static_cast<uint8_t>(d[16]);
    f.decimals = static_cast<uint8_t>(d[17]);
    f.offset = offset;
    const std::string which = "field " + std::to_string(i + 1) + " (" + Quoted(f.name) + ")";
    if (f.name.empty() || f.name.size() > 10)
      Fail(ErrorKind::Damaged, "is damaged: " + which + " has no valid name");
    bool lengthOk = f.length >= 1;
    switch (f.typeByte) {
      case 'C': f.type = FieldType::Character; break;
      case 'N':
      // Numeric fields up to 32 wide are read, although CreateEmptyTable makes none wider than 20.
      case 'F': f.type = FieldType::Numeric; lengthOk = lengthOk && f.length <= 32; break;
      case 'D': f.type = FieldType::Date; lengthOk = f.length == 8; break;
      case 'L': f.type = FieldType::Logical; lengthOk = f.length == 1; break;
      case 'M': f.type = FieldType::Memo; lengthOk = f.length == 10; hasMemo = true; break;
      default: {
        const unsigned char c = static_cast<unsigned char>(f.typeByte);
        char buf[8];
        std::snprintf(buf, sizeof buf, c >= 32 && c < 127 ? "\"%c\"" : "0x%02X", c);
        Fail(ErrorKind::Damaged, "has an unknown field type " + std::string(buf) + " in " + which);
      }
    }
    if (!lengthOk)
      Fail(ErrorKind::Damaged, "is damaged: " + which + " has the impossible length " +
                                   std::to_string(f.length));
    offset += static_cast<size_t>(f.length);
    fields.push_back(std::move(f));
  }
  // After the loop offset is 1 plus all field lengths. The equality keeps each RawField inside its
  // own record.
  if (offset != recordLength)
    Fail(ErrorKind::Damaged, "is damaged: its record length " + std::to_string(recordLength) +
                                 " contradicts its fields (" + std::to_string(offset) + ")");
  // The product is taken in 64 bits, where a 32-bit count times a 16-bit length cannot overflow.
  // Extra bytes after the last record are accepted and not kept.
  if (static_cast<uint64_t>(count) * recordLength > size - headerLength)
    Fail(ErrorKind::Damaged, "is damaged: it is shorter than its " + std::to_string(count) +
                                 " records");
  MemoForm form = MemoForm::None;
  if (version == 0x83) form = MemoForm::DBase3;
  if (version == 0x8B) form = MemoForm::DBase4;
  if (hasMemo && form == MemoForm::None)
    Fail(ErrorKind::Damaged, "is damaged: it has memo fields but its version byte names no memo file");

  // This size holds for dBASE III memo files; a dBASE IV file names its own at byte 20.
  size_t blockSize = 512;
  const std::string memoName = path_.stem().string() + ".DBT";
  if (hasMemo && dbt.size() < 512)
    Fail(ErrorKind::Damaged, "has a damaged memo file \"" + memoName + "\": it is shorter than its header");
  if (form == MemoForm::DBase4 && dbt.size() >= 22) {
    blockSize = U16(dbt, 20);
    if (blockSize == 0)
      Fail(ErrorKind::Damaged, "has a damaged memo file \"" + memoName + "\": its block size is 0");
  }

  // Build the new state aside; this table changes only when all of it,
  // memos included, was accepted.
  Table next;
  // The path has to be in place before the memos are read below, since errors from next.ReadMemo
  // take their file names from it.
  next.path_ = path_;
  next.backedByFile_ = backedByFile_;
  // Keeps the header byte for byte, including what may follow the end mark, so that EncodeTable
  // can write it back with a new date and count.
  next.header_ = dbf.substr(0, headerLength);
  next.fields_ = std::move(fields);
  next.recordLength_ = recordLength;
  next.count_ = count;
  next.countAsRead_ = count;
  next.records_ = dbf.substr(headerLength, count * recordLength);
  next.recordsAsRead_ = next.records_;
  next.memoForm_ = form;
  next.memoBytes_ = std::move(dbt);
  next.blockSize_ = blockSize;
  next.memoOrdinal_.assign(next.fields_.size(), -1);
  for (size_t i = 0; i < next.fields_.size(); ++i)
    if (next.fields_[i].type == FieldType::Memo) {
      // Numbers the memo fields among themselves. Fields of types C, M, D, M get the ordinals -1,
      // 0, -1, 1, and memoFields_ becomes 1, 3.
      next.memoOrdinal_[i] = static_cast<int>(next.memoFields_.size());
      next.memoFields_.push_back(i);
    }
  next.memos_.assign(count * next.memoFields_.size(), std::string());
  next.memoDirty_.assign(next.memos_.size(), false);
  // Reads the memos of all records, deleted ones too, so one bad block number makes the whole
  // table be refused.
  for (size_t r = 0; r < count; ++r)
    for (size_t f : next.memoFields_) next.memos_[next.MemoSlot(r, f)] = next.ReadMemo(r, f);
  next.memosAsRead_ = next.memos_;
  next.tableId_ = tableId_;
  next.memoId_ = memoId_;
  *this = std::move(next);
}

// Slots run record by record: with two memo fields, the second one of record 2 is at 2 * 2 + 1 =
// 5. The field must be a memo field, as the ordinal of others is -1.
size_t Table::MemoSlot(size_t record, size_t field) const {
  return record * memoFields_.size() + static_cast<size_t>(memoOrdinal_[field]);
}

// Follows the block number in the record to the text. A blank number or 0 means no memo; block 3
// at 512 bytes a block starts at byte 1536.
std::string Table::ReadMemo(size_t record, size_t field) const {
  const std::string_view ptr = TrimBlanks(RawField(record, field));
  if (ptr.empty()) return {};
  uint64_t block = 0;
  const auto r = std::from_chars(ptr.data(), ptr.data() + ptr.size(), block);
  const std::string where = "record " + std::to_string(record + 1) + ", field " +
                            Quoted(fields_[field].name);
  const std::string memoName = path_.stem().string() + ".DBT";
  if (r.ec != std::errc() || r.ptr != ptr.data() + ptr.size())
    Fail(ErrorKind::Damaged, "is damaged: " + where + " holds no memo block number");
  if (block == 0) return {};
  const uint64_t at = block * blockSize_;
  // The test of block alone comes first because the product could wrap around for a huge number
  // and land inside the file again.
  if (block > memoBytes_.size() || at >= memoBytes_.size())
    Fail(ErrorKind::Damaged, "is damaged: the memo of " + where + " points past the end of \"" +
                                 memoName + "\"");
  if (memoForm_ == MemoForm::DBase3) {
    // The text runs to the first 0x1A, or to the end of the file if there is none.
    const size_t stop = memoBytes_.find('\x1A', at);
    return memoBytes_.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
  }
  if (at + 8 > memoBytes_.size() || memoBytes_.compare(at, 4, "\xFF\xFF\x08\x00", 4) != 0)
    Fail(ErrorKind::Damaged, "is damaged: the memo of " + where + " has no memo block header in \"" +
                                 memoName + "\"");
  const uint64_t length = U32(memoBytes_, at + 4);
  // The stored length counts the 8 header bytes, so "hello" has 13. Below 8 the subtraction in the
  // return would wrap around.
  if (length < 8 || at + length > memoBytes_.size())
    Fail(ErrorKind::Damaged, "is damaged: the memo of " + where + " runs past the end of \"" +
                                 memoName + "\"");
  return memoBytes_.substr(at + 8, length - 8);
}

// The year is one byte counted from 1900, so it reaches from 1900 to 2155. Month and day are given
// as stored, without a check.
format::DateTime Table::LastUpdate() const {
  format::DateTime d;
  d.year = 1900 + static_cast<uint8_t>(header_[1]);
  d.month = static_cast<uint8_t>(header_[2]);
  d.day = static_cast<uint8_t>(header_[3]);
  return d;
}

// Ignores letter case, and the first match wins if two fields have the same name.
std::optional<size_t> Table::FieldIndex(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (SameName(fields_[i].name, name)) return i;
  return std::nullopt;
}

size_t Table::FieldIndexOrThrow(std::string_view name) const {
  const auto i = FieldIndex(name);
  if (!i) Fail(ErrorKind::Usage, "has no field " + Quoted(name));
  return *i;
}

// Does no range check, like RawField and Get: record must be below the number of records.
bool Table::IsDeleted(size_t record) const {
  return records_[record * recordLength_] == '*';
}

// The view points into records_, so it must not be kept over an Append, Set, Delete, Commit or
// reload.
std::string_view Table::RawField(size_t record, size_t field) const {
  const Field& f = fields_[field];
  return std::string_view(records_).substr(record * recordLength_ + f.offset,
                                           static_cast<size_t>(f.length));
}

Value Table::Get(size_t record, size_t field) const {
  const Field& f = fields_[field];
  if (f.type == FieldType::Memo) {
    const std::string& m = memos_[MemoSlot(record, field)];
    // An empty memo and a missing one both read as null.
    if (m.empty()) return std::monostate{};
    return m;
  }
  return Decode(field, RawField(record, field));
}

// Contents that do not fit the field's type give null instead of an error, so one bad field does
// not stop the reading of a record.
Value Table::Decode(size_t field, std::string_view raw) const {
  switch (fields_[field].type) {
    case FieldType::Character: {
      std::string_view s = raw;
      while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
      if (s.empty()) return std::monostate{};
      return std::string(s);
    }
    case FieldType::Numeric: {
      std::string_view s = TrimBlanks(raw);
      if (s.empty()) return std::monostate{};
      // from_chars takes a minus sign but no plus sign.
      if (s.front() == '+') s.remove_prefix(1);
      double v = 0;
      const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      // The number must use up the whole text, so "12abc" is null and not 12.
      if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::monostate{};
      return v;
    }
    case FieldType::Date: {
      int y = 0, m = 0, d = 0;
      for (int i = 0; i < 8; ++i)
        if (raw[i] < '0' || raw[i] > '9') return std::monostate{};
      std::from_chars(raw.data(), raw.data() + 4, y);
      std::from_chars(raw.data() + 4, raw.data() + 6, m);
      std::from_chars(raw.data() + 6, raw.data() + 8, d);
      const auto n = format::DayNumber(y, m, d);
      if (!n) return std::monostate{};
      return Day{*n};
    }
    case FieldType::Logical:
      switch (raw[0]) {
        case 'T': case 't': case 'Y': case 'y': return true;
        case 'F': case 'f': case 'N': case 'n': return false;
        // Blank and "?" end here, as does any other byte that is not a known yes or no.
        default: return std::monostate{};
      }
    case FieldType::Memo: break;
  }
  return std::monostate{};
}

// Gives the exact bytes for the field, padded to its width, or throws BadValue. Null becomes
// blanks for every type. For a memo this is just a check of the type, since StageValues takes the
// text from the value itself.
std::string Table::Encode(size_t field, const Value& v) const {
  const Field& f = fields_[field];
  const size_t width = static_cast<size_t>(f.length);
  // Leaves by the exception in Fail, so the code after each refusal can use the tested pointer.
  auto refuse = [&](const std::string& why) {
    Fail(ErrorKind::BadValue, "cannot hold " + Quoted(ShortText(v)) + " in field " + Quoted(f.name) +
                                  " (" + f.typeByte + ", width " + std::to_string(f.length) +
                                  (f.type == FieldType::Numeric
                                       ? ", " + std::to_string(f.decimals) + " decimals"
                                       : std::string()) +
                                  "): " + why);
  };
  if (IsNull(v)) return std::string(width, ' ');
  switch (f.type) {
    case FieldType::Character: {
      const auto* s = std::get_if<std::string>(&v);
      if (!s) refuse("it is not text");
      if (s->size() > width) refuse("the text is longer than the field");
      return *s + std::string(width - s->size(), ' ');
    }
    case FieldType::Numeric: {
      const auto* d = std::get_if<double>(&v);
      if (!d) refuse("it is not a number");
      if (!std::isfinite(*d)) refuse("the number is not finite");
      char buf[400];
      // Rounds to the field's decimals, so 3.14159 with 2 decimals becomes "3.14". A result too
      // long for buf comes back as an error and is refused as well.
      const auto r = std::to_chars(buf, buf + sizeof buf, *d, std::chars_format::fixed, f.decimals);
      if (r.ec != std::errc()) refuse("the number is too wide for the field");
      std::string s(buf, r.ptr);
      if (s == "-0" || (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos))
        s.erase(0, 1);  // no "-0.00"
      // Tested after rounding, which can add a digit: 99.999 with 2 decimals becomes "100.00" and
      // no longer fits a width of 5.
      if (s.size() > width) refuse("the number is wider than the field");
      return std::string(width - s.size(), ' ') + s;
    }
    case FieldType::Date: {
      const auto* d = std::get_if<Day>(&v);
      if (!d) refuse("it is not a date");
      if (!format::DateOfDayNumber(d->number)) refuse("the date lies outside the years 1 to 9999");
      return DateBytes(d->number);
    }
    case FieldType::Logical: {
      const auto* b = std::get_if<bool>(&v);
      if (!b) refuse("it is not True or False");
      return *b ? "T" : "F";
    }
    case FieldType::Memo:
      if (!std::holds_alternative<std::string>(v)) refuse("it is not text");
      return {};  // the block number is written at Commit
  }
  return {};
}

// Encodes all values before it stores the first, so a refused value leaves the records as they
// were. The record must exist already. If a field is given twice, the last value wins.
void Table::StageValues(size_t record, const FieldValues& values) {
  merged_ = false;  // CommittedRecord speaks of the last Commit only
  std::vector<std::string> encoded;
  encoded.reserve(values.size());
  for (const auto& [field, value] : values) {
    if (field >= fields_.size()) Fail(ErrorKind::Usage, "has no field number " + std::to_string(field));
    encoded.push_back(Encode(field, value));
  }
  for (size_t i = 0; i < values.size(); ++i) {
    const size_t field = values[i].first;
    if (fields_[field].type == FieldType::Memo) {
      const size_t slot = MemoSlot(record, field);
      // A null value gives no text and so empties the memo.
      const std::string* text = std::get_if<std::string>(&values[i].second);
      memos_[slot] = text ? *text : std::string();
      memoDirty_[slot] = true;
    } else {
      records_.replace(record * recordLength_ + fields_[field].offset, encoded[i].size(), encoded[i]);
    }
  }
  pending_ = true;
}

size_t Table::Append(const FieldValues& values) {
  for (const auto& [field, value] : values) {
    if (field >= fields_.size()) Fail(ErrorKind::Usage, "has no field number " + std::to_string(field));
    Encode(field, value);  // refuse before anything is staged
  }
  const size_t record = count_;
  // The first blank marks the record as not deleted, and the others make every field null until it
  // is set.
  records_.append(recordLength_, ' ');
  // Slots are ordered by record, so those of the new record belong at the end and no other slot
  // moves.
  memos_.resize(memos_.size() + memoFields_.size());
  memoDirty_.resize(memos_.size(), false);
  ++count_;
  StageValues(record, values);
  pending_ = true;
  return record;
}

void Table::Set(size_t record, const FieldValues& values) {
  if (record >= count_) Fail(ErrorKind::NoRecord, "has no record " + std::to_string(record + 1));
  StageValues(record, values);
}

void Table::Delete(size_t record) {
  if (record >= count_) Fail(ErrorKind::NoRecord, "has no record " + std::to_string(record + 1));
  // Sets the mark only: the record keeps its fields and its number, and the count stays the same.
  records_[record * recordLength_] = '*';
  pending_ = true;
  merged_ = false;
}

std::string Table::EncodeTable() const {
  std::string out = header_;
  const format::DateTime today = format::Today();
  // Keeps the year within the one byte it has, so a year after 2155 is written as 2155.
  out[1] = static_cast<char>(std::clamp(today.year - 1900, 0, 255));
  out[2] = static_cast<char>(today.month);
  out[3] = static_cast<char>(today.day);
  PutU32(out, 4, static_cast<uint32_t>(count_));
  out += records_;
  out += '\x1A';
  return out;
}

// An entry in followed_ decides first. Without one the number stays valid unless the records were
// renumbered or it lies past the end. Commit clears this state at its start, so the answer holds
// for the latest Commit.
std::optional<size_t> Table::FollowedRecord(size_t asRead) const {
  if (const auto it = followed_.find(asRead); it != followed_.end()) return it->second;
  if (renumbered_ || asRead >= count_) return std::nullopt;
  return asRead;
}

void Table::Commit() {
  merged_ = false;
  // Cleared before the test for pending changes, so a Commit with nothing to do also forgets the
  // previous one's numbering.
  renumbered_ = false;
  followed_.clear();
  if (!pending_) return;
  if (!backedByFile_) Fail(ErrorKind::Usage, "is not a file and cannot be written");
  try {
    // Files changed since they were read: the changes go over the fresh ones.
    const fs::path current = paths::FindNoCase(path_.parent_path(), path_.filename().string());
    if (current != path_ || !(Identify(path_) == tableId_) ||
        (memoForm_ != MemoForm::None && !(Identify(MemoPath()) == memoId_)))
      LayOverFreshFiles();
    // Memos first: appended after every block in use, never over one.
    std::string memo = memoBytes_;
    bool memoChanged = false;
    if (memoForm_ != MemoForm::None) {
      uint64_t next = (memo.size() + blockSize_ - 1) / blockSize_;
      // Takes the larger of the file's end and the free block named in its header, and at least 1,
      // as block 0 is the header. With 1300 bytes, blocks of 512 and a header saying 5, the end
      // gives 3 and next becomes 5.
      next = std::max<uint64_t>({next, 1, U32(memo, 0)});
      memo.resize(next * blockSize_, '\0');
      for (size_t r = 0; r < count_; ++r)
        for (size_t f : memoFields_) {
          const size_t slot = MemoSlot(r, f);
          if (!memoDirty_[slot]) continue;
          const std::string& text = memos_[slot];
          // Stays blank for an emptied memo, which ReadMemo takes as no memo.
          std::string pointer(10, ' ');
          if (!text.empty()) {
            std::string block;
            if (memoForm_ == MemoForm::DBase4) {
              if (text.size() > 0xFFFFFFF0u) Fail(ErrorKind::BadValue, "cannot hold a memo this long");
              // The length 4 is given because the mark contains a zero byte, where a plain C
              // string would end.
              block = std::string("\xFF\xFF\x08\x00", 4) + std::string(4, '\0') + text;
              PutU32(block, 4, static_cast<uint32_t>(text.size() + 8));
            } else {
              // This byte ends a dBASE III memo, so text after it would be lost on the next read.
              if (text.find('\x1A') != std::string::npos)
                Fail(ErrorKind::BadValue, "cannot hold the character 0x1A in the memo of field " +
                                              Quoted(fields_[f].name));
              block = text + "\x1A\x1A";
            }
            // Fills up to whole blocks: a 600-byte dBASE IV text has 608 bytes with its header and
            // takes two blocks of 512.
            block.resize((block.size() + blockSize_ - 1) / blockSize_ * blockSize_, '\0');
            const std::string number = std::to_string(next);
            pointer.replace(10 - number.size(), number.size(), number);
            next += block.size() / blockSize_;
            memo += block;
            // Keeps next within the 32-bit header field, and the block numbers within the 10
            // digits of the pointer.
            if (next > 0xFFFFFFFFu) Fail(ErrorKind::BadValue, "has a memo file that is full");
          }
          records_.replace(r * recordLength_ + fields_[f].offset, 10, pointer);
          memoChanged = true;
        }
      if (memoChanged) PutU32(memo, 0, static_cast<uint32_t>(next));
    }
    // Both files are written in full before either replaces its old one, so
    // a full disk leaves both as they were. The memo file goes in first: its
    // old blocks are all still there, so a crash between the two renames
    // leaves the old table reading its old notes.
    const std::string table = EncodeTable();
    files::AtomicFile memoFile, tableFile;
    if (memoChanged && !(memoFile.Open(MemoPath()) && memoFile.Write(memo)))
      Fail(ErrorKind::Io, "could not write its memo file: " + memoFile.Error());
    if (!(tableFile.Open(path_) && tableFile.Write(table)))
      Fail(ErrorKind::Io, "could not be written: " + tableFile.Error());
    if (memoChanged && !memoFile.Commit())
      Fail(ErrorKind::Io, "could not write its memo file: " + memoFile.Error());
    if (!tableFile.Commit()) Fail(ErrorKind::Io, "could not be written: " + tableFile.Error());
    // Takes over the date and record count just written, so LastUpdate agrees with the file.
    header_ = table.substr(0, header_.size());
    // The files as written are now the ones read.
    memoBytes_ = std::move(memo);
    std::fill(memoDirty_.begin(), memoDirty_.end(), false);
    pending_ = false;
    countAsRead_ = count_;
    recordsAsRead_ = records_;
    memosAsRead_ = memos_;
    // Identified again after the write, or the next check would take our own write for a change by
    // someone else.
    tableId_ = Identify(path_);
    if (memoForm_ != MemoForm::None) memoId_ = Identify(MemoPath());
  } catch (const DbfError& e) {
    merged_ = false;
    // The records may already hold new block numbers, so the table is read afresh and the staged
    // changes are dropped. For ChangedOnDisk this reload is left out.
    if (e.Kind() != ErrorKind::ChangedOnDisk) {
      // A failure of this reload is swallowed, so the caller gets the error that stopped the
      // Commit.
      try { Reload(); } catch (const DbfError&) {}
    }
    throw;
  }
}

}  // namespace qbx::dbf
