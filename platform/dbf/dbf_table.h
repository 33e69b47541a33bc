#pragma once
// A dBASE table (.DBF) with its memo file (.DBT), read whole into memory.
//
// Read: dBASE III (version 0x03; 0x83 with a memo file whose memos end with
// 0x1A) and dBASE IV (0x03; 0x8B with a dBASE IV memo file). Field types C,
// N (F read as N), D, L and M. A file that contradicts itself is refused with
// ErrorKind::Damaged and a message naming the file and the fault.
//
// Changes are staged in memory (Append, Set, Delete) and written by Commit
// as one change set: new and changed memos are appended to the memo file,
// the table file is rewritten whole, both into temporary files; only when
// both are complete is the memo file renamed into place, then the table.
// Old memo blocks are never overwritten, so a crash between the two renames
// leaves the old table over a memo file that still holds all its memos, and
// a full disk leaves both files as they were. Deleted records are marked "*" and kept, so record
// numbers stay stable. The version byte, the memo form and every header byte
// this layer does not own stay as read; a record never changed keeps its
// bytes.
//
// The table remembers the identity of its files as read (device, inode,
// size, modification time) and every record as read. When Commit finds the
// files changed since, it reads them again and lays the staged changes over
// them record by record (dbf_merge.cpp). A record changed or deleted here is
// the one read only if it still is: where it stood, every value read is
// still there (the fields changed here aside when no record of the file
// moved); else the record that holds every value read, wherever another
// program's pack or sort put it; else it is taken as deleted or rewritten
// and nothing is written. The fields this table changed are written where
// the other program left them as read (or made them the same); added
// records go after the other program's; everything else is taken as the
// other program wrote it. When both changed one field to different values,
// or the record changed or deleted here is gone, or the file was rewritten
// with other fields, Commit refuses with a WriteConflict (ChangedOnDisk)
// that names them, after reading the fresh files, so a retry writes over
// them; FollowedRecord tells where each record changed here stands now.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/dbf/dbf_error.h"
#include "platform/dbf/dbf_value.h"
#include "platform/format/picture_format.h"

namespace qbx::dbf {

using FieldValues = std::vector<std::pair<size_t, Value>>;  // field index, value

class Table {
 public:
  // Opens fileName (found without regard to letter case) in folder; the
  // memo file is the table's name with ".DBT". Throws DbfError.
  static std::shared_ptr<Table> Open(const std::filesystem::path& folder,
                                     std::string_view fileName);
  // Reads a table from bytes (no files; Commit is refused). For the fuzzer
  // and tests of the reader.
  static std::shared_ptr<Table> FromBytes(std::string dbf, std::string dbt,
                                          std::string_view name = "TABLE.DBF");

  const std::filesystem::path& Path() const { return path_; }
  std::string FileName() const { return path_.filename().string(); }
  uint8_t Version() const { return static_cast<uint8_t>(header_[0]); }
  uint8_t LanguageByte() const { return static_cast<uint8_t>(header_[29]); }
  format::DateTime LastUpdate() const;
  bool HasMemoFile() const { return memoForm_ != MemoForm::None; }

  const std::vector<Field>& Fields() const { return fields_; }
  // The index of the field named name (letter case not significant).
  std::optional<size_t> FieldIndex(std::string_view name) const;
  // Like FieldIndex, but throws DbfError Usage naming the table.
  size_t FieldIndexOrThrow(std::string_view name) const;

  // Records, deleted ones included, numbered from 0.
  size_t RecordCount() const { return count_; }
  bool IsDeleted(size_t record) const;
  Value Get(size_t record, size_t field) const;
  // The field's bytes as stored (for memos: the block number).
  std::string_view RawField(size_t record, size_t field) const;

