#pragma once
// A fresh folder of a test's own under the system's temporary folder, removed
// with everything in it when the object goes. Tests that run side by side
// never share one. Plain C++, so core tests and window tests alike use it.
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace qbx::tests {

class TempFolder {
 public:
  // Makes "<prefix>-XXXXXX" (six random characters) under the temporary
  // folder; throws std::system_error when it cannot.
  explicit TempFolder(std::string_view prefix = "qbx-test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    }
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace qbx::tests
