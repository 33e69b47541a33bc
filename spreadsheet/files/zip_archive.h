#pragma once
// A zip archive held in memory: reading the entries of a workbook and making
// a new one. Errors throw FileError.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::spreadsheet::files {

// Largest uncompressed size of one entry that is read.
constexpr uint64_t kMaxEntrySize = 256ull * 1024 * 1024;

bool LooksLikeZip(std::string_view bytes);

// Reads every entry of a zip (names in the archive's own order are not kept).
// Throws on a corrupt or truncated archive or an entry over kMaxEntrySize.
std::map<std::string, std::string> ReadZip(std::string_view bytes);

// Makes a zip of the entries, in the given order, deflated.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace qbx::spreadsheet::files
