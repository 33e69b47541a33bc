#pragma once
// INI files read and written key by key, with the behaviour programs expect of
// the classic profile functions:
// - section and key names compare without regard to case, blanks around names
//   and values are trimmed, a value in double quotes has them stripped;
// - a missing file, section or key reads as the caller's default;
// - writing creates the file and the section as needed, replaces a value in
//   place and leaves every other line byte for byte as it was;
// - writing a null value deletes that key only;
// - lines end in CR LF on write; CR LF, LF and a lone CR read alike.
// A bare file name (no folder part) lives in the Windows folder; a name with a
// folder part is used as it is. Every write goes to a temporary file that is
// renamed into place.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::profile {

// Where fileName is kept: the Windows folder for a bare name, else the name
// itself. An existing file whose name differs only in case is found.
std::filesystem::path ProfilePath(std::string_view fileName);

// The value of key in section, or defaultValue when there is none. At most
// maxLength characters come back (as when reading into a buffer of
// maxLength + 1 characters).
std::string GetString(std::string_view section, std::string_view key,
                      std::string_view defaultValue, std::string_view fileName,
                      std::size_t maxLength = std::string::npos);

// The leading decimal integer of the value ("42abc" 42, "-1" -1, "abc" 0);
// defaultValue when the key or file is missing. A number too large for 32 bits
// wraps modulo 2^32 into the signed 32-bit range, so its low 16 bits are
// always those of the number in the file (what a caller that keeps a 16-bit
// value stores).
long GetInt(std::string_view section, std::string_view key, long defaultValue,
            std::string_view fileName);

// The key names of section in file order (empty when there is none).
std::vector<std::string> GetKeys(std::string_view section, std::string_view fileName);

// Writes key=value into section; a null value deletes the key. Returns false
// when the file could not be written (the old file is then left as it was).
bool WriteString(std::string_view section, std::string_view key,
                 std::optional<std::string_view> value, std::string_view fileName);

// Deletes key from section (the same as writing a null value).
bool DeleteKey(std::string_view section, std::string_view key, std::string_view fileName);

// Deletes every key of section whose name (as spelled in the file) satisfies
// predicate, with one rewrite of the file at most. Returns false when the file
// could not be written.
bool RemoveKeys(std::string_view section,
                const std::function<bool(std::string_view key)>& predicate,
                std::string_view fileName);

// The system's text of why the last write of this process failed ("No space
// left on device"); empty after a write that worked.
std::string LastWriteError();

// Makes the writes to one file that belong together one save: while the batch
// is open, writes to fileName change the file only in memory (reads see them),
// and Commit writes the file once, so a crash or a full disk leaves either all
// of them or none. A batch that is not committed commits when it ends. Batches
// do not nest: a batch opened while another is open writes through that one.
class WriteBatch {
 public:
  explicit WriteBatch(std::string_view fileName);
  ~WriteBatch();
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;

  // Writes the file if the writes changed it. False when it could not be
  // written (the old file is left as it was; LastWriteError says why) or
  // could not be read at the start.
  bool Commit();

 private:
  bool owner_ = false;
  bool committed_ = false;
};

}  // namespace qbx::profile
