#pragma once
// The four calculators whose report the library writes (triangle, thread
// data, spur gear, regular polygon): the arguments each passes, the tables of
// the thread dialog, the pitch coupling of the gear dialog and the warning of
// each failure status. Plain C++; the dialogs read their fields into these.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qbx::calculators {

struct TriangleArgs {
  float sideA = 0, sideB = 0, sideC = 0, angleA = 0, angleB = 0, angleC = 0;
  bool operator==(const TriangleArgs&) const = default;
};

struct ThreadArgs {
  int16_t type = 1, threadClass = 1;
  bool external = true, unified = true;
  float pitch = 0, percent = 0, wireSize = 0, majorDiameter = 0, engagement = 0;
  bool operator==(const ThreadArgs&) const = default;
};

struct GearArgs {
  int16_t stub = 0;
  float circularPitch = 0, diametralPitch = 0, pressureAngle = 0, teeth = 0;
  bool operator==(const GearArgs&) const = default;
};

struct PolygonArgs {
  int16_t shape = 1, given = 1;
  float flats = 0, stock = 0;
  bool operator==(const PolygonArgs&) const = default;
};

// The warning of a failure status, or null when the status means a report.
const char* TriangleWarning(int32_t status);
const char* ThreadWarning(int32_t status);
// The thread report works from a 32-bit pitch, whose inverse misses a typed
// threads-per-inch (28 gives 27.999998): the line that begins with label
// gets value instead, with the decimals and width of the number it had.
void ReplaceReportNumber(std::string& report, std::string_view label, double value);
const char* GearWarning(int32_t status);
const char* PolygonWarning(int32_t status);

// Thread systems in list order (8-bit texts); the type number is the
// position counted from 1.
inline constexpr int kThreadTypeCount = 12;
inline constexpr int kMetricType = 9;
inline constexpr int kPipeThreadType = 10;
inline constexpr int kNationalType = 1;
inline constexpr int kButtressType = 11;
const std::array<std::string_view, kThreadTypeCount>& ThreadTypeNames();
// The best-wire factor (times the pitch) of type 1..12.
double WireFactor(int type);
// The wire size "&Calc Wire Size" writes for pitch and type ("###0.0#####").
std::string WireSizeText(double pitch, int type);

inline constexpr int kPipeSizeCount = 24;
const std::array<std::string_view, kPipeSizeCount>& PipeSizeNames();
const std::array<std::string_view, 3>& ThreadClassNames();
// Threads per inch of pipe size 1..24 (positions past 10 give 8).
double PipeThreadsPerInch(int position);
// The texts the dialog shows for a pipe size's thread: pitch ("###0.0#####")
// and threads per inch ("##.0").
std::string PipePitchText(double threadsPerInch);
std::string PipeTpiText(double threadsPerInch);

// The coupling of threads per inch and pitch: the other field's text for an
// accepted value v, or nothing when v is near zero.
bool CouplesFrom(double v);
std::string PitchFromTpiText(double tpi);    // "###0.0#######"
std::string TpiFromPitchText(double pitch);  // "###0.0"

// The gear's pitches: circular = kGearPi / diametral and back.
inline constexpr double kGearPi = 3.141592654;
// The other pitch of a known one, 0 for a known pitch of 0 (the library then
// refuses the pair instead of receiving an infinity).
double OtherGearPitch(double known);
std::string OtherGearPitchText(double known);  // "###0.0#####"

// A plain-number field: true when text begins with a number and holds more
// than it, blanks aside ("16x", "1/2"); a text that is no number at all
// ("", "abc") holds nothing more and reads 0.
bool HoldsMoreThanANumber(std::string_view text);

}  // namespace qbx::calculators
