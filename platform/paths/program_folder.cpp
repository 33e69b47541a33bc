/*
 * Answers from the environment, else the /proc/self/exe link, else the working directory.
 */
#include "platform/paths/program_folder.h"

#include <cstdlib>
#include <system_error>

namespace qbx::paths {

std::filesystem::path ProgramFolder() {
  if (const char* v = std::getenv("QBX_PROGRAM_DIR"); v != nullptr && *v != '\0') {
    return std::filesystem::path(v);
  }
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path();
  // On failure this yields an empty path, not an exception.
  return std::filesystem::current_path(ec);
}

}  // namespace qbx::paths
