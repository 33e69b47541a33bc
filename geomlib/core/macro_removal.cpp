#include "geomlib/core/macro_removal.h"

#include <charconv>
#include <string>

#include "platform/profile/profile.h"

namespace qbx::geomlib {

namespace {

bool IsLetter(char c, char upper) { return c == upper || c == upper - 'A' + 'a'; }

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Whether key is one of macro number's keys: "M<number>N" or
// "M<number>L<digits>" (letters in any case, as key names compare).
bool IsMacroKey(std::string_view key, std::string_view number) {
  if (key.size() < 1 + number.size() + 1) return false;
  if (!IsLetter(key[0], 'M')) return false;
  if (key.substr(1, number.size()) != number) return false;
  std::string_view rest = key.substr(1 + number.size());
  if (rest.size() == 1 && IsLetter(rest[0], 'N')) return true;
  return IsLetter(rest[0], 'L') && AllDigits(rest.substr(1));
}

}  // namespace

// Deletes the macro's name and every one of its lines, not only lines 1 to 25:
// a line left behind would turn up as a line of the next macro saved under
// this number. All keys go in one rewrite of the file.
void RemoveMacro(std::string_view machine, int32_t macroNumber) {
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, macroNumber);
  if (ec != std::errc()) return;
  const std::string number(buffer, end);
  qbx::profile::RemoveKeys(
      machine, [&number](std::string_view key) { return IsMacroKey(key, number); },
      kMachineLibraryFile);
}

}  // namespace qbx::geomlib
