#include "app/startup_check.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "shell/core/library_binding.h"

namespace qbx::app {

using namespace shell;  // the help service seam, the prompter and the library binding

namespace {

bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

// A message box can be shown: a display is there and the platform is not one
// of the headless ones (where a modal box would wait for ever).
bool CanShowMessageBox() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr) {
    const std::string_view p(platform);
    if (p.starts_with("offscreen") || p.starts_with("minimal")) return false;
  }
  return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY");
}

}  // namespace

bool CheckLibraryAtStartup(int argc, char** argv) {
  try {
    shell::ResolveEntryPoint("Setdgr");
    return true;
  } catch (const shell::LibraryError& e) {
    std::fprintf(stderr, "QUILLBEX 2018: %s\n", e.what());
    if (CanShowMessageBox()) {
      QApplication app(argc, argv);
      QMessageBox::critical(nullptr, "QUILLBEX 2018", QString::fromLocal8Bit(e.what()));
    }
    return false;
  }
}

}  // namespace qbx::app
