/*
 * Turns one given dimension of a regular polygon into its side, angle, two circle diameters, area
 * and perimeter, and prints them as a text report. PolygonReport has two input branches that fill
 * the same Polygon record, and one shared printing tail. Both branches go through the
 * circumscribed radius R and the half angle h = pi / n, from which the other lengths follow.
 * Refused input returns before a writer exists, so its text is empty.
 */
#include "geomlib/core/polygon_report.h"

#include <cmath>
#include <numbers>

#include "geomlib/core/float_ops.h"
#include "geomlib/core/geometry.h"

namespace qbx::geomlib {

namespace {

constexpr const char* kTitle = "       * * * * * *  Polygon Data  * * * * * *";

struct Polygon {
  const char* name = "";
  double sides = 0;
  float side = 0, angle = 0;
  float outer = 0, inner = 0;  // diameters: stock and flats, or 2R and 2r
  float area = 0, perimeter = 0;
};

// Rounds half to even, as the number of sides is taken.
double RoundHalfEven(float v) {
  // The fraction is taken against the floor, so a tie goes to the even neighbour: 4.5 gives 4 and
  // 5.5 gives 6.
  const double down = std::floor(static_cast<double>(v));
  const double frac = static_cast<double>(v) - down;
  if (frac > 0.5) return down + 1;
  if (frac < 0.5) return down;
  return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

}  // namespace

ReportResult PolygonReport(int16_t shape, int16_t given, float flats, float stock) {
  Polygon g;
  if (shape == 4) {
    if (!std::isfinite(flats) || !std::isfinite(stock)) return {-1, {}};
    // Rounding comes before the check against 3, so 2.5 becomes 2 and is refused, while 3.5
    // becomes 4 and is reported as a square's figures.
    const double n = RoundHalfEven(stock);
    if (n < 3 || IsZero(flats)) return {-1, {}};
    const Extended h = std::numbers::pi_v<Extended> / n;
    // A side is a chord spanning the angle 2h, so its length is 2 R sin(h).
    const Extended R = flats / (2 * std::sin(h));
    g.name = "Ngon";
    g.sides = n;
    g.side = flats;
    g.outer = Store(2 * R);
    g.inner = Store(2 * R * std::cos(h));
    g.area = Store(R * R * (n * std::sin(h) * std::cos(h)));
    g.perimeter = Store(n * flats);
    g.angle = n == 4 ? 90.0f : Store((n - 2) * 180 / n);
  } else if (shape >= 1 && shape <= 3) {
    const bool stockGiven = given == 1;
    const float value = stockGiven ? stock : flats;
    if (!std::isfinite(value) || IsZero(value)) return {1, {}};
    static constexpr const char* kNames[] = {"Hexagon", "Octagon", "Square"};
    static constexpr int kSides[] = {6, 8, 4};
    g.name = kNames[shape - 1];
    g.sides = kSides[shape - 1];
    g.angle = shape == 3 ? 90.0f : Store((g.sides - 2) * 180 / g.sides);
    // The exact figure of the regular polygon: the bar stock is its
    // circumscribed circle, the flats its inscribed one.
    const Extended h = std::numbers::pi_v<Extended> / g.sides;
    // For a hexagon 10 across the flats, h is 30 degrees, R = 10 / (2 * 0.8660) = 5.7735, and the
    // stock diameter comes out as 11.547.
    const Extended R = stockGiven ? Extended{stock} / 2 : Extended{flats} / (2 * std::cos(h));
    const Extended side = 2 * R * std::sin(h);
    g.side = Store(side);
    // The dimension that was given is passed through as it came; only the other one is computed,
    // so rounding cannot alter the caller's own figure.
    g.outer = stockGiven ? stock : Store(2 * R);
    g.inner = stockGiven ? Store(2 * R * std::cos(h)) : flats;
    // The polygon is n triangles from the centre, each of area R * R * sin(h) * cos(h).
    g.area = Store(R * R * (g.sides * std::sin(h) * std::cos(h)));
    g.perimeter = Store(g.sides * side);
  } else {
    return {1, {}};
  }

  ReportWriter out(kReportCapacity);
  out.Line(kTitle);
  out.Line(g.name);
  out.Line("Number of sides ........................ " + FormatReportCount(g.sides));
  out.Value("Length of side ......................... ", g.side);
  out.Value("Angle between sides .................... ", g.angle);
  if (shape == 4) {
    out.Value("Circumscribed circle diameter .......... ", g.outer);
    out.Value("Incribed circle diameter ............... ", g.inner);
  } else {
    out.Value("Bar stock diameter ..................... ", g.outer);
    out.Value("Distance across the flats .............. ", g.inner);
  }
  out.Value("Area ................................... ", g.area);
  out.Value("Perimeter .............................. ", g.perimeter);
  return {0, out.Take()};
}

}  // namespace qbx::geomlib
