/*
 * Solves a triangle from three known values and prints its sides, angles, area and circles.
 * TriangleReport takes sides ahead of angles and picks a Solver method by the number of known
 * sides. FromTwoSidesAndAngle finds a second angle and hands over to FromSideAndTwoAngles, which
 * fills in the rest. Each side shares its index with the opposite angle, zero marks an unknown in
 * both arrays, and a nonzero status ends the work before any text is written.
 */
#include "geomlib/core/triangle_report.h"

#include <array>
#include <cmath>
#include <numbers>

#include "geomlib/core/float_ops.h"

namespace qbx::geomlib {

namespace {

constexpr Extended kRadiansPerDegree = std::numbers::pi_v<Extended> / 180;
constexpr Extended kDegreesPerRadian = 180 / std::numbers::pi_v<Extended>;

Extended SinDeg(Extended degrees) { return std::sin(degrees * kRadiansPerDegree); }
Extended CosDeg(Extended degrees) { return std::cos(degrees * kRadiansPerDegree); }

struct Solver {
  std::array<float, 3> side{};   // a, b, c; 0 = unknown
  // A, B, C in degrees, 0 = unknown; held unrounded until they are written.
  std::array<Extended, 3> angle{};
  int32_t status = 0;

  // Law of cosines for every angle.
  void FromThreeSides() {
    for (int i = 0; i < 3 && status == 0; ++i) {
      const Extended p = side[i];
      const Extended q = side[(i + 1) % 3];
      const Extended r = side[(i + 2) % 3];
      // k is the cosine of the angle opposite p. For sides 3, 4, 5 the first angle has k = (16 +
      // 25 - 9) / 40 = 0.8, which gives 36.87 degrees.
      const Extended k = (q * q + r * r - p * p) / (2 * q * r);
      // A right angle is handled apart because the arctangent below divides by k.
      if (k == 0) {
        angle[i] = 90;
      } else if (!(std::fabs(k) < 1)) {
        status = 3;
      } else {
        Extended deg = std::atan(std::sqrt(1 - k * k) / k) * kDegreesPerRadian;
        // The arctangent is negative for an obtuse angle; adding 180 brings it into 90..180.
        if (k < 0) deg += 180;
        angle[i] = deg;
      }
    }
  }

  // Third angle by the sum of 180, then the missing sides by the law of sines.
  void FromSideAndTwoAngles() {
    bool tooLarge = false;
    for (int i = 0; i < 3; ++i) {
      if (angle[i] != 0) continue;
      const Extended others = angle[(i + 1) % 3] + angle[(i + 2) % 3];
      if (others >= 180) tooLarge = true;
      angle[i] = 180 - others;
    }
    if (tooLarge) {
      status = 4;
      return;
    }
    // Partners are tried in this order, and a side found in an earlier pass can serve the next:
    // with only a known, b comes from a, then c from b.
    static constexpr int kPartners[3][2] = {{1, 2}, {2, 0}, {1, 0}};
    for (int i = 0; i < 3; ++i) {
      if (side[i] != 0) continue;
      for (int partner : kPartners[i]) {
        if (side[partner] == 0) continue;
        side[i] = Store(SinDeg(angle[i]) * side[partner] / SinDeg(angle[partner]));
        break;
      }
    }
  }

