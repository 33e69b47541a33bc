/*
 * Works out the proportions of a spur gear tooth and lays them out as a text report. Input checks
 * come first and return a status with an empty second member. The proportions then start from the
 * full-depth formulas, which the stub and fine-pitch branches overwrite in that order. Root
 * diameter is derived from whichever dedendum results, so it has to follow both branches.
 */
#include "geomlib/core/gear_report.h"

#include <cmath>

#include "geomlib/core/float_ops.h"
#include "geomlib/core/geometry.h"

namespace qbx::geomlib {

namespace {
constexpr const char* kTitle = "       * * * * * *  Gear Data  * * * * * *";
constexpr float kRadiansPerDegree = 0.01745329f;
}  // namespace

ReportResult GearReport(int16_t stub, float circularPitch, float diametralPitch,
                        float pressureAngle, float teeth) {
  // IsZero treats magnitudes below 5e-05 as zero, which keeps the divisions by P away from tiny
  // divisors. The circular pitch is checked and printed but enters no formula.
  if (!std::isfinite(circularPitch) || !std::isfinite(diametralPitch) ||
      IsZero(circularPitch) || IsZero(diametralPitch))
    return {1, {}};
  if (!std::isfinite(pressureAngle) || IsZero(pressureAngle)) return {2, {}};
  if (!std::isfinite(teeth) || !(teeth > 1)) return {3, {}};

  const Extended P = diametralPitch, N = teeth, phi = pressureAngle;
  const bool stubForm = stub == 1;
  const bool fine = diametralPitch >= 20;

  float outside = Store((N + 2) / P), addendum = Store(1 / P), dedendum = Store(1.25L / P);
  float working = Store(2 / P), whole = Store(2.25L / P), clearance = Store(0.25L / P);
  if (stubForm) {
    outside = Store((N + 1.6L) / P);
    addendum = Store(0.8L / P);
    dedendum = Store(1 / P);
    working = Store(1.6L / P);
    whole = Store(1.8L / P);
    clearance = Store(0.2L / P);
  }
  // At P = 20 a full-depth dedendum becomes 1.2 / 20 + 0.002 = 0.062 and the whole depth 0.112,
  // which is still addendum 0.05 plus dedendum.
  if (fine) {
    dedendum = Store(1.2L / P + 0.002L);
    whole = Store(2.2L / P + 0.002L);
    clearance = Store(0.2L / P + 0.002L);
  }
  const float pitchDiameter = Store(N / P);
  // The pressure angle arrives in degrees, while std::cos needs radians.
  const float baseCircle = Store(std::cos(phi * kRadiansPerDegree) * N / P);
  // Root = pitch diameter less twice the dedendum, for every tooth form.
  const float root = Store(N / P - 2 * Extended{dedendum});
  const float thickness = Store(1.5708L / P);
  // Bands are half-open: 14.5 degrees takes 0.3, exactly 15 or 20 takes 0.235, and 21 takes 0.27.
  const float fillet = Store((phi < 15 ? 0.3L : phi < 21 ? 0.235L : 0.27L) / P);

  ReportWriter out(kReportCapacity);
  out.Line(kTitle);
  if (stubForm) out.Line("Stub Gear");
  out.Line(fine ? "Fine pitch gear" : "Coarse pitch gear");
  out.Value("Number of teeth ........................ ", teeth);
  out.Value("Circular Pitch ......................... ", circularPitch);
  out.Value("Diametral Pitch ........................ ", diametralPitch);
  out.Value("Pressure Angle ......................... ", pressureAngle);
  out.Value("Base Circle ............................ ", baseCircle);
  out.Value("Thickness of tooth ..................... ", thickness);
  out.Value("Pitch Diameter ......................... ", pitchDiameter);
  out.Value("Root Diameter .......................... ", root);
  out.Value("Outside Diameter ....................... ", outside);
  out.Value("Addendum ............................... ", addendum);
  out.Value("Dedendum ............................... ", dedendum);
  out.Value("Whole Depth ............................ ", whole);
  out.Value("Working Depth .......................... ", working);
  out.Value("Clearance .............................. ", clearance);
  out.Value("Fillet Radius .......................... ", fillet);
  return {0, out.Take()};
}

}  // namespace qbx::geomlib
