#include "core/library_binding.h"

#include <dlfcn.h>

#include <mutex>

#include "paths/program_folder.h"

namespace qbx::shell {

namespace {

// The loaded library, opened once by absolute path; kept for the whole run.
void* LibraryHandle() {
  static void* handle = nullptr;
  static std::string failure;
  static std::once_flag once;
  std::call_once(once, [] {
    const auto folder = paths::ProgramFolder();
    const auto file = folder / kLibraryFileName;
    handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* reason = dlerror();
      failure = MissingLibraryMessage(folder, reason != nullptr ? reason : "");
    }
  });
  if (handle == nullptr) throw LibraryError(failure);
  return handle;
}

// The entry point name, resolved at the first call of its wrapper.
template <typename F>
F* Bound(const char* name) {
  return reinterpret_cast<F*>(ResolveEntryPoint(name));
}

}  // namespace

std::string MissingLibraryMessage(const std::filesystem::path& folder, const std::string& reason) {
  std::string text = "The library ";
  text += kLibraryFileName;
  text += " could not be loaded from the folder ";
  text += folder.string();
  text += ".";
  if (!reason.empty()) {
    text += "\r\n";
    text += reason;
  }
  text += "\r\nTry re-installing QUILLBEX.";
  return text;
}

void* ResolveEntryPoint(const char* name) {
  void* handle = LibraryHandle();
  dlerror();
  void* address = dlsym(handle, name);
  if (address == nullptr) {
    std::string text = "The entry point ";
    text += name;
    text += " was not found in ";
    text += kLibraryFileName;
    text += ".";
    throw LibraryError(text);
  }
  return address;
}

namespace lib {

void Setdgr(int16_t decimals) {
  static auto* f = Bound<decltype(::Setdgr)>("Setdgr");
  f(&decimals);
}

int16_t Eval(const char* expression, float& value, int16_t& errorPos) {
  static auto* f = Bound<decltype(::Eval)>("Eval");
  return f(expression, &value, &errorPos);
}

void SetClipBounds(float top, float bottom, float right, float left) {
  static auto* f = Bound<decltype(::SetClipBounds)>("SetClipBounds");
  f(top, bottom, right, left);
}

int16_t Clipper(float& x1, float& y1, float& x2, float& y2) {
  static auto* f = Bound<decltype(::Clipper)>("Clipper");
  return f(&x1, &y1, &x2, &y2);
}

int16_t ingraver(int32_t font, float widthFactor, float startX, float startY, float height,
                 float arcCenterX, float arcCenterY, float arcRadius, float arcStartAngle,
                 float baseAngle, float spacing, const char* text, const char* fontFolder,
                 bool mirror) {
  static auto* f = Bound<decltype(::ingraver)>("ingraver");
  return f(font, widthFactor, startX, startY, height, arcCenterX, arcCenterY, arcRadius,
           arcStartAngle, baseAngle, spacing, text, fontFolder, mirror ? -1 : 0);
}

int16_t DXFTOQBG(const std::string& dxfPath, const std::string& qbgPath,
                 const std::string& layer, float tolerance, bool arcFit) {
  static auto* f = Bound<decltype(::DXFTOQBG)>("DXFTOQBG");
  return f(dxfPath.c_str(), qbgPath.c_str(), layer.c_str(), tolerance, arcFit ? -1 : 0);
}

}  // namespace lib

}  // namespace qbx::shell
