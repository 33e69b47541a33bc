/*
 * Loads the geometry library once and wraps its C entry points in typed functions. A wrapper's
 * first call goes through Bound and ResolveEntryPoint to LibraryHandle, which opens the file if
 * that has not happened yet; the address then stays in the wrapper's static pointer. A first call
 * can therefore throw LibraryError. The intersection wrappers and GetResults share the library's
 * last result, so the points must be fetched before another intersection runs.
 */
#include "shell/core/library_binding.h"

#include <dlfcn.h>

#include <charconv>
#include <mutex>
#include <string_view>
#include <system_error>

#include "platform/paths/program_folder.h"

namespace qbx::shell {

namespace {

// The loaded library, opened once by absolute path; kept for the whole run.
void* LibraryHandle() {
  static void* handle = nullptr;
  static std::string failure;
  static std::once_flag once;
  // Several threads may arrive here at once and still only one runs the load. After a failed
  // dlopen, later calls throw the stored message again without trying the file.
  std::call_once(once, [] {
    const auto folder = paths::ProgramFolder();
    const auto file = folder / kLibraryFileName;
    // RTLD_NOW resolves the library's undefined functions here, so a missing dependency shows up
    // as a load failure and not in the middle of a later call.
    handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      // dlerror clears the message as it returns it, so it is read once and kept; a null must not
      // reach the std::string parameter.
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
  // F comes from the C declaration through decltype(::Name), so the compiler checks the arguments,
  // but the quoted name is matched only at run time. When this throws, the wrapper's static stays
  // uninitialized and its next call tries again.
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
  // The entry point takes a pointer and gets the address of this wrapper's own copy, so the
  // caller's value cannot change.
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
  // A true mirror goes over as -1, not 1.
  return f(font, widthFactor, startX, startY, height, arcCenterX, arcCenterY, arcRadius,
           arcStartAngle, baseAngle, spacing, text, fontFolder, mirror ? -1 : 0);
}

int16_t Outcode(float x, float y) {
  static auto* f = Bound<decltype(::Outcode)>("Outcode");
  return f(x, y);
}

int16_t Intersect_LL(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                     float by2) {
  static auto* f = Bound<decltype(::Intersect_LL)>("Intersect_LL");
  int16_t status = 0;
  // The status comes back through the last pointer, and the wrapper turns it into its return
  // value.
  f(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2, &status);
  return status;
}

int16_t Intersect_LC(float x1, float y1, float x2, float y2, float centerX, float centerY,
                     float radius) {
  static auto* f = Bound<decltype(::Intersect_LC)>("Intersect_LC");
  int16_t status = 0;
  f(x1, y1, x2, y2, centerX, centerY, radius, &status);
  return status;
}

int16_t Intersect_CC(float x1, float y1, float r1, float x2, float y2, float r2) {
  static auto* f = Bound<decltype(::Intersect_CC)>("Intersect_CC");
  int16_t status = 0;
  f(x1, y1, r1, x2, y2, r2, &status);
  return status;
}

IntersectionPoints GetResults() {
  static auto* f = Bound<decltype(::GetResults)>("GetResults");
  IntersectionPoints r;
  f(&r.x1, &r.y1, &r.x2, &r.y2, &r.tangent);
  return r;
}

namespace {

// Only status 0 has points to fetch. For any other, the caller gets nullopt and not the points an
// earlier intersection may have left in the library.
std::optional<IntersectionPoints> PointsWhenFound(int16_t status) {
  if (status != 0) return std::nullopt;
  return GetResults();
}

}  // namespace

std::optional<IntersectionPoints> IntersectLines(float ax1, float ay1, float ax2, float ay2,
                                                 float bx1, float by1, float bx2, float by2) {
  return PointsWhenFound(Intersect_LL(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2));
}

std::optional<IntersectionPoints> IntersectLineCircle(float x1, float y1, float x2, float y2,
                                                      float centerX, float centerY, float radius) {
  return PointsWhenFound(Intersect_LC(x1, y1, x2, y2, centerX, centerY, radius));
}

std::optional<IntersectionPoints> IntersectCircles(float x1, float y1, float r1, float x2,
                                                   float y2, float r2) {
  return PointsWhenFound(Intersect_CC(x1, y1, r1, x2, y2, r2));
}

float GetChecktan() {
  static auto* f = Bound<decltype(::GetChecktan)>("GetChecktan");
  float tolerance = 0;
  f(&tolerance);
  return tolerance;
}

void SetChecktan(float tolerance) {
  static auto* f = Bound<decltype(::SetChecktan)>("SetChecktan");
  f(&tolerance);
}

// The old value is read before the body sets the new one; the other way round, the scope would
// restore its own tolerance. Nested scopes end in reverse order, so each puts back what it found.
// If a library call throws here, the destructor does not run.
ChecktanScope::ChecktanScope(float tolerance) : previous_(GetChecktan()) { SetChecktan(tolerance); }

ChecktanScope::~ChecktanScope() {
  // A destructor is noexcept by default, so an exception leaving it would end the program.
  try {
    SetChecktan(previous_);
  } catch (...) {
    // The library was bound when the scope began; it cannot be lost since.
  }
}

float Dist_Pt_Line(float px, float py, float x1, float y1, float x2, float y2) {
  static auto* f = Bound<decltype(::Dist_Pt_Line)>("Dist_Pt_Line");
  float d = 0;
  f(px, py, x1, y1, x2, y2, &d);
  return d;
}

float Dist_Two_Lines(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                     float by2) {
  static auto* f = Bound<decltype(::Dist_Two_Lines)>("Dist_Two_Lines");
  float d = 0;
  f(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2, &d);
  return d;
}

float Dist_Two_Circles(float x1, float y1, float r1, float x2, float y2, float r2) {
  static auto* f = Bound<decltype(::Dist_Two_Circles)>("Dist_Two_Circles");
  float d = 0;
  f(x1, y1, r1, x2, y2, r2, &d);
  return d;
}

void Mid_Point(float x1, float y1, float x2, float y2, float& midX, float& midY) {
  static auto* f = Bound<decltype(::Mid_Point)>("Mid_Point");
  f(x1, y1, x2, y2, &midX, &midY);
}

int16_t Circle3pt(float x1, float y1, float x2, float y2, float x3, float y3, float& centerX,
                  float& centerY, float& radius) {
  static auto* f = Bound<decltype(::Circle3pt)>("Circle3pt");
  int16_t status = 0;
  f(x1, y1, x2, y2, x3, y3, &centerX, &centerY, &radius, &status);
  return status;
}

int32_t trimmer(const QbxEntityHead& edge1, const QbxEntityHead& edge2, QbxEntityHead& element,
                QbxEntityHead& secondPiece, float pickX, float pickY) {
  static auto* f = Bound<decltype(::trimmer)>("trimmer");
  return f(&edge1, &edge2, &element, &secondPiece, pickX, pickY);
}

int16_t DXFTOQBG(const std::string& dxfPath, const std::string& qbgPath,
                 const std::string& layer, float tolerance, bool arcFit) {
  static auto* f = Bound<decltype(::DXFTOQBG)>("DXFTOQBG");
  return f(dxfPath.c_str(), qbgPath.c_str(), layer.c_str(), tolerance, arcFit ? -1 : 0);
}

void RemoveMacro(const std::string& machineSection, int32_t macroNumber) {
  static auto* f = Bound<decltype(::RemoveMacro)>("RemoveMacro");
  f(machineSection.c_str(), macroNumber);
}

DxfRefusal DXFREFUSAL() {
  static auto* f = Bound<decltype(::DXFREFUSAL)>("DXFREFUSAL");
  // Zero-filled, so the text reads as empty if the entry point writes nothing; the size goes along
  // with the buffer.
  char text[2048] = {};
  DxfRefusal refusal;
  refusal.line = f(text, static_cast<int32_t>(sizeof text));
  refusal.text = text;
  return refusal;
}

std::vector<DxfSkipped> DxfSkippedEntities() {
  std::vector<DxfSkipped> skipped;
  const DxfRefusal detail = DXFREFUSAL();
  // A line other than 0 means a refusal, and the text is then its reason, not a list.
  if (detail.line != 0) return skipped;
  // Lines "count NAME", joined by LF.
  std::string_view rest = detail.text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // Both line and rest are views into detail.text, so detail must outlive them. When no LF is
    // left, end is npos and substr takes the whole remainder.
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) continue;
    long count = 0;
    const auto [ptr, ec] = std::from_chars(line.data(), line.data() + blank, count);
    // The number must fill the whole part before the first blank: "3 HATCH" gives HATCH with 3,
    // while "3x HATCH", a zero and a count too large for long are skipped.
    if (ec != std::errc{} || ptr != line.data() + blank || count <= 0) continue;
    skipped.push_back({std::string(line.substr(blank + 1)), count});
  }
  return skipped;
}

}  // namespace lib

}  // namespace qbx::shell
