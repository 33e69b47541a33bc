#include "ncpost/core/starter_library.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/profile/profile.h"

namespace qbx::ncpost {

namespace {

namespace fs = std::filesystem;

MachineFields IsoMill() {
  MachineFields f;
  f.MTYPE = kMill;
  f.ABSINC = 1;
  f.FORMAT = 1;
  f.DIGL = " 4";
  f.DIGR = " 4";
  f.ARCTYPE = 1;  // I and J: distance from the tool to the arc centre
  return f;
}

MachineFields IsoLathe() {
  MachineFields f = IsoMill();
  f.MTYPE = kLathe;
  f.LXFORMAT = 0;  // X words are diameters: a 2" diameter as X2.0
  f.FDIGITS = " 4";  // feeds per revolution: 0.005 must not round to F0.0
  return f;
}

MachineFields Output(int type) {
  MachineFields f = IsoMill();
  f.MTYPE = type;
  f.ARCTYPE = 5;
  return f;
}

// A name beside target that no other writer uses.
fs::path ComposingPath(const fs::path& target) {
  return target.parent_path() /
         (target.filename().string() + ".starter-" + std::to_string(::getpid()));
}

}  // namespace

const std::vector<StarterMachine>& StarterMachines() {
  static const std::vector<StarterMachine> machines = {
      {"Generic ISO Mill", IsoMill()},
      {"Generic ISO Lathe", IsoLathe()},
      {"DXF Output", Output(kDxfFile)},
      {"Print Listing", Output(kPrintFile)},
  };
  return machines;
}

std::optional<std::string> WriteStarterLibraryIfMissing(std::string_view file) {
  const fs::path target = profile::ProfilePath(file);
  std::error_code ec;
  if (fs::exists(target, ec) || ec) return std::nullopt;
  if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);

  const fs::path composing = ComposingPath(target);
  fs::remove(composing, ec);
  const std::string composingName = composing.string();
  std::vector<std::string> names;
  for (const StarterMachine& machine : StarterMachines()) names.push_back(machine.name);
  SaveMachineList(names, composingName);
  for (const StarterMachine& machine : StarterMachines()) {
    SaveMachineSection(machine.name, machine.fields, composingName);
  }
  // Written whole, and still no library of the user's: put it in place.
  bool placed = ListLibraryMachines(composingName) == names && !fs::exists(target, ec);
  if (placed) {
    fs::rename(composing, target, ec);
    placed = !ec;
  }
  fs::remove(composing, ec);
  if (!placed) return std::nullopt;
  return StarterMachines().front().name;
}

}  // namespace qbx::ncpost
