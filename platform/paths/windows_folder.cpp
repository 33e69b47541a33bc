#include "platform/paths/windows_folder.h"

#include <cstdlib>
#include <system_error>

namespace qbx::paths {

namespace {

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 'a' + 'A');
    if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 'a' + 'A');
    if (ca != cb) return false;
  }
  return true;
}

std::filesystem::path FromEnv(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return {};
  return std::filesystem::path(v);
}

}  // namespace

std::filesystem::path WindowsFolder() {
  if (auto p = FromEnv("QBX_WINDOWS_DIR"); !p.empty()) return p;
  if (auto p = FromEnv("XDG_CONFIG_HOME"); !p.empty()) return p / "quillbex";
  if (auto p = FromEnv("HOME"); !p.empty()) return p / ".config" / "quillbex";
  return std::filesystem::path(".config") / "quillbex";
}

std::filesystem::path FindNoCase(const std::filesystem::path& folder, std::string_view name) {
  std::filesystem::path exact = folder / std::string(name);
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec);
  if (ec) return exact;
  // Stepping with an error code: a folder that cannot be listed to the end
  // must not throw. When several names match, the smallest wins, so the
  // choice does not depend on the order of the folder's entries.
  std::string found;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string candidate = it->path().filename().string();
    if (SameNoCase(candidate, name) && (found.empty() || candidate < found)) found = candidate;
  }
  return found.empty() ? exact : folder / found;
}

}  // namespace qbx::paths
