/*
 * Finds and removes files by name without regard to letter case, also where the file system tells
 * cases apart. RemoveWorkFile asks WorkFilePath again after each removal, so further spellings
 * turn up one by one.
 */
#include "geometry/core/work_files.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace qbx::geometry {

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}
}  // namespace

std::filesystem::path WorkFilePath(const std::filesystem::path& folder, std::string_view name) {
  const std::filesystem::path exact = folder / std::string(name);
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  // An empty folder means the current one; a listing error ends the search and gives the exact
  // spelling.
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (SameIgnoringCase(it->path().filename().string(), name)) return folder / it->path().filename();
  }
  return exact;
}

bool RemoveWorkFile(const std::filesystem::path& folder, std::string_view name) {
  std::error_code ec;
  for (int i = 0; i < 8; ++i) {  // every spelling, a few at most
    const std::filesystem::path p = WorkFilePath(folder, name);
    if (!std::filesystem::exists(p, ec)) return true;
    if (!std::filesystem::remove(p, ec)) return false;
  }
  return !std::filesystem::exists(WorkFilePath(folder, name), ec);
}

}  // namespace qbx::geometry
