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
    const double n = RoundHalfEven(stock);
    if (n < 3 || IsZero(flats)) return {-1, {}};
    const Extended h = std::numbers::pi_v<Extended> / n;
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
    Extended D = 0, F = 0;
    if (shape == 1) {
      g.name = "Hexagon";
      g.sides = 6;
      g.angle = 120;
      D = stockGiven ? Extended{stock} : Extended{flats} * 1.154701L;
      F = stockGiven ? Extended{stock} / 1.154701L : Extended{flats};
      const Extended side = Store(D / 2);
      g.side = Store(side);
      g.area = Store(Extended{Store(D / 2)} * Store(D / 2) * 2.598L);
      g.perimeter = Store(6 * side);
    } else if (shape == 2) {
      g.name = "Octagon";
      g.sides = 8;
      g.angle = 135;
      D = stockGiven ? Extended{stock} : Extended{flats} / 2 / 0.923879532L * 2;
      F = stockGiven ? Extended{stock} / 2 * 0.923879532L * 2 : Extended{flats};
      const Extended side = Store(D / 2 * 0.765L);
      g.side = Store(side);
      g.area = Store(D / 2 * (D / 2) * 2.828L);
      g.perimeter = Store(8 * side);
    } else {
      g.name = "Square";
      g.sides = 4;
      g.angle = 90;
      const Extended side = stockGiven ? Store(0.7071L * stock) : flats;
      D = stockGiven ? Extended{stock} : 1.414214L * side;
      F = side;
      g.side = Store(side);
      g.area = Store(side * side);
      g.perimeter = Store(4 * side);
    }
    g.outer = Store(D);
    g.inner = Store(F);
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
