/*
 * Calls the four calculators through function pointers looked up by name and turns their C-style
 * output into owned strings. In each wrapper Bound supplies the typed pointer, the library fills a
 * zeroed local buffer, and TextOf copies the text out before that buffer goes away. The status is
 * passed on unchanged.
 */
#include "shell/core/library_reports.h"

#include <array>

#include "shell/core/library_binding.h"

namespace qbx::shell::lib {

namespace {

// The cast is unchecked, so F must be the exact type of the function called name; callers take it
// by decltype from the declaration of the same name.
template <typename F>
F* Bound(const char* name) {
  return reinterpret_cast<F*>(ResolveEntryPoint(name));
}

// The text up to the NUL the library wrote, or empty when it wrote nothing
// (the buffer starts zeroed and stays so on a failure status).
template <std::size_t N>
std::string TextOf(const std::array<char, N>& buffer) {
  // The bound on N covers a buffer with no NUL: 512 filled bytes give 512 characters.
  std::size_t length = 0;
  while (length < N && buffer[length] != '\0') ++length;
  return std::string(buffer.data(), length);
}

}  // namespace

ReportText Triangle(float sideA, float sideB, float sideC, float angleA, float angleB,
                    float angleC) {
  // Set once, even when first calls run at the same time; if the lookup throws, the next call
  // tries again.
  static auto* f = Bound<decltype(::Triangle)>("Triangle");
  std::array<char, 512> buffer{};
  const int32_t status = f(sideA, sideB, sideC, angleA, angleB, angleC, buffer.data());
  return {status, TextOf(buffer)};
}

ReportText ThreadCalc(int16_t threadType, int16_t threadClass, bool external, bool unified,
                      float pitch, float percent, float wireSize, float majorDiameter,
                      float engagement) {
  static auto* f = Bound<decltype(::ThreadCalc)>("ThreadCalc");
  std::array<char, 2048> buffer{};
  // Flags cross to the library as 16-bit integers, -1 for true and 0 for false.
  const int32_t status =
      f(threadType, threadClass, static_cast<int16_t>(external ? -1 : 0),
        static_cast<int16_t>(unified ? -1 : 0), pitch, percent, wireSize, majorDiameter,
        engagement, buffer.data());
  return {status, TextOf(buffer)};
}

ReportText PolyCalc(int16_t shape, int16_t given, float flats, float stock) {
  static auto* f = Bound<decltype(::PolyCalc)>("PolyCalc");
  std::array<char, 2048> buffer{};
  const int32_t status = f(shape, given, flats, stock, buffer.data());
  return {status, TextOf(buffer)};
}

ReportText Gears(int16_t stub, float circularPitch, float diametralPitch, float pressureAngle,
                 float teeth) {
  static auto* f = Bound<decltype(::Gears)>("Gears");
  std::array<char, 2048> buffer{};
  const int32_t status = f(stub, circularPitch, diametralPitch, pressureAngle, teeth, buffer.data());
  return {status, TextOf(buffer)};
}

}  // namespace qbx::shell::lib
