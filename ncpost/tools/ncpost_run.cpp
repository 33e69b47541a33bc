// ncpost-run: posts a tool-path file for one machine of a machine library.
//
//   ncpost-run [--tolerance T] [--tool-dia D] [--starter] WPOSTS.INI MACHINE NCCODE.DAT
//
// With --starter a missing WPOSTS.INI is first written as the starter library
// that the program writes at its first start (an existing file is left as it
// is). --tool-dia is still accepted and changes nothing: the records follow
// the tool centre.
//
// The machine name is read in the locale's encoding (UTF-8); one that the
// machine library cannot hold is refused. Paths are taken as they are.
//
// The posted text goes to standard output as it is (CR LF lines), written as
// the records are read: the tool-path file is read in windows and the text
// leaves through one buffer of fixed size, so a tool path of any length
// posts in the same memory. Problems go to standard error: status 1 for a
// usage or file error (an output that cannot be written among them) or a
// machine or tolerance refused before posting, 2 when the post stopped (its text so far is still written, a DXF with its
// trailer).
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ncpost/core/arc_tolerance.h"
#include "ncpost/core/machine_library.h"
#include "ncpost/core/post_processor.h"
#include "ncpost/core/starter_library.h"
#include "platform/files/atomic_file.h"
#include "platform/typed/typed_text.h"

namespace {

namespace fs = std::filesystem;

int Usage() {
  std::fputs(
      "usage: ncpost-run [--tolerance T] [--tool-dia D] [--starter] WPOSTS.INI MACHINE NCCODE.DAT\n",
      stderr);
  return 1;
}

bool ParseFloat(std::string_view text, float& value) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// One line on standard error, whole: a control byte in the message (from a
// machine name, say) is written as \xNN and cannot cut or break the line.
void Error(const std::string& message) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line = "ncpost-run: ";
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      line += "\\x";
      line += kHex[byte >> 4];
      line += kHex[byte & 0x0F];
    } else {
      line += c;
    }
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Standard output, written piece by piece as the post hands the text on.
class StandardOutput : public qbx::ncpost::PostSink {
 public:
  bool Write(std::string_view piece) override {
    while (!piece.empty()) {
      const ssize_t wrote = ::write(STDOUT_FILENO, piece.data(), piece.size());
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        failed_ = true;
        return false;
      }
      piece.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
  }
  bool Failed() const { return failed_; }

 private:
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  qbx::files::IgnoreFileSizeSignal();  // a size limit fails the write, not the program
  float tolerance = 0.001f;
  float ignoredToolDia = 0.0f;  // read for older scripts; the post takes no tool diameter
  bool starter = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--tolerance" || arg == "--tool-dia") {
      if (i + 1 >= argc) return Usage();
      float& target = arg == "--tolerance" ? tolerance : ignoredToolDia;
      if (!ParseFloat(argv[++i], target)) {
        Error("not a number: " + std::string(argv[i]));
        return 1;
      }
    } else if (arg == "--starter") {
      starter = true;
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else {
      args.emplace_back(arg);
    }
  }
  if (args.size() != 3) return Usage();

  std::error_code ec;
  const fs::path library = fs::absolute(args[0], ec);
  if (starter && !ec) qbx::ncpost::WriteStarterLibraryIfMissing(library.string());
  if (ec || !fs::is_regular_file(library, ec)) {
    Error("cannot read the machine library " + args[0]);
    return 1;
  }
  const std::string libraryFile = library.string();
  std::string refusal;
  const std::optional<std::string> machineName =
      qbx::typed::Latin1Argument(args[1], "the machine name", refusal);
  if (!machineName) {
    Error(refusal);
    return 1;
  }
  const std::string& machine = *machineName;
  const bool listed =
      qbx::ncpost::FindListedMachine(qbx::ncpost::ListPostMachines(libraryFile), machine).has_value();
  if (!listed) Error("warning: machine \"" + machine + "\" is not in the library; posting with the defaults");

  const qbx::ncpost::MachineSettings settings = qbx::ncpost::LoadMachineSettings(machine, libraryFile);
  // Refused before anything is posted, as the post window refuses them: a
  // machine whose settings cannot be posted (a motion code empty or shared
  // by two motions, ...), and a tolerance whose chords pass the budget (the
  // chords are counted only where the machine cuts arcs into chords).
  if (const auto problem = qbx::ncpost::UnusableSetting(settings)) {
    Error("the machine \"" + machine + "\" cannot be posted for: " + *problem);
    return 1;
  }
  if (const auto refusal = qbx::ncpost::CheckArcToleranceFile(settings, args[2], tolerance)) {
    Error(*refusal);
    return 1;
  }
  StandardOutput out;
  const qbx::ncpost::PostResult result =
      qbx::ncpost::RunPostFile(settings, args[2], out, tolerance);
  if (out.Failed()) {
    Error("cannot write the output");
    return 1;
  }
  if (!result.complete) {
    if (result.reason.rfind("Can't open", 0) == 0) {
      Error("Can't open " + args[2]);  // the path as given, not its last part
      return 1;
    }
    Error(result.Describe());
    return 2;
  }
  return 0;
}
