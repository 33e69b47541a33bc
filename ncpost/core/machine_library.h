#pragma once
// The machine library WPOSTS.INI: the list of machines in section
// "Machine Names", one section of post-processor settings per machine, and
// each machine's NC macros in the same section. Every operation goes key by
// key through the profile functions; a bare file name lives in the Windows
// folder. A missing file, section or key reads as its default.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::ncpost {

inline constexpr const char* kMachineLibraryFile = "WPOSTS.INI";
inline constexpr const char* kMachineNamesSection = "Machine Names";

// Machine types (MTYPE).
inline constexpr int16_t kMill = 1;
inline constexpr int16_t kLathe = 2;
inline constexpr int16_t kDxfFile = 3;
inline constexpr int16_t kPrintFile = 4;
inline constexpr int16_t kBendixMill = 5;

// The in-memory settings of one machine, as read for a post. Flags are
// 16-bit: -1 true, 0 false. Numbers are held as 16-bit integers (the low
// 16 bits of what the file holds).
struct MachineSettings {
  int16_t MTYPE = 1;
  int16_t Absolute = -1;  // ABSINC = 1 (for a DXF file: mill orientation)
  int16_t FORMAT = 1;
  int16_t DIGL = 3;
  int16_t DIGR = 4;
  int16_t LXFORMAT = 3;
  int16_t ARCTYPE = 5;
  std::string RAPCODE = "G00";
  std::string LINCODE = "G01";
  std::string CWCODE = "G02";
  std::string CCWCODE = "G03";
  int16_t SequenceOn = -1;  // SEQOUT = 1
  int16_t STARTSEQ = 10;
  int16_t FDIGITS = 2;
  int16_t REDUN = 0;        // any non-zero value outputs redundant positions
};

// The section that holds the settings of a listed machine, as spelled in the
// file: the section of that name, or else, for a name the file holds in
// double quotes (the profile reader strips them from the Machine<i> value),
// the section named with the quotes. A machine without either gets the
// section of its name.
std::string MachineSection(std::string_view name, std::string_view file = kMachineLibraryFile);

// Reads the 15 keys of the machine's section (MachineSection) (MTYPE, ABSINC, FORMAT, DIGL, DIGR,
// LXFORMAT, ARCTYPE, RAPCODE, LINCODE, CWCODE, CCWCODE, SEQOUT, STARTSEQ,
// FDIGITS, REDUN) with their defaults. Code words keep at most 254
// characters and end at a NUL. A name not in the library gives the defaults.
MachineSettings LoadMachineSettings(std::string_view name,
                                    std::string_view file = kMachineLibraryFile);

// The listed machines of Machine1 .. Machine<upperEnd>, in slot order: a slot
// is listed unless its value is empty or starts with "Not Used" (exact case).
std::vector<std::string> ListMachines(int upperEnd, std::string_view file = kMachineLibraryFile);
// The entry of names that a typed machine name picks: the first one equal to
// it without regard to blanks around it or the case of ASCII letters, as
// section names compare. Nothing when no entry matches.
std::optional<std::size_t> FindListedMachine(const std::vector<std::string>& names,
                                             std::string_view typed);
// The stored Number of "Machine Names" (20 when missing).
int StoredMachineCount(std::string_view file = kMachineLibraryFile);
// The three lists: the library editor's (1 to Number), the post-processor
// window's (1 to 50) and the machine picker's (1 to 20).
std::vector<std::string> ListLibraryMachines(std::string_view file = kMachineLibraryFile);
std::vector<std::string> ListPostMachines(std::string_view file = kMachineLibraryFile);
std::vector<std::string> ListPickerMachines(std::string_view file = kMachineLibraryFile);

// Writes Number = the count of names (" 3") and Machine1 .. Machine<count>,
// then deletes every other Machine<digits> key of "Machine Names", so that
// entries beyond a shorter list cannot come back in any list.
void SaveMachineList(const std::vector<std::string>& names,
                     std::string_view file = kMachineLibraryFile);

// The values of one machine section as the library editor holds them: the
// choices as numbers, the digit counts, the sequence start and the code
// words as the texts of its fields. The initial values are those a missing
// section loads.
struct MachineFields {
  int MTYPE = 1;       // Machine type list index + 1
  int FORMAT = 1;      // 1 to 4
  int ABSINC = 1;      // 1 absolute (DXF: mill), 2 incremental (DXF: lathe)
  std::string DIGL = " 3";
  std::string DIGR = " 4";
  int LXFORMAT = 3;    // lathe X list index: 0 factor 2, 1 factor 1, 2 factor -1, 3 factor -2
  int ARCTYPE = 5;     // 1 to 6
  std::string RAPCODE = "G00";
  std::string LINCODE = "G01";
  std::string CWCODE = "G02";
  std::string CCWCODE = "G03";
  int SEQOUT = 1;      // 1 on, 0 off
  std::string STARTSEQ = " 10";
  std::string FDIGITS = " 2";
  int REDUN = 0;       // 1 on, 0 off
};

// Reads the named section into editor values: ABSINC other than 1 gives 2,
// FORMAT other than 2 to 4 gives 1, ARCTYPE other than 1 to 5 gives 6, SEQOUT
// gives 1 for 1 and 0 otherwise, REDUN 1 for any non-zero value; the digit
// fields and the sequence start get the numbers in the leading-blank form
// (" 3"); MTYPE and LXFORMAT are kept as read.
MachineFields LoadMachineFields(std::string_view name,
                                std::string_view file = kMachineLibraryFile);

// Writes the 15 keys of the machine's section (MachineSection) in the order MTYPE, FORMAT, ABSINC,
// DIGL, DIGR, LXFORMAT, ARCTYPE, RAPCODE, LINCODE, CWCODE, CCWCODE, SEQOUT,
// STARTSEQ, FDIGITS, REDUN: numbers with a blank before a value of zero or
// more ("MTYPE= 1"), texts as they stand.
void SaveMachineSection(std::string_view name, const MachineFields& fields,
                        std::string_view file = kMachineLibraryFile);

// NC macros of a machine (keys M<k>N and M<k>L<j> of its section in
// WPOSTS.INI). With an empty machine name nothing is read or written.
// Names of macros 1, 2, ... up to the first missing one (a value starting
// with "NOMORE" counts as missing); each at most 254 characters.
std::vector<std::string> ReadMacroNames(std::string_view machine);
// Lines 1, 2, ... of macro k up to the first missing one.
std::vector<std::string> ReadMacroLines(std::string_view machine, int k);
// The lines of macro k, each followed by CR LF.
std::string ReadMacroText(std::string_view machine, int k);
// Deletes macro k: its name and every one of its line keys.
void RemoveMacro(std::string_view machine, int k);
// Stores macro k: removes the old one, writes the name, then the text split
// at each CR (LF dropped), each line ended by a CR as M<k>L1, M<k>L2, ...,
// empty lines included; a last piece without CR only when it is not empty.
void SaveMacro(std::string_view machine, int k, std::string_view name, std::string_view text);
// Deletes macro k of count macros and moves macros k + 1 .. count down by
// one number, so the stored macros stay numbered 1 .. count - 1.
void DeleteMacro(std::string_view machine, int k, int count);

}  // namespace qbx::ncpost
