#pragma once
// The program folder: the folder of the running executable, where the
// library, help files and shipped data lie. QBX_PROGRAM_DIR overrides it.
#include <filesystem>

namespace qbx::paths {

std::filesystem::path ProgramFolder();

}  // namespace qbx::paths
