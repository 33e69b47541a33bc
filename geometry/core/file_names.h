#pragma once
// The default extension rule of the window's save commands, and where their
// file dialogs start.
#include <filesystem>
#include <string>
#include <string_view>

namespace qbx::geometry {

// path with extension appended (".QBG", ".DXF") when the file-name part (after
// the last "/") holds no "."; a dot in a folder name does not count.
inline std::string WithDefaultExtension(std::string path, std::string_view extension) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (path.find('.', nameStart) == std::string::npos) path += extension;
  return path;
}

// Where a file dialog for the drawing starts: the folder of the drawing's
// file (the current folder for a drawing without one), ending in a separator
// so that the dialog opens the folder with no name.
inline std::string DrawingFolderStart(const std::string& currentFileName) {
  std::filesystem::path folder = std::filesystem::path(currentFileName).parent_path();
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    folder = std::filesystem::current_path(ec);
  }
  return (folder / "").string();
}

}  // namespace qbx::geometry
