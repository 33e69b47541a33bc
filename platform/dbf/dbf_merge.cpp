// Laying staged changes over a table that another program changed on disk.
// A record is found again by what it held when read, never by its number
// alone: another program's pack drops deleted records and renumbers the
// rest, a sort or a restore puts other records under the old numbers.
#include <algorithm>
#include <unordered_map>

#include "platform/dbf/dbf_table.h"
#include "platform/dbf/dbf_text.h"

namespace qbx::dbf {

std::string Table::FieldKey(size_t record, size_t field, bool asRead) const {
  const Field& f = fields_[field];
  if (f.type == FieldType::Memo)
    return (asRead ? memosAsRead_ : memos_)[MemoSlot(record, field)];
  std::string_view raw = std::string_view(asRead ? recordsAsRead_ : records_)
                             .substr(record * recordLength_ + f.offset, static_cast<size_t>(f.length));
  if (f.type == FieldType::Numeric) return std::string(TrimBlanks(raw));
  while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\0')) raw.remove_suffix(1);
  return std::string(raw);
}

std::string Table::ContentKey(size_t record, bool asRead) const {
  std::string key;
  for (size_t f = 0; f < fields_.size(); ++f) {
    const std::string value = FieldKey(record, f, asRead);
    key += std::to_string(value.size());
    key += ':';
    key += value;
  }
  return key;
}

void Table::LayOverFreshFiles() {
  const Table mine = *this;  // the staged changes and the records as read
  Reload();
  const std::string fresh = "was changed on disk by another program and has been read again";
  const std::string keep = "Nothing was saved. Your changes are still shown: ";
  bool sameFields = fields_.size() == mine.fields_.size() && recordLength_ == mine.recordLength_;
  for (size_t f = 0; sameFields && f < fields_.size(); ++f)
    sameFields = SameName(fields_[f].name, mine.fields_[f].name) &&
                 fields_[f].typeByte == mine.fields_[f].typeByte &&
                 fields_[f].length == mine.fields_[f].length;
  if (!sameFields) {
    renumbered_ = true;
    throw WriteConflict("The table \"" + FileName() + "\" " + fresh + ", rewritten as a whole. " +
                            keep + "saving again stores them as new records.",
                        {}, {}, true);
  }

  const size_t length = recordLength_;
  const size_t readCount = mine.countAsRead_;
  const auto deletedAsRead = [&](size_t r) { return mine.recordsAsRead_[r * length] == '*'; };
  const auto isMemo = [&](size_t f) { return fields_[f].type == FieldType::Memo; };
  const auto stagedHere = [&](size_t r, size_t f) {
    if (isMemo(f)) {
      const size_t slot = mine.MemoSlot(r, f);
      return mine.memoDirty_[slot] && mine.memos_[slot] != mine.memosAsRead_[slot];
    }
    return mine.records_.compare(r * length + fields_[f].offset, fields_[f].length,
                                 mine.recordsAsRead_, r * length + fields_[f].offset,
                                 fields_[f].length) != 0;
  };
  const auto shown = [&](const Table& t, size_t r, size_t f) {
    return ShortText(isMemo(f) ? Value(t.memos_[t.MemoSlot(r, f)]) : t.Decode(f, t.RawField(r, f)));
  };

  // Every record as read and as found now, by its values.
  std::vector<std::string> readKey(readCount), freshKey(count_);
  for (size_t r = 0; r < readCount; ++r) readKey[r] = mine.ContentKey(r, true);
  for (size_t j = 0; j < count_; ++j) freshKey[j] = ContentKey(j, false);
  const auto standsAsRead = [&](size_t r) {
    return r < count_ && !IsDeleted(r) && freshKey[r] == readKey[r];
  };
  // Live records that do not stand where they were read as they were read:
  // where a record read may have gone.
  std::unordered_multimap<std::string_view, size_t> elsewhere;
  for (size_t j = 0; j < count_; ++j)
    if (!IsDeleted(j) && !(j < readCount && freshKey[j] == readKey[j]))
      elsewhere.emplace(freshKey[j], j);
  // Renumbered: fewer records than read, or a record read found unchanged
  // under another number.
  bool renumbered = count_ < readCount;
  for (size_t r = 0; r < readCount && !renumbered; ++r)
    renumbered = !deletedAsRead(r) && !standsAsRead(r) && elsewhere.count(readKey[r]) > 0;

  std::vector<bool> claimed(count_, false);
  // Where the record read as r is now, for a change of the fields changed.
  const auto locate = [&](size_t r, const std::vector<size_t>& changed) -> std::optional<size_t> {
    if (standsAsRead(r)) return r;
    const auto [first, last] = elsewhere.equal_range(readKey[r]);
    for (auto it = first; it != last; ++it)
      if (!claimed[it->second]) return it->second;
    // Changed where it stands, in a file whose records kept their numbers:
    // most of the values read and not changed here must still be there.
    if (renumbered || r >= count_ || IsDeleted(r) || claimed[r]) return std::nullopt;
    int values = 0, kept = 0;
    for (size_t f = 0; f < fields_.size(); ++f) {
      if (std::find(changed.begin(), changed.end(), f) != changed.end()) continue;
      const std::string read = mine.FieldKey(r, f, true);
      if (read.empty()) continue;
      ++values;
      kept += FieldKey(r, f, false) == read ? 1 : 0;
    }
    if (2 * kept < values) return std::nullopt;
    return r;
  };

  struct Write {
    size_t mine, there, field;
  };
  std::vector<Write> writes;
  std::vector<size_t> deletes, gone;
  std::vector<WriteConflict::Field> clashes;
  size_t goneChanged = 0, goneDeleted = 0;
  for (size_t r = 0; r < readCount; ++r) {
    if (deletedAsRead(r)) continue;
    const bool deletedHere = mine.records_[r * length] == '*';
    std::vector<size_t> changed;
    if (!deletedHere)
      for (size_t f = 0; f < fields_.size(); ++f)
        if (stagedHere(r, f)) changed.push_back(f);
    if (!deletedHere && changed.empty()) continue;
    // Deleted there too, under its own number.
    if (!renumbered && r < count_ && IsDeleted(r)) {
      followed_[r] = std::nullopt;
      if (!deletedHere) {
        gone.push_back(r);
        ++goneChanged;
      }
      continue;
    }
    const std::optional<size_t> there = locate(r, changed);
    followed_[r] = there;
    if (!there) {
      gone.push_back(r);
      ++(deletedHere ? goneDeleted : goneChanged);
      continue;
    }
    claimed[*there] = true;
    if (deletedHere) {
      deletes.push_back(*there);
      continue;
    }
    for (size_t f : changed) {
      const std::string theirs = FieldKey(*there, f, false);
      if (theirs == mine.FieldKey(r, f, true))
        writes.push_back({r, *there, f});
      else if (theirs != mine.FieldKey(r, f, false))
        clashes.push_back({*there, fields_[f].name, shown(mine, r, f), shown(*this, *there, f)});
    }
  }
  renumbered_ = renumbered;
  if (!clashes.empty() || !gone.empty()) {
    std::string message = "The table \"" + FileName() + "\" " + fresh + ".";
    for (const auto& c : clashes)
      message += "\nThe field \"" + c.field + "\" holds \"" + c.theirs + "\" there; yours is \"" +
                 c.mine + "\".";
    if (goneChanged > 0)
      message += "\nThe other program deleted the record you changed or rewrote it.";
    if (goneDeleted > 0)
      message += "\nThe record you deleted was deleted or rewritten by the other program; "
                 "nothing else was deleted in its place.";
    message += "\n" + keep +
               (goneChanged > 0
                    ? "saving again stores them as a new record."
                    : "saving again stores them over the other program's.");
    throw WriteConflict(message, std::move(clashes), std::move(gone), renumbered);
  }

  for (const Write& w : writes) {
    if (isMemo(w.field)) {
      memos_[MemoSlot(w.there, w.field)] = mine.memos_[mine.MemoSlot(w.mine, w.field)];
      memoDirty_[MemoSlot(w.there, w.field)] = true;
    } else {
      const size_t offset = fields_[w.field].offset, width = fields_[w.field].length;
      records_.replace(w.there * length + offset, width, mine.records_, w.mine * length + offset,
                       width);
    }
  }
  for (size_t r : deletes) records_[r * length] = '*';
  firstAppended_ = readCount;
  appendedAt_ = count_;
  for (size_t r = readCount; r < mine.count_; ++r) {
    records_.append(mine.records_, r * length, length);
    for (size_t f : memoFields_) {
      memos_.push_back(mine.memos_[mine.MemoSlot(r, f)]);
      memoDirty_.push_back(mine.memoDirty_[mine.MemoSlot(r, f)]);
    }
    ++count_;
  }
  pending_ = true;
  merged_ = true;
}

}  // namespace qbx::dbf