  // Two sides and the angle K (index known): the angle opposite one more side,
  // then as for one side and two angles.
  void FromTwoSidesAndAngle(int known) {
    // For each unknown side, the indices of the two known ones.
    static constexpr int kOthers[3][2] = {{1, 2}, {0, 2}, {1, 0}};
    int unknown = 0;
    while (side[unknown] != 0) ++unknown;
    const int j = kOthers[unknown][0];
    const int k = kOthers[unknown][1];
    const Extended K = angle[known];
    if (known == unknown) {
      // The known angle lies between the two known sides. With a = 3, b = 4 and C = 90, d is 4 and
      // the angle opposite a is atan(3 / 4) = 36.87 degrees.
      const Extended d = side[j] - CosDeg(K) * side[k];
      if (d == 0) {
        angle[k] = 90;
      } else {
        Extended deg = std::atan(SinDeg(K) * side[k] / d) * kDegreesPerRadian;
        if (deg < 0) deg += 180;
        angle[k] = deg;
      }
    } else {
      // K lies opposite one known side; the angle opposite the other is sought.
      const int opposite = known;
      const int other = known == j ? k : j;
      const Extended ratio = SinDeg(K) * side[other] / side[opposite];
      // A sine above 1 means the side opposite the known angle is too short to close the triangle.
      if (std::fabs(ratio) > 1) {
        status = 5;
        return;
      }
      // A ratio this close to 1 is taken as a right angle.
      Extended deg = std::fabs(ratio) >= 0.99999L ? 90 : std::asin(ratio) * kDegreesPerRadian;
      // The arcsine gives only the acute solution. When the side opposite the sought angle is the
      // longer one, the obtuse solution is used.
      if (side[other] > side[opposite]) deg = 180 - deg;
      angle[other] = deg;
    }
    FromSideAndTwoAngles();
  }
};

void AngleLine(ReportWriter& out, const char* label, float degrees) {
  const auto dms = ToDegreesMinutesSeconds(degrees);
  std::string line = label;
  line += FormatReportValue(degrees);
  line += " Deg = ";
  line += FormatReportCount(static_cast<double>(dms.degrees));
  line += " Min = ";
  line += FormatReportCount(static_cast<double>(dms.minutes));
  line += " Sec = ";
  line += FormatReportCount(static_cast<double>(dms.seconds));
  out.Line(line);
}

void ValuePairLine(ReportWriter& out, const char* label, float value, int gap,
                   const char* secondLabel, float second) {
  std::string line = label;
  line += FormatReportValue(value);
  line.append(static_cast<std::size_t>(gap), ' ');
  line += secondLabel;
  line += FormatReportValue(second);
  out.Line(line);
}

}  // namespace

DegreesMinutesSeconds ToDegreesMinutesSeconds(float degrees) {
  if (!std::isfinite(degrees)) return {};
  const Extended x = degrees;
  DegreesMinutesSeconds r;
  // Half a second is added before each cut so that rounding carries upward: 29.99999 becomes 30
  // degrees, 0 minutes, 0 seconds instead of 29 degrees, 59 minutes, 60 seconds.
  const Extended deg = std::trunc(x + 0.000138889L);
  const Extended min = std::trunc((x - deg) * 60 + 0.008333333L);
  const Extended sec = std::trunc(((x - deg) - min / 60) * 3600 + 0.5L);
  // Whole-number parts of a float fit a long long up to 9.2e18; larger angles
  // have no fraction to speak of.
  auto whole = [](Extended v) {
    return std::fabs(v) < 9e18L ? static_cast<long long>(v) : 0LL;
  };
  r.degrees = whole(deg);
  r.minutes = whole(min);
  r.seconds = whole(sec);
  return r;
}

ReportResult TriangleReport(float sideA, float sideB, float sideC, float angleA,
                            float angleB, float angleC) {
  Solver s;
  const std::array<float, 3> sides{sideA, sideB, sideC};
  const std::array<float, 3> angles{angleA, angleB, angleC};
  for (float v : sides)
    if (!std::isfinite(v)) return {3, {}};
  for (float v : angles)
    if (!std::isfinite(v)) return {4, {}};
  int knownSides = 0;
  for (int i = 0; i < 3; ++i) {
    s.side[i] = std::fabs(sides[i]);
    if (s.side[i] != 0) ++knownSides;
  }
  if (knownSides == 0) return {1, {}};

  int knownAngles = 0;
  int firstAngle = -1;
  if (knownSides < 3) {
    for (int i = 0; i < 3; ++i) {
      const float a = std::fabs(angles[i]);
      // Angles beyond the third known value are ignored, so with one side and three angles the
      // last angle is recalculated from the other two.
      if (a == 0 || knownSides + knownAngles >= 3) continue;
      s.angle[i] = a;
      if (firstAngle < 0) firstAngle = i;
      ++knownAngles;
    }
    if (knownSides + knownAngles < 3) return {2, {}};
  }

  if (knownSides == 3) {
    s.FromThreeSides();
  } else if (knownSides == 1) {
    s.FromSideAndTwoAngles();
  } else {
    // The count check above guarantees one angle here, so firstAngle is a valid index.
    s.FromTwoSidesAndAngle(firstAngle);
  }
  if (s.status != 0) return {s.status, {}};

  const Extended a = s.side[0], b = s.side[1], c = s.side[2];
  const Extended half = (a + b + c) / 2;
  // Heron's formula: sides 3, 4, 5 have half = 6 and area sqrt(6 * 3 * 2 * 1) = 6.
  const Extended area = std::sqrt(half * (half - a) * (half - b) * (half - c));
  const float perimeter = Store(2 * half);
  // Both circles are given as diameters: 3, 4, 5 yields 2 * 6 / 6 = 2 inscribed and 3 / 0.6 = 5
  // circumscribed.
  const float inscribed = Store(2 * area / half);
  const float circumscribed = Store(a / SinDeg(s.angle[0]));

  ReportWriter out(kTriangleReportCapacity);
  out.Line(" Triangle results :");
  out.Line(std::string(41, ' ') + "Perimeter = " + FormatReportFixed(perimeter));
  // Gap and second label add up to 33 characters in each of these three lines, which lines up the
  // second values when the first ones are equally wide.
  ValuePairLine(out, " Side  A = ", s.side[0], 26, "Area = ", Store(area));
  ValuePairLine(out, " Side  B = ", s.side[1], 14, "Inscribed Circle = ", inscribed);
  ValuePairLine(out, " Side  C = ", s.side[2], 10, "Circumscribed Circle = ", circumscribed);
  AngleLine(out, " Angle a = ", Store(s.angle[0]));
  AngleLine(out, " Angle b = ", Store(s.angle[1]));
  AngleLine(out, " Angle c = ", Store(s.angle[2]));
  return {0, out.Take()};
}

}  // namespace qbx::geomlib
