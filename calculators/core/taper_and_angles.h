#pragma once
// Calculators of tapers and angled features: the shaft and pin taper, the
// chamfer depth of a pointed tool, the dovetail measurement over or between
// pins, and the countersink diameter from a ball measurement.
#include <string>

namespace qbx::calculators {

// --- Taper ------------------------------------------------------------------

// Which field changed: 1 Dia #1, 2 Dia #2, 3 the length, 4 the included angle.
struct TaperTexts {
  std::string dia1, dia2, length, includedAngle, halfAngle;  // "###0.0#####"
  std::string taperPerFootLabel, taperPerFoot;               // empty in metric mode
};
inline constexpr const char* kTaperLengthMessage = "Length Cannot Be Zero";
TaperTexts RecalcTaper(int changedField, double dia1, double dia2, double length,
                       double includedAngle, bool metric);

struct TaperFields {
  std::string dia1, dia2, length, includedAngle, taperPerFoot;
};
std::string TaperReport(const TaperFields& fields, bool metric);

// --- Chamfer depth ----------------------------------------------------------

inline constexpr const char* kChamferAngleMessage = "Angle Cannot Be Zero";
// -(Dc / 2) / tan(a / 2), "###0.0#####"; "N/A" for an angle that gives no depth.
std::string ChamferDepthText(float chamferDiameter, float includedAngle);
std::string ChamferDepthReport(const std::string& diameter, const std::string& angle,
                               const std::string& depth);

// --- Dovetail ---------------------------------------------------------------

struct DovetailTexts {
  std::string width, height, angle, pin;  // the four fields written back
  std::string dimension, run;             // hangle (X or Y), Label4 (C); "N/A" at angle 0
};
DovetailTexts RecalcDovetail(bool male, double width, double height, double angleDegrees,
                             double pin);
struct DovetailFields {
  std::string width, height, angle, pin, dimension, run;
};
std::string DovetailReport(const DovetailFields& fields, bool male);

// --- Countersink ------------------------------------------------------------

inline constexpr const char* kCountersinkAngleMessage = "Error, Angle Cannot be Zero";
// D = 2 (r cos a + (r + r sin a - H) tan a), a half the included angle.
std::string CountersinkDiameterText(float includedAngle, float ballDiameter, float height);
std::string CountersinkReport(const std::string& angle, const std::string& ball,
                              const std::string& height, const std::string& diameter);

}  // namespace qbx::calculators
