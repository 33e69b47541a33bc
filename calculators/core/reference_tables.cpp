/*
 * Builds the shop reference tables from short lists of sizes and formulas. The drill series is
 * made once, sorted and kept, and NearestDrill searches it for the unified tap drills. The other
 * tables are built anew on each call and belong to the caller.
 */
#include "calculators/core/reference_tables.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <numeric>

namespace qbx::calculators {

namespace {

// Reduces by the greatest common divisor: 8/64 gives "1/8", and 64/64 gives "1" without a
// denominator.
std::string Fraction(int n, int d) {
  const int g = std::gcd(n, d);
  n /= g;
  d /= g;
  return d == 1 ? std::to_string(n) : std::to_string(n) + "/" + std::to_string(d);
}

// The position in each list gives the name, so kNumbers[0] is #1 and kLetters[0] is A; an entry
// inserted or dropped would rename those after it.
std::vector<Drill> MakeDrillSeries() {
  static const double kNumbers[80] = {
      .2280, .2210, .2130, .2090, .2055, .2040, .2010, .1990, .1960, .1935, .1910, .1890,
      .1850, .1820, .1800, .1770, .1730, .1695, .1660, .1610, .1590, .1570, .1540, .1520,
      .1495, .1470, .1440, .1405, .1360, .1285, .1200, .1160, .1130, .1110, .1100, .1065,
      .1040, .1015, .0995, .0980, .0960, .0935, .0890, .0860, .0820, .0810, .0785, .0760,
      .0730, .0700, .0670, .0635, .0595, .0550, .0520, .0465, .0430, .0420, .0410, .0400,
      .0390, .0380, .0370, .0360, .0350, .0330, .0320, .0310, .0292, .0280, .0260, .0250,
      .0240, .0225, .0210, .0200, .0180, .0160, .0145, .0135};
  static const double kLetters[26] = {.234, .238, .242, .246, .250, .257, .261, .266, .272,
                                      .277, .281, .290, .295, .302, .316, .323, .332, .339,
                                      .348, .358, .368, .377, .386, .397, .404, .413};
  std::vector<Drill> out;
  for (int i = 0; i < 80; ++i) out.push_back({"#" + std::to_string(i + 1), kNumbers[i]});
  for (int i = 0; i < 26; ++i) out.push_back({std::string(1, static_cast<char>('A' + i)), kLetters[i]});
  for (int n = 1; n <= 64; ++n) out.push_back({Fraction(n, 64), n / 64.0});
  // The stable sort keeps equal sizes in the order they were added. Letter E and the fraction 1/4
  // are both 0.250, and E stays first.
  std::stable_sort(out.begin(), out.end(),
                   [](const Drill& a, const Drill& b) { return a.inches < b.inches; });
  return out;
}

}  // namespace

std::vector<DecimalEquivalent> DecimalEquivalents() {
  std::vector<DecimalEquivalent> out;
  for (int n = 1; n <= 64; ++n) out.push_back({Fraction(n, 64), n / 64.0, n / 64.0 * 25.4});
  return out;
}

// The series is built on the first call and never changed, so references into it, such as
// NearestDrill's result, stay valid.
const std::vector<Drill>& DrillSeries() {
  static const std::vector<Drill> series = MakeDrillSeries();
  return series;
}

const Drill& NearestDrill(double inches) {
  const auto& s = DrillSeries();
  const Drill* best = &s.front();
  for (const Drill& d : s) {
    // A later drill must be closer by more than 1e-9, so rounding noise cannot break a tie and the
    // earlier, smaller drill wins. At 0.250 the answer is E, not 1/4. Sizes outside the series get
    // its first or last drill.
    if (std::fabs(d.inches - inches) < std::fabs(best->inches - inches) - 1e-9) best = &d;
  }
  return *best;
}

std::vector<UnifiedTapDrill> UnifiedTapDrills() {
  struct Size {
    const char* name;
    double major;
    int coarse, fine;  // 0: none
  };
  static const Size kSizes[] = {
      {"#0", 0.060, 0, 80},   {"#1", 0.073, 64, 72},  {"#2", 0.086, 56, 64},
      {"#3", 0.099, 48, 56},  {"#4", 0.112, 40, 48},  {"#5", 0.125, 40, 44},
      {"#6", 0.138, 32, 40},  {"#8", 0.164, 32, 36},  {"#10", 0.190, 24, 32},
      {"#12", 0.216, 24, 28}, {"1/4", 0.250, 20, 28}, {"5/16", 0.3125, 18, 24},
      {"3/8", 0.375, 16, 24}, {"7/16", 0.4375, 14, 20}, {"1/2", 0.500, 13, 20},
      {"9/16", 0.5625, 12, 18}, {"5/8", 0.625, 11, 18}, {"3/4", 0.750, 10, 16},
      {"7/8", 0.875, 9, 14},  {"1", 1.000, 8, 12},
  };
  std::vector<UnifiedTapDrill> out;
  for (const Size& s : kSizes) {
    for (int k = 0; k < 2; ++k) {
      const int tpi = k == 0 ? s.coarse : s.fine;
      // #0 has no coarse thread; skipping it also avoids dividing by zero below.
      if (tpi == 0) continue;
      const double p = 1.0 / tpi;
      // For 1/4-20, p is 0.05 and the drill 0.25 - 0.0487 = 0.2013, whose nearest in the series is
      // #7 at 0.2010.
      const double drill = s.major - 0.974 * p;
      out.push_back({std::string(s.name) + "-" + std::to_string(tpi), k == 0 ? "UNC" : "UNF",
                     s.major, tpi, s.major - 0.649519 * p, drill, NearestDrill(drill)});
    }
  }
  return out;
}

std::vector<MetricTapDrill> MetricTapDrills() {
  struct Size {
    const char* name;
    double d, p;
  };
  static const Size kSizes[] = {{"M1.6", 1.6, 0.35}, {"M2", 2, 0.4},    {"M2.5", 2.5, 0.45},
                                {"M3", 3, 0.5},      {"M4", 4, 0.7},    {"M5", 5, 0.8},
                                {"M6", 6, 1.0},      {"M8", 8, 1.25},   {"M10", 10, 1.5},
                                {"M12", 12, 1.75},   {"M14", 14, 2.0},  {"M16", 16, 2.0},
                                {"M18", 18, 2.5},    {"M20", 20, 2.5},  {"M22", 22, 2.5},
                                {"M24", 24, 3.0}};
  std::vector<MetricTapDrill> out;
  for (const Size& s : kSizes) {
    char pitch[32];
    // to_chars writes the shortest digits, so 1.0 gives "M6 x 1" and 0.35 keeps both decimals. It
    // adds no terminating null, hence the string is built from the end pointer.
    const auto end = std::to_chars(pitch, pitch + sizeof pitch, s.p).ptr;
    out.push_back({std::string(s.name) + " x " + std::string(pitch, end), s.d, s.p, s.d - s.p});
  }
  return out;
}

std::vector<RoughnessGrade> RoughnessGrades() {
  static const double kRa[12] = {0.025, 0.05, 0.1, 0.2, 0.4, 0.8, 1.6, 3.2, 6.3, 12.5, 25, 50};
  std::vector<RoughnessGrade> out;
  // Dividing micrometres by 0.0254 gives microinches: N7 at 1.6 is about 63.
  for (int i = 0; i < 12; ++i)
    out.push_back({"N" + std::to_string(i + 1), kRa[i], kRa[i] / 0.0254});
  return out;
}

}  // namespace qbx::calculators
