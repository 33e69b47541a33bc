#pragma once
// The folder that holds the program's INI files and other per-user stores:
// QBX_WINDOWS_DIR when set, else $XDG_CONFIG_HOME/quillbex, else
// ~/.config/quillbex. It is not created here; writers create it on first write.
#include <filesystem>
#include <string_view>

namespace qbx::paths {

std::filesystem::path WindowsFolder();

// The entry of folder whose name equals name without regard to case; an exact
// match wins. Returns folder / name when there is none.
std::filesystem::path FindNoCase(const std::filesystem::path& folder, std::string_view name);

}  // namespace qbx::paths
