#pragma once
// The machine library a new user starts with. When the Windows folder holds
// no WPOSTS.INI at all, the first window that needs the library writes one: a
// generic ISO mill (absolute, I and J from the tool to the arc centre, G81 and
// G83 cycles), a generic ISO lathe (diameter X words, I and K), a DXF output
// and the print listing. Every value is one of the 15 keys the machine
// library editor shows, so the user can change each one there. A file that
// exists is never touched, whatever it holds.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ncpost/core/machine_library.h"

namespace qbx::ncpost {

struct StarterMachine {
  std::string name;
  MachineFields fields;
};

// The machines of the starter library, in list order; the first is the mill.
const std::vector<StarterMachine>& StarterMachines();

// Writes the starter library as file (a bare name lives in the Windows
// folder) when no file of that name exists in any letter case. The whole
// library is composed beside the target and renamed into place, so a failed
// write leaves no half library behind. Returns the name of the starter mill
// when the library was written, nullopt when a file was already there or the
// folder cannot be written.
std::optional<std::string> WriteStarterLibraryIfMissing(
    std::string_view file = kMachineLibraryFile);

}  // namespace qbx::ncpost
