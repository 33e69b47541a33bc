// nc-renumber: renumbers an NC program file as the editor's renumbering does
// with the dialog's defaults, for the checks that run programs before and
// after.
//
//   nc-renumber PROGRAM
//
// The file is read as the editor opens it and the renumbered text written to
// standard output as the editor saves it (CR LF lines). Status 1 when the
// file cannot be read.
#include <cstdio>

#include "shell/core/nc_program_file.h"
#include "shell/core/resequence.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: nc-renumber PROGRAM\n", stderr);
    return 1;
  }
  const auto text = qbx::shell::ReadNcProgram(argv[1]);
  if (!text) {
    std::fprintf(stderr, "nc-renumber: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string bytes =
      qbx::shell::NcProgramBytes(qbx::shell::Resequence(*text, qbx::shell::ReseqSettings{}));
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) return 1;
  return std::fflush(stdout) == 0 ? 0 : 1;
}
