#pragma once
// An INI file held as its lines, so that an edit changes only the line it must
// and every other byte of the file survives a rewrite. Parsing never fails:
// any byte sequence is a document.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::profile {

class IniDocument {
 public:
  // Splits bytes into lines; CR LF, LF and a lone CR end a line.
  static IniDocument Parse(std::string_view bytes);

  // The value of key in section as stored (trimmed, quotes stripped), or none.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  std::vector<std::string> Keys(std::string_view section) const;

  // Replaces the value in place, or appends the key to its section, or
  // appends the section at the end.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's line; returns whether there was one.
  bool Remove(std::string_view section, std::string_view key);
  // Removes, in one pass, every key line of section whose key name (as spelled
  // in the file, trimmed) satisfies pred; returns how many lines went.
  std::size_t RemoveIf(std::string_view section,
                       const std::function<bool(std::string_view key)>& pred);

  // The file's bytes: the lines joined by CR LF, a CR LF after the last.
  std::string Serialize() const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace qbx::profile
