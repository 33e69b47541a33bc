#pragma once
// The computed tables of the shop reference documents: decimal equivalents,
// tap drills (unified inch and ISO metric) and turned surface finish.
#include <string>
#include <vector>

namespace qbx::calculators {

struct DecimalEquivalent {
  std::string fraction;  // "1/64" .. "1"
  double inches;
  double millimetres;
};
// 1/64 to 1 inch in 64ths, fractions in lowest terms.
std::vector<DecimalEquivalent> DecimalEquivalents();

struct Drill {
  std::string name;  // "#7", "F", "27/64"
  double inches;
};
// Number drills #1..#80, letter drills A..Z and fractional drills 1/64 to 1
// inch, ordered by size.
const std::vector<Drill>& DrillSeries();
// The drill of the series nearest to diameter (the smaller one on a tie).
const Drill& NearestDrill(double inches);

struct UnifiedTapDrill {
  std::string size;  // "#10-32", "1/4-20"
  std::string series;  // "UNC" or "UNF"
  double major;        // D
  int tpi;
  double pitchDiameter;  // D - 0.649519 p
  double drill75;        // D - 0.974 p: 75 % thread
  Drill nearest;
};
std::vector<UnifiedTapDrill> UnifiedTapDrills();

struct MetricTapDrill {
  std::string size;  // "M10 x 1.5"
  double major, pitch;
  double drill;  // D - P
};
std::vector<MetricTapDrill> MetricTapDrills();

// Turned surface finish from feed per revolution f and nose radius r (same
// unit): the theoretical Ra f^2/(32 r) and peak-to-valley f^2/(8 r).
inline double TurnedRa(double f, double r) { return f * f / (32.0 * r); }
inline double TurnedRt(double f, double r) { return f * f / (8.0 * r); }

struct RoughnessGrade {
  std::string grade;  // "N1" .. "N12"
  double micrometres;
  double microinches;
};
std::vector<RoughnessGrade> RoughnessGrades();

}  // namespace qbx::calculators