  // Staged changes. Each call checks every value first (a C value longer
  // than its field, an N value wider than its field or not finite, a date
  // outside 1..9999, a value of the wrong kind: DbfError BadValue naming the
  // field, its width and the value) and stages nothing when one fails.
  size_t Append(const FieldValues& values);  // returns the new record's number
  void Set(size_t record, const FieldValues& values);
  void Delete(size_t record);
  bool HasPendingChanges() const { return pending_; }

  // Writes the staged changes as one change set (nothing to do: no write).
  // On any failure the staged changes are dropped and the table is read
  // again from disk before the error is thrown.
  void Commit();
  // Whether the last Commit laid its changes over files another program
  // had changed (the table now holds that program's records too).
  bool LastCommitMerged() const { return merged_; }
  // The number that a record Append returned before the last Commit has
  // in the table as written (added records follow the other program's).
  size_t CommittedRecord(size_t staged) const {
    return merged_ && staged >= firstAppended_ ? staged - firstAppended_ + appendedAt_ : staged;
  }
  // Where a record this table had read stands after the last Commit that
  // met another program's changes (laid over them or refused for them): its
  // number in the table now, or nullopt when it is gone (deleted, or no
  // record holds what was read). Without such a Commit: the same number.
  std::optional<size_t> FollowedRecord(size_t asRead) const;
  // Whether that Commit found the records under other numbers than read
  // (another program packed, sorted or replaced the file).
  bool LastCommitRenumbered() const { return renumbered_; }
  // Drops the staged changes (reads the files again).
  void Discard();
  // Reads the files again when they changed on disk (staged changes are
  // dropped then); true when it did.
  bool ReloadIfChanged();
  void Reload();

  // The whole table file as Commit would write it (tests, fuzzing).
  std::string EncodeTable() const;

 private:
  enum class MemoForm { None, DBase3, DBase4 };
  struct FileId {
    bool exists = false;
    uint64_t device = 0, inode = 0, size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileId&) const = default;
  };

  Table() = default;
  void Parse(std::string dbf, std::string dbt);
  [[noreturn]] void Fail(ErrorKind kind, const std::string& what) const;
  std::string Encode(size_t field, const Value& v) const;
  Value Decode(size_t field, std::string_view raw) const;
  void LayOverFreshFiles();
  // One field of a record, as records are told apart by their values: C
  // without trailing blanks, N without blanks, a memo by its text.
  std::string FieldKey(size_t record, size_t field, bool asRead) const;
  // All fields of a record so, the deletion mark left out.
  std::string ContentKey(size_t record, bool asRead) const;
  std::string ReadMemo(size_t record, size_t field) const;
  size_t MemoSlot(size_t record, size_t field) const;
  void StageValues(size_t record, const FieldValues& values);
  FileId Identify(const std::filesystem::path& p) const;
  std::filesystem::path MemoPath() const;

  std::filesystem::path path_;
  bool backedByFile_ = false;
  std::string header_;  // all header bytes as read (descriptors included)
  std::vector<Field> fields_;
  size_t recordLength_ = 0;
  size_t count_ = 0;
  std::string records_;  // count_ * recordLength_ bytes
  std::string recordsAsRead_;  // countAsRead_ records as read or last written
  MemoForm memoForm_ = MemoForm::None;
  std::string memoBytes_;  // the memo file as read
  size_t blockSize_ = 512;
  std::vector<size_t> memoFields_;         // field indexes of M fields
  std::vector<int> memoOrdinal_;           // per field: index into memoFields_, or -1
  std::vector<std::string> memos_;         // count_ * memoFields_.size() texts
  std::vector<bool> memoDirty_;
  std::vector<std::string> memosAsRead_;   // the memos of recordsAsRead_
  bool pending_ = false;
  FileId tableId_, memoId_;
  size_t countAsRead_ = 0;
  bool merged_ = false;
  size_t firstAppended_ = 0, appendedAt_ = 0;
  bool renumbered_ = false;
  std::unordered_map<size_t, std::optional<size_t>> followed_;  // record read: number now
};

}  // namespace qbx::dbf
