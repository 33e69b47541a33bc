/*
 * Recognises two sides with an angle opposite the shorter one, solves the triangle whose second
 * angle is acute, and words it as a report line. Index i pairs an angle with the side opposite it,
 * and a zero input means not given. SecondTriangle rejects unsuitable input step by step, so the
 * later divisions work on nonzero sides.
 */
#include "calculators/core/triangle_second.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace qbx::calculators {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

std::string Fixed(double value, int decimals) {
  // The largest double has 309 digits before the point, which with sign and point leaves room for
  // 89 decimals; a longer result makes to_chars fail and gives the fallback text.
  char buffer[400];
  const auto done = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                  decimals < 0 ? 0 : decimals);
  if (done.ec != std::errc()) return "-99.99999";
  std::string text(buffer, done.ptr);
  // A value that rounds to zero has no minus sign.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

}  // namespace

std::optional<OtherTriangle> SecondTriangle(const TriangleArgs& args) {
  const double sides[3] = {std::fabs(args.sideA), std::fabs(args.sideB), std::fabs(args.sideC)};
  const double angles[3] = {std::fabs(args.angleA), std::fabs(args.angleB), std::fabs(args.angleC)};
  int knownSides = 0, missing = -1;
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(sides[i]) || !std::isfinite(angles[i])) return std::nullopt;
    if (sides[i] != 0) ++knownSides;
    else missing = i;
  }
  if (knownSides != 2) return std::nullopt;
  // The library takes the first given angle.
  int known = -1;
  for (int i = 0; i < 3 && known < 0; ++i) {
    if (angles[i] != 0) known = i;
  }
  // An angle opposite the missing side lies between the two given sides, and those fit one
  // triangle only.
  if (known < 0 || known == missing) return std::nullopt;
  // The indexes 0, 1 and 2 add up to 3, so known 0 and missing 2 leave 1.
  const int other = 3 - known - missing;
  if (!(sides[other] > sides[known])) return std::nullopt;
  // The law of sines gives the sine of the second angle: A = 6, B = 10 and a = 30 make 0.5 * 10 /
  // 6 = 0.8333.
  const double ratio = std::sin(angles[known] * kDegree) * sides[other] / sides[known];
  // At a ratio of 1 (as the library rounds it) the two triangles are one.
  if (!(std::fabs(ratio) < 0.99999)) return std::nullopt;
  OtherTriangle t;
  t.foundAngle = other;
  t.foundSide = missing;
  t.angle[known] = angles[known];
  // The arcsine of a positive ratio is the acute solution, 56.443 for 0.8333; the third angle is
  // then 93.557.
  t.angle[other] = std::asin(std::fabs(ratio)) / kDegree;
  t.angle[missing] = 180 - angles[known] - t.angle[other];
  // Both exist while the acute angle lies above the given one (the obtuse
  // triangle's angles then sum below 180).
  if (!(t.angle[missing] > 0) || !(t.angle[other] > angles[known])) return std::nullopt;
  t.side[known] = sides[known];
  t.side[other] = sides[other];
  t.side[missing] = sides[known] * std::sin(t.angle[missing] * kDegree) /
                    std::sin(angles[known] * kDegree);
  return t;
}

std::string SecondTriangleLine(const OtherTriangle& t, int decimals) {
  static constexpr const char* kAngleNames[3] = {"a", "b", "c"};
  static constexpr const char* kSideNames[3] = {"A", "B", "C"};
  std::string line = " Two triangles fit: the other has Angle ";
  line += kAngleNames[t.foundAngle];
  line += " = " + Fixed(t.angle[t.foundAngle], decimals) + " Deg, Angle ";
  // foundSide also names the angle opposite the missing side, which follows from the other two.
  line += kAngleNames[t.foundSide];
  line += " = " + Fixed(t.angle[t.foundSide], decimals) + " Deg, Side ";
  line += kSideNames[t.foundSide];
  line += " = " + Fixed(t.side[t.foundSide], decimals);
  return line;
}

}  // namespace qbx::calculators
