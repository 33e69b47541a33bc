#pragma once
// The default extension rule of the window's save commands.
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

}  // namespace qbx::geometry
