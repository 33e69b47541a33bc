/*
 * Turns one thread's input values into a printable report. ThreadReport refuses unusable input,
 * fills a Thread and prints it line by line. System 10 takes its sizes from a pipe table row and
 * returns early; the other systems go through Compute, which applies the system's formulas. Within
 * Compute the order matters: ButtressLimits runs first because its allowance shifts the pitch
 * diameter, while AmericanNationalLimits runs last because it reads the finished pitch and minor
 * diameters. The arithmetic is in double, and values are narrowed to float when printed.
 */
#include "geomlib/core/thread_report.h"

#include <cmath>
#include <numbers>
#include <string>

#include "geomlib/core/geometry.h"
#include "geomlib/core/pipe_thread_tables.h"

namespace qbx::geomlib {

namespace {

constexpr double kMarker = -99.99999;
// Height of a sharp 60-degree V per unit of pitch: a pitch of 0.125 gives 0.108253.
constexpr double kCos30 = 0.866025;
constexpr double kPiD = std::numbers::pi;
constexpr float kCubeRootExponent = 0.33333334f;

// Indexed by system number minus one, so the order must match the case numbers in Compute.
const char* const kSystemNames[12] = {
    "American national standard thread",
    "29 Deg Worm Thread 14 1/2 deg pressure angle",
    "40 Deg Worm Thread 20 deg pressure angle",
    "British Association Thread",
    "60 Degree stub or modified",
    "Acme Thread",
    "Wintworth Thread",
    "Lowenherz Thread",
    "Metric Thread",
    "American Standard Pipe Thread",
    "American Standard Buttress Thread 7/45 DEG",
    "Stub Acme Thread",
};

const char* const kTitle = "       * * * * * *  Thread Data  * * * * * *";

// The argument is narrowed to float first, so the result has only float precision although the
// callers calculate in double.
double CubeRoot(double v) { return Power(static_cast<float>(v), kCubeRootExponent); }

// Everything one report shows; what a system does not compute keeps the marker.
struct Thread {
  // n is threads per inch (1 / p), f the percent of thread as a fraction (75 becomes 0.75), W the
  // wire size and LE the length of engagement.
  double D = 0, p = 0, n = 0, f = 0, W = 0, LE = 1;
  double angle = kMarker, pitchDiameter = kMarker, maxDepth = kMarker, single = kMarker;
  double flat = kMarker, minor = kMarker, helix = kMarker, tapDrill = kMarker;
  double overWires = kMarker;
  bool unifiedForm = true;
  // Class block.
  double allowance = 0, tolerance = 0;
  // Zero stands for a limit that does not apply: an external thread has no minimum minor diameter,
  // an internal one no maximum major diameter. A class outside 1..3 leaves the whole block at
  // zero.
  double maxMajor = 0, minMajor = 0, maxPitch = 0, minPitch = 0, maxMinor = 0, minMinor = 0;
};

// Needs pitchDiameter and minor already set. The class check also keeps cls - 1 inside the
// three-entry factor tables.
void AmericanNationalLimits(Thread& t, int cls, bool external) {
  if (cls < 1 || cls > 3) return;
  const double p23 = CubeRoot(t.p * t.p);
  // T is the base tolerance that the class factors scale. With D = 1, p = 0.125 and LE = 1, p23 is
  // 0.25 and T = 0.0015 + 0.0015 + 0.00375 = 0.00675.
  const double T = 0.0015 * CubeRoot(t.D) + 0.0015 * std::sqrt(t.LE) + 0.015 * p23;
  const double E = t.pitchDiameter;
  if (external) {
    static constexpr double kTol[3] = {1.5, 1, 0.75};
    static constexpr double kMajor[3] = {0.09, 0.06, 0.06};
    // Class 3 has no allowance. In class 2 the T of 0.00675 gives 0.002025, so a major diameter of
    // 1 is at most 0.997975.
    const double allowance = cls == 3 ? 0 : 0.3 * T;
    const double tol = kTol[cls - 1] * T;
    t.allowance = allowance;
    t.tolerance = tol;
    t.maxMajor = t.D - allowance;
    t.minMajor = t.D - allowance - kMajor[cls - 1] * p23;
    t.maxPitch = E - allowance;
    t.minPitch = E - allowance - tol;
    t.maxMinor = t.minor - allowance;
    t.minMinor = 0;
  } else {
    // Each factor is 1.3 times the external one of the same class.
    static constexpr double kPitchTol[3] = {1.95, 1.3, 0.975};
    // A pitch of 0.125 gives 0.03125 - 0.00625 = 0.025. This is the tolerance reported for an
    // internal thread; the pitch diameter's own tolerance shows only as the gap between maxPitch
    // and minPitch.
    const double minorTol = 0.25 * t.p - 0.4 * t.p * t.p;
    t.allowance = 0;
    t.tolerance = minorTol;
    t.maxMajor = 0;
    t.minMajor = t.D;
    t.maxPitch = E + kPitchTol[cls - 1] * T;
    t.minPitch = E;
    t.maxMinor = t.minor + minorTol;
    t.minMinor = t.minor;
  }
}

// Buttress tolerance and allowance; gives the allowance G for the diameters.
double ButtressLimits(Thread& t, int cls, bool external) {
  if (cls < 1 || cls > 3) return 0;
  double T = 0.002 * CubeRoot(t.D) + 0.0173 * std::sqrt(t.p);
  // G is taken before class 3 tightens T, so the allowance is the same for all three classes. With
  // D = 1 and p = 0.25, T is 0.01065 and G 0.0071; class 3 then lowers T to 0.0071 as well.
  const double G = 2.0 / 3.0 * T;
  if (cls == 3) T = 2.0 / 3.0 * T;
  const double m = 1.32542 * t.p;
  const double D = t.D, p = t.p;
  t.tolerance = T;
  if (external) {
    t.allowance = G;
    t.maxMajor = D - G;
    t.minMajor = D - G - T;
    t.maxPitch = D - 0.6 * p - G;
    t.minPitch = D - 0.6 * p - G - T;
    t.maxMinor = D - G - m;
    t.minMinor = 0;
  } else {
    t.allowance = 0;
    t.maxMajor = 0;
    t.minMajor = D - 1.2 * p + m;
    t.maxPitch = D - 0.6 * p + T;
    t.minPitch = D - 0.6 * p;
    t.maxMinor = D - 1.2 * p + T;
    t.minMinor = D - 1.2 * p;
  }
  // Only external diameters are moved by the allowance, so an internal thread gets 0 and keeps its
  // basic pitch diameter.
  return external ? G : 0;
}

// Pitch diameter, depths, flat and minor diameter of systems 1 to 9, 11, 12.
void Compute(Thread& t, int system, int cls, bool external) {
  const double D = t.D, p = t.p, f = t.f;
  // Stores the values common to the systems and derives the minor diameter from the single depth.
  // Cases 11 and 12 need another minor diameter and must set it after this call.
  auto usual = [&](double angle, double pd, double maxDepth, double single, double flat) {
    t.angle = angle;
    t.pitchDiameter = pd;
    t.maxDepth = maxDepth;
    t.single = single;
    t.flat = flat;
    t.minor = D - 2 * single;
  };
  // 10 threads per inch entered as a pitch of 0.1 come back as 9.9999998:
  // the threads per inch are compared with the library's zero tolerance.
  const double acmeC = t.n >= 10 - kZeroThreshold ? 0.005 : 0.01;
  switch (system) {
    case 1:
    case 9:
      // With D = 1 and p = 0.125 the pitch diameter is 1 - 0.08119 = 0.91881. An external single
      // depth of 0.076679 leaves a minor diameter of 0.846643.
      usual(60, D - (system == 1 ? 0.649519 : 0.64952) * p, kCos30 * p,
            (external ? 0.61343 : 0.54127) * p, (external ? 0.125 : 0.25) * p);
      break;
    case 2: usual(29, D - 0.6366 * p, 1.93336 * p, 0.6866 * p, 0.33536 * p); break;
    case 3: usual(40, D - 0.6366 * p, 1.37374 * p, 0.6866 * p, 0.2683 * p); break;
    case 4: usual(47.5, D - 0.6 * p, 1.13634 * p, 0.6 * p, 0.1818 * p); break;
    case 5: usual(60, D - 0.433 * p, kCos30 * p, 0.453 * p, 0.25 * p); break;
    // acmeC is a clearance added to the depth: at a pitch of 0.1 the single depth is 0.05 + 0.005
    // = 0.055, which makes the minor diameter D - 0.11.
    case 6: usual(29, D - 0.5 * p, 1.93336 * p, 0.5 * p + acmeC, 0.37069 * p); break;
    case 12:
      usual(29, D - 0.3 * p, 1.93336 * p, 0.3 * p + acmeC, 0.4224 * p);
      // Replaces the value from usual, which would have taken the clearance off twice.
      t.minor = D - 0.6 * p;
      break;
    case 7: usual(55, D - 0.64033 * p, 0.96049 * p, 0.64033 * p, 0.13733 * p); break;
    // The one system whose depth and pitch diameter depend on the percent of thread; systems 1 and
    // 9 use it for the tap drill only.
    case 8: usual(53.1333, D - f * p, p, f * p, 0.125 * p); break;
    case 11: {
      const double G = ButtressLimits(t, cls, external);
      usual(45, D - 0.6 * p - G, 0.89064 * p, 0.6 * p, 0.0928 * p);
      t.minor = external ? D - 1.32542 * p - G : D - 1.2 * p;
      break;
    }
    // Leaves before the helix formula, so an unknown system keeps the marker in its computed
    // fields instead of an angle derived from it.
    default: return;
  }
  // One turn unrolled is a right triangle that rises p over the pitch circumference: 0.125 over
  // 2.8865 is about 2.48 degrees.
  t.helix = std::atan(p / (kPiD * t.pitchDiameter)) * 180 / kPiD;

  if (!external) {
    // For D = 1, 8 threads per inch and 75 percent, the unified form gives 1 - 1.08253 * 0.75 / 8
    // = 0.898513, the other form 0.878215.
    if (system == 1) t.tapDrill = D - (t.unifiedForm ? 1.08253 : 1.29904) * f / t.n;
    if (system == 9) t.tapDrill = D - 1.08253 * p * f;
  } else {
    // For the symmetric forms the factor is 1 + 1 / sin(half the thread angle): 60 degrees gives 1
    // + 1 / 0.5 = 3, and 29 degrees gives 4.9939.
    double wireFactor = 0;
    switch (system) {
      case 1: case 5: case 9: wireFactor = 3; break;
      case 2: case 6: case 12: wireFactor = 4.9939; break;
      case 3: wireFactor = 3.9238; break;
      case 4: wireFactor = 3.4829; break;
      case 7: wireFactor = 3.1657; break;
      case 8: wireFactor = 3.23594; break;
      // The wire rests on both flanks of the 52-degree groove whose bisector
      // leans 19 degrees: 1 + cos 19 / sin 26.
      case 11: wireFactor = 3.15689; break;
    }
    // With a pitch diameter of 0.91881, a depth of 0.108253 and a wire of 0.072169, the
    // measurement is 0.91881 - 0.108253 + 0.216507 = 1.027064.
    t.overWires = t.pitchDiameter - t.maxDepth + wireFactor * t.W;
  }
  if (system == 1) AmericanNationalLimits(t, cls, external);
}

}  // namespace

ReportResult ThreadReport(const ThreadInput& in) {
  for (float v : {in.pitch, in.percent, in.wireSize, in.majorDiameter, in.engagement}) {
    if (!std::isfinite(v)) return {0, {}};
  }
  for (float v : {in.pitch, in.percent, in.wireSize, in.majorDiameter}) {
    if (IsZero(v)) return {0, {}};
  }
  const int system = in.system;
  const bool pipe = system == 10;
  // For pipe the class field carries the size number, which indexes kPipeSizes below, so it has to
  // be checked first.
  if (pipe && (in.threadClass < 1 || in.threadClass > 24)) return {0, {}};

  Thread t;
  t.D = in.majorDiameter;
  t.p = in.pitch;
  t.W = in.wireSize;
  t.f = static_cast<double>(in.percent) / 100;
  t.LE = in.engagement <= 0 ? 1.0 : static_cast<double>(in.engagement);
  const bool external = pipe || in.external;
  t.unifiedForm = in.unified;
  const PipeSize* row = nullptr;
  if (pipe) {
    row = &kPipeSizes[static_cast<std::size_t>(in.threadClass - 1)];
    // The table's diameter and threads per inch replace the entered major diameter and pitch,
    // although zero in either of those has already been refused.
    t.D = row->outsideDiameter;
    t.n = PipeThreadsPerInch(in.threadClass);
    t.p = 1 / t.n;
    t.angle = 60;
    t.pitchDiameter = t.D - (0.05 * t.D + 1.1) * t.p;
    t.maxDepth = kCos30 * t.p;
    t.helix = std::atan(t.p / (kPiD * t.pitchDiameter)) * 180 / kPiD;
    t.overWires = (row->diameterAtHandTight - kCos30 * t.p + 3 * t.W) / 1.00049;
  } else {
    // Must precede Compute, which reads n for the clearance and for the tap drill.
    t.n = 1 / t.p;
    Compute(t, system, in.threadClass, external);
  }

  auto F = [](double v) { return static_cast<float>(v); };
  ReportWriter out(kReportCapacity);
  out.Line(kTitle);
  out.Line(system >= 1 && system <= 12 ? kSystemNames[system - 1] : "");
  if (pipe) {
    out.Value("Outside Diameter of pipe ............... ", row->outsideDiameter);
    out.Value("Basic minor dia. at small end of pipe... ", row->minorAtSmallEnd);
    out.Value("Handtight Engagement ................... ", row->handTightEngagement);
    out.Value("Diameter at Handtight Engagement ....... ", row->diameterAtHandTight);
    out.Value("Effective thread length ................ ", row->effectiveLength);
    out.Value("Diameter at effective length ........... ", row->diameterAtEffectiveLength);
    out.Value("Pitch Diameter at start of external .... ", F(t.pitchDiameter));
    out.Value("Thread angle ........................... ", F(t.angle));
    out.Value("Threads Per Inch ....................... ", F(t.n));
    out.Value("Pitch .................................. ", F(t.p));
    out.Value("Helix Angle ............................ ", F(t.helix));
    out.Value("Height of Sharp V Thread ............... ", F(t.maxDepth));
    // A null result is allowed for: the six form lines then print their labels without a value,
    // and the conditional arguments keep the null pointer from being read.
    const PipeThreadForm* form = FindPipeThreadForm(F(t.n));
    auto formLine = [&](const char* label, const char* text) {
      out.Line(std::string(label) + (form != nullptr ? text : ""));
    };
    formLine("Maximum Height of thread ...............   ", form ? form->maxHeight : "");
    formLine("Minimum Height of thread ...............   ", form ? form->minHeight : "");
    formLine("Maximum Truncation .....................   ", form ? form->maxTruncation : "");
    formLine("Minimum Truncation .....................   ", form ? form->minTruncation : "");
    formLine("Maximum Width of flat ..................   ", form ? form->maxFlat : "");
    formLine("Minimum Width of flat ..................   ", form ? form->minFlat : "");
    out.Value("Wire size .............................. ", F(t.W));
    out.Value("Measurement over wires ................. ", F(t.overWires));
    out.Line("Angle of taper with center line is 1 degree, 47 minutes");
    return {-1, out.Take()};
  }

  out.Line(std::string(external ? "External Thread" : "Internal Thread") + "    " +
           FormatReportValue(in.percent) + " % depth");
  out.Value("Major Diameter ......................... ", F(t.D));
  out.Value("Minor Diameter ......................... ", F(t.minor));
  out.Value("Pitch Diameter ......................... ", F(t.pitchDiameter));
  out.Value("Thread angle ........................... ", F(t.angle));
  out.Value("Threads Per Inch ....................... ", F(t.n));
  out.Value("Pitch .................................. ", F(t.p));
  // The same field is printed under another label, as these two systems have rounded crests.
  if (system == 4 || system == 7) {
    out.Value("Crest Radius ........................... ", F(t.flat));
  } else {
    out.Value("Flat ................................... ", F(t.flat));
  }
  out.Value("Single Depth ........................... ", F(t.single));
  out.Value("Maximum Depth .......................... ", F(t.maxDepth));
  out.Value("Helix Angle ............................ ", F(t.helix));
  // Only systems 1 and 9 calculate a tap drill; the others that reach this line print the marker.
  if (!external && system != 11) {
    out.Line("Tap Drill Size for " + FormatReportValue(in.percent) + " % Thread .. " +
             FormatReportValue(F(t.tapDrill)));
  }
  if (external) {
    out.Value("Wire size .............................. ", F(t.W));
    out.Value("Measurement over wires ................. ", F(t.overWires));
  }
  if (system == 1 || system == 11) {
    out.Line("");
    out.Line("Thread Class ........................... " + FormatReportCount(in.threadClass));
    out.Value("Length of Engagement ................... ", F(t.LE));
    out.Value("Allowance .............................. ", F(t.allowance));
    out.Value("Tolerance .............................. ", F(t.tolerance));
    out.Value("Maximum Major Diameter ................. ", F(t.maxMajor));
    out.Value("Minimum Major Diameter ................. ", F(t.minMajor));
    out.Value("Maximum Pitch Diameter ................. ", F(t.maxPitch));
    out.Value("Minimum Pitch Diameter ................. ", F(t.minPitch));
    out.Value("Maximum Minor Diameter ................. ", F(t.maxMinor));
    out.Line("Minimum Minor Diameter ................. " + FormatReportValue(F(t.minMinor)), 2);
  }
  return {-1, out.Take()};
}

}  // namespace qbx::geomlib
