#pragma once
// The work files through which the library hands geometry to the window.
#include <filesystem>
#include <string_view>

namespace qbx::geometry {

inline constexpr const char* kDxfWorkFileName = "DXFTMP.QBG";
inline constexpr const char* kEngravingWorkFileName = "INGQBG.TMP";

// name in folder: an existing file whose name differs only in letter case is
// found; otherwise folder / name as spelled.
std::filesystem::path WorkFilePath(const std::filesystem::path& folder, std::string_view name);

// Removes the work file (any spelling); a missing file is no error. False
// when a file is left that could not be removed.
bool RemoveWorkFile(const std::filesystem::path& folder, std::string_view name);

}  // namespace qbx::geometry
