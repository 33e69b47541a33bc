/*
 * Loads and saves the machine list, the settings of each machine and its macros as keys of a
 * profile file, keeping nothing in memory between calls. Settings and macro operations first pass
 * the machine name through MachineSection, so reads and writes reach the same section whether or
 * not its name is quoted. The editor's values are built on LoadMachineSettings and go back through
 * SaveMachineSection. Macros and their lines have no stored count: they are numbered from 1 and
 * end at the first missing key, which is why saving clears old lines and deleting renumbers.
 */
#include "ncpost/core/machine_library.h"

#include <charconv>
#include <string>

#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "platform/profile/profile.h"

namespace qbx::ncpost {

namespace {

// Values are read as into a buffer of 255 characters.
constexpr std::size_t kValueLength = 254;
// Also passed as the default when a slot is read, so a missing Machine<i> key and one marked
// unused are skipped by the same test.
constexpr std::string_view kNotUsed = "Not Used";
constexpr std::string_view kNoMore = "NOMORE";

// Gives plain digits for key names, without the leading blank that SignedNumberText puts before
// values. The buffer holds any 64-bit long, so the error code needs no test.
std::string Decimal(long n) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  (void)ec;
  return std::string(buffer, end);
}

std::string SlotKey(int i) { return "Machine" + Decimal(i); }

int16_t ReadInt16(std::string_view section, std::string_view key, long defaultValue,
                  std::string_view file) {
  const long value = profile::GetInt(section, key, defaultValue, file);
  // Keeps the low 16 bits and reads them as signed: 65537 becomes 1 and 40000 becomes -25536.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu));
}

std::string ReadText(std::string_view section, std::string_view key, std::string_view defaultValue,
                     std::string_view file) {
  return shell::TextToNul(profile::GetString(section, key, defaultValue, file, kValueLength));
}

void WriteNumber(std::string_view section, std::string_view key, long value, std::string_view file) {
  const std::string text = shell::SignedNumberText(value);
  profile::WriteString(section, key, text, file);
}

// The key of a machine slot: "Machine" (any case) and decimal digits.
bool IsSlotKey(std::string_view key, std::string_view& digits) {
  constexpr std::string_view kPrefix = "machine";
  // A bare "Machine" is no slot key. This also guarantees at least one digit, which
  // SaveMachineList relies on when it looks at digits.front().
  if (key.size() <= kPrefix.size()) return false;
  for (std::size_t i = 0; i < kPrefix.size(); ++i) {
    char c = key[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kPrefix[i]) return false;
  }
  digits = key.substr(kPrefix.size());
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string MacroNameKey(int k) { return "M" + Decimal(k) + "N"; }
std::string MacroLineKey(int k, int j) { return "M" + Decimal(k) + "L" + Decimal(j); }

// Only the start is compared, so "NOMORE2" counts as missing as well. An empty value does not,
// which lets a macro hold empty lines.
bool IsMissingMacroValue(const std::string& value) { return value.compare(0, kNoMore.size(), kNoMore) == 0; }

void WriteMacro(std::string_view machineName, int k, std::string_view name,
                const std::vector<std::string>& lines) {
  const std::string machine = MachineSection(machineName, kMachineLibraryFile);
  profile::WriteBatch batch(kMachineLibraryFile);  // the name and its lines as one
  profile::WriteString(machine, MacroNameKey(k), name, kMachineLibraryFile);
  for (std::size_t j = 0; j < lines.size(); ++j) {
    profile::WriteString(machine, MacroLineKey(k, static_cast<int>(j + 1)), lines[j],
                         kMachineLibraryFile);
  }
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Only blanks and tabs at the ends are ignored; those inside the name must match. Bytes outside a
// to z are compared as they are.
bool SameName(std::string_view a, std::string_view b) {
  a = TrimBlanks(a);
  b = TrimBlanks(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// A section without keys counts as absent.
bool HasSection(std::string_view section, std::string_view file) {
  return !profile::GetKeys(section, file).empty();
}

}  // namespace

std::string MachineSection(std::string_view name, std::string_view file) {
  // The unquoted section wins when both exist. An empty name is returned without a lookup.
  if (name.empty() || HasSection(name, file)) return std::string(name);
  std::string quoted = "\"" + std::string(name) + "\"";
  if (HasSection(quoted, file)) return quoted;
  return std::string(name);
}

std::optional<std::size_t> FindListedMachine(const std::vector<std::string>& names,
                                             std::string_view typed) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (SameName(names[i], typed)) return i;
  }
  return std::nullopt;
}

MachineSettings LoadMachineSettings(std::string_view machine, std::string_view file) {
  const std::string name = MachineSection(machine, file);
  MachineSettings s;
  s.MTYPE = ReadInt16(name, "MTYPE", 1, file);
  // Anything but 1 turns the flag off, so a stored 2 and a stored 7 both give 0.
  s.Absolute = ReadInt16(name, "ABSINC", 1, file) == 1 ? -1 : 0;
  s.FORMAT = ReadInt16(name, "FORMAT", 1, file);
  s.DIGL = ReadInt16(name, "DIGL", 3, file);
  s.DIGR = ReadInt16(name, "DIGR", 4, file);
  s.LXFORMAT = ReadInt16(name, "LXFORMAT", 3, file);
  s.ARCTYPE = ReadInt16(name, "ARCTYPE", 5, file);
  s.RAPCODE = ReadText(name, "RAPCODE", "G00", file);
  s.LINCODE = ReadText(name, "LINCODE", "G01", file);
  s.CWCODE = ReadText(name, "CWCODE", "G02", file);
  s.CCWCODE = ReadText(name, "CCWCODE", "G03", file);
  s.SequenceOn = ReadInt16(name, "SEQOUT", 1, file) == 1 ? -1 : 0;
  s.STARTSEQ = ReadInt16(name, "STARTSEQ", 10, file);
  s.FDIGITS = ReadInt16(name, "FDIGITS", 2, file);
  s.REDUN = ReadInt16(name, "REDUN", 0, file);
  return s;
}

std::vector<std::string> ListMachines(int upperEnd, std::string_view file) {
  std::vector<std::string> names;
  for (int i = 1; i <= upperEnd; ++i) {
    std::string value =
        shell::TextToNul(profile::GetString(kMachineNamesSection, SlotKey(i), kNotUsed, file, kValueLength));
    // Skipped slots leave no gap in the result, so an index in names is not a slot number: with
    // only Machine1 and Machine3 in use, Machine3 is at index 1.
    if (value.empty() || value.compare(0, kNotUsed.size(), kNotUsed) == 0) continue;
    names.push_back(std::move(value));
  }
  return names;
}

int StoredMachineCount(std::string_view file) {
  return ReadInt16(kMachineNamesSection, "Number", 20, file);
}

std::vector<std::string> ListLibraryMachines(std::string_view file) {
  return ListMachines(StoredMachineCount(file), file);
}
std::vector<std::string> ListPostMachines(std::string_view file) { return ListMachines(50, file); }
std::vector<std::string> ListPickerMachines(std::string_view file) { return ListMachines(20, file); }

void SaveMachineList(const std::vector<std::string>& names, std::string_view file) {
  const long count = static_cast<long>(names.size());
  WriteNumber(kMachineNamesSection, "Number", count, file);
  for (long i = 1; i <= count; ++i) {
    profile::WriteString(kMachineNamesSection, SlotKey(static_cast<int>(i)), names[i - 1], file);
  }
  // Only the slots just written stay: an old entry beyond the new count would
  // be offered again by the post-processor's and the picker's lists.
  profile::RemoveKeys(
      kMachineNamesSection,
      [count](std::string_view key) {
        std::string_view digits;
        if (!IsSlotKey(key, digits)) return false;
        // SlotKey never writes a leading zero, so keys such as Machine0 or Machine007 are
        // leftovers and go. Ten digits or more could overflow a 32-bit long, and a failed
        // from_chars would leave n at 0 and keep the key, so these go without being parsed.
        if (digits.front() == '0' || digits.size() > 9) return true;
        long n = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // With three names saved, Machine3 stays and Machine4 is removed.
        return n > count;
      },
      file);
}

MachineFields LoadMachineFields(std::string_view name, std::string_view file) {
  const MachineSettings s = LoadMachineSettings(name, file);
  MachineFields f;
  f.MTYPE = s.MTYPE;
  // From here on, values outside the editor's choices are replaced, so loading and then saving a
  // section can change the file: ABSINC 7 comes back as 2, FORMAT 9 as 1.
  f.ABSINC = s.Absolute ? 1 : 2;
  f.FORMAT = (s.FORMAT >= 2 && s.FORMAT <= 4) ? s.FORMAT : 1;
  f.DIGL = shell::SignedNumberText(s.DIGL);
  f.DIGR = shell::SignedNumberText(s.DIGR);
  f.LXFORMAT = s.LXFORMAT;
  // The fallback for an odd value is 6, while a missing key gives 5, because LoadMachineSettings
  // has already put in its default.
  f.ARCTYPE = (s.ARCTYPE >= 1 && s.ARCTYPE <= 5) ? s.ARCTYPE : 6;
  f.RAPCODE = s.RAPCODE;
  f.LINCODE = s.LINCODE;
  f.CWCODE = s.CWCODE;
  f.CCWCODE = s.CCWCODE;
  f.SEQOUT = s.SequenceOn ? 1 : 0;
  f.STARTSEQ = shell::SignedNumberText(s.STARTSEQ);
  f.FDIGITS = shell::SignedNumberText(s.FDIGITS);
  f.REDUN = s.REDUN != 0 ? 1 : 0;
  return f;
}

void SaveMachineSection(std::string_view machine, const MachineFields& f, std::string_view file) {
  // Resolved once, so all the keys below land in one section. A machine without a section gets one
  // under its plain name.
  const std::string name = MachineSection(machine, file);
  WriteNumber(name, "MTYPE", f.MTYPE, file);
  WriteNumber(name, "FORMAT", f.FORMAT, file);
  WriteNumber(name, "ABSINC", f.ABSINC, file);
  profile::WriteString(name, "DIGL", f.DIGL, file);
  profile::WriteString(name, "DIGR", f.DIGR, file);
  WriteNumber(name, "LXFORMAT", f.LXFORMAT, file);
  WriteNumber(name, "ARCTYPE", f.ARCTYPE, file);
  profile::WriteString(name, "RAPCODE", f.RAPCODE, file);
  profile::WriteString(name, "LINCODE", f.LINCODE, file);
  profile::WriteString(name, "CWCODE", f.CWCODE, file);
  profile::WriteString(name, "CCWCODE", f.CCWCODE, file);
  WriteNumber(name, "SEQOUT", f.SEQOUT, file);
  profile::WriteString(name, "STARTSEQ", f.STARTSEQ, file);
  profile::WriteString(name, "FDIGITS", f.FDIGITS, file);
  WriteNumber(name, "REDUN", f.REDUN, file);
}

std::vector<std::string> ReadMacroNames(std::string_view machine) {
  std::vector<std::string> names;
  if (machine.empty()) return names;
  const std::string section = MachineSection(machine, kMachineLibraryFile);
  // A gap in the numbering hides what follows: with M1N and M3N stored but no M2N, only macro 1 is
  // listed.
  for (int k = 1;; ++k) {
    std::string value = ReadText(section, MacroNameKey(k), kNoMore, kMachineLibraryFile);
    if (IsMissingMacroValue(value)) break;
    names.push_back(std::move(value));
  }
  return names;
}

std::vector<std::string> ReadMacroLines(std::string_view machine, int k) {
  std::vector<std::string> lines;
  if (machine.empty()) return lines;
  const std::string section = MachineSection(machine, kMachineLibraryFile);
  for (int j = 1;; ++j) {
    std::string value = ReadText(section, MacroLineKey(k, j), kNoMore, kMachineLibraryFile);
    if (IsMissingMacroValue(value)) break;
    lines.push_back(std::move(value));
  }
  return lines;
}

std::string ReadMacroText(std::string_view machine, int k) {
  std::string text;
  for (const std::string& line : ReadMacroLines(machine, k)) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void RemoveMacro(std::string_view machine, int k) {
  if (machine.empty()) return;
  // The section is resolved here so that a machine stored under a quoted name has its macro
  // removed from that section.
  shell::lib::RemoveMacro(MachineSection(machine, kMachineLibraryFile), k);
}

void SaveMacro(std::string_view machine, int k, std::string_view name, std::string_view text) {
  if (machine.empty()) return;
  std::vector<std::string> lines;
  std::string piece;
  for (char c : text) {
    // CR alone ends a line, so "A", CR, LF, CR, LF gives two lines, "A" and an empty one.
    if (c == '\r') {
      lines.push_back(piece);
      piece.clear();
    } else if (c != '\n') {
      piece += c;
    }
  }
  if (!piece.empty()) lines.push_back(piece);
  // The old macro must go first. If three lines were replaced by two, the old third line key would
  // remain and be read back as part of the new macro.
  RemoveMacro(machine, k);
  WriteMacro(machine, k, name, lines);
}

void DeleteMacro(std::string_view machine, int k, int count) {
  if (machine.empty()) return;
  RemoveMacro(machine, k);
  // Goes upwards so that each macro moves into a number already freed. Deleting 2 of 4 moves 3 to
  // 2, then 4 to 3, and leaves 4 empty.
  for (int j = k + 1; j <= count; ++j) {
    const std::string name =
        ReadText(MachineSection(machine, kMachineLibraryFile), MacroNameKey(j), kNoMore, kMachineLibraryFile);
    // The move ends at the first gap, even below count; macros beyond it keep their numbers.
    if (IsMissingMacroValue(name)) break;
    const std::vector<std::string> lines = ReadMacroLines(machine, j);
    RemoveMacro(machine, j - 1);
    WriteMacro(machine, j - 1, name, lines);
    // Removed only after the copy is written, so a run that stops in between leaves the macro
    // stored twice and not lost. It also frees the number for the next round.
    RemoveMacro(machine, j);
  }
}

}  // namespace qbx::ncpost
