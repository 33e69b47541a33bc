/*
 * Formats the results of four circle calculators and composes their reports. The three-point
 * functions start from a centre and radius already found, and the other three calculators do their
 * own arithmetic. The chord solver is the involved one: it completes all five quantities from a
 * known pair, and produces texts only if every one of them is finite. Reports are built from texts
 * through ComposeReport, so they do no calculation. No state is shared between calls.
 */
#include "calculators/core/circle_calculators.h"

#include <cmath>

#include "calculators/core/composed_report.h"
#include "calculators/core/result_text.h"
#include "shell/core/numeric_helpers.h"

namespace qbx::calculators {

namespace {
constexpr double kDegToRad = 0.0174532925;
constexpr double kRadToDeg = 57.29577951;
// Slack on the upper limits, so a value that exceeds the full circle only by rounding is still
// accepted. The square roots below clamp at zero because such a value can make their argument
// slightly negative.
constexpr double kSlack = 0.00005;
constexpr double kPi = 3.141592654;

std::string PointText(const std::string& field) {
  return ResultText(shell::LeadingNumber(field));
}
}  // namespace

std::string ThreePointResults(float centerX, float centerY, float radius) {
  // Both products are formed in double and then narrowed to float; a radius of 1 gives 3.141593
  // and 6.283185.
  const float area = static_cast<float>(3.141592654 * radius * radius);
  const float perimeter = static_cast<float>(radius * 6.283185307);
  std::string text = "Results:";
  text += kLineBreak;
  const std::pair<const char*, float> lines[] = {{"Circle Center -X- = ", centerX},
                                                 {"Circle Center -Y- = ", centerY},
                                                 {"Circle Radius     = ", radius},
                                                 {"Circle Area       = ", area},
                                                 {"Circle Permimeter = ", perimeter}};
  for (const auto& [label, value] : lines) text.append(label).append(ResultText(value)).append(kLineBreak);
  return text;
}

// The coordinates are read back as numbers and reformatted, but the results block goes in
// unchanged because it already carries its own labels and line breaks.
std::string ThreePointReport(const ThreePointFields& f) {
  return ComposeReport("Three Point Circle Calculation",
                       {{"Point #1 -X- = ", PointText(f.p1x)},
                        {"Point #1 -Y- = ", PointText(f.p1y)},
                        {"Point #2 -X- = ", PointText(f.p2x)},
                        {"Point #2 -Y- = ", PointText(f.p2y)},
                        {"Point #3 -X- = ", PointText(f.p3x)},
                        {"Point #3 -Y- = ", PointText(f.p3y)}}) +
         f.results;
}

// The parameters are working copies: each case reads its known pair, ignores the other three
// values passed in and overwrites them. A refusal sets the message and leaves texts empty, so a
// caller can tell the outcomes apart by texts. From the end of the switch onward the angle is in
// radians.
ChordOutcome SolveChord(ChordPair pair, double r, double h, double c, double l, double a) {
  ChordOutcome out;
  auto refuse = [&out](const char* message) {
    out.message = message;
    return out;
  };
  // Central angle in radians from the segment height: 2 * acos(1 - h / r). Height 2 on radius 5
  // gives acos(0.6) = 0.9273, so 1.8546. A height above the radius makes the cosine negative and
  // the angle larger than a half circle.
  auto angleFrom = [](double height, double radius) {
    float x = static_cast<float>(1.0 - height / radius);
    return 2.0 * static_cast<double>(shell::ArcCosine(x));
  };
  switch (pair) {
    case ChordPair::RH:
      // Written as a negated "greater than" so that NaN, for which every comparison is false, is
      // refused as well.
      if (!(r > 0 && h > 0)) return refuse(kChordZeroMessage);
      // The height may go up to the diameter, where the segment becomes the whole circle.
      if (h > 2 * r + kSlack) return refuse(kChordSegmentMessage);
      // Radius 5 and height 2 give 2 * sqrt(8 * 2) = 8.
      c = 2.0 * std::sqrt(std::max(0.0, (2.0 * r - h) * h));
      a = angleFrom(h, r);
      l = r * a;
      break;
    case ChordPair::RC:
      if (!(r > 0 && c > 0)) return refuse(kChordZeroMessage);
      if (c > 2 * r + kSlack) return refuse(kChordSegmentMessage);
      // A chord fits two segments of the same circle; the minus sign picks the smaller one. Radius
      // 5 and chord 8 give 5 - 0.5 * sqrt(36) = 2, not 8.
      h = r - 0.5 * std::sqrt(std::max(0.0, 4.0 * r * r - c * c));
      a = angleFrom(h, r);
      l = r * a;
      break;
    case ChordPair::HC:
      if (!(c > 0 && h > 0)) return refuse(kChordZeroMessage);
      // Height 2 and chord 8 give (64 + 16) / 16 = 5. No upper limit is needed here: this radius
      // is never less than half the height.
      r = (c * c + 4.0 * h * h) / (8.0 * h);
      a = angleFrom(h, r);
      l = r * a;
      break;
    case ChordPair::RL:
      if (!(r > 0 && l > 0)) return refuse(kChordZeroMessage);
      // An arc cannot be longer than the circumference.
      if (l > 2 * kPi * r + kSlack) return refuse(kChordSegmentMessage);
      a = l / r;
      h = r * (1.0 - std::cos(a / 2.0));
      c = 2.0 * std::sqrt(std::max(0.0, (2.0 * r - h) * h));
      break;
    case ChordPair::RA:
      if (!(r > 0 && a > 0)) return refuse(kChordZeroMessage);
      if (a > 360.0 + kSlack) return refuse(kChordSegmentMessage);
      // Only this case receives the angle in degrees. It is converted before use because the
      // formulas below and the shared output step both expect radians.
      a = a * kDegToRad;
      l = r * a;
      h = r * (1.0 - std::cos(a / 2.0));
      c = 2.0 * std::sqrt(std::max(0.0, (2.0 * r - h) * h));
      break;
  }
  // Catches overflow and NaN from extreme inputs in one place, before anything is formatted.
  for (double v : {r, h, c, l, a}) {
    if (!std::isfinite(v)) return refuse(kChordSegmentMessage);
  }
  constexpr const char* kPicture = "###0.0####";
  // The initialiser is positional, so the order must stay that of ChordTexts: angle, radius, arc
  // length, chord, height. The angle goes back to degrees here.
  out.texts = ChordTexts{ResultText(a * kRadToDeg, kPicture), ResultText(r, kPicture),
                         ResultText(l, kPicture), ResultText(c, kPicture),
                         ResultText(h, kPicture)};
  return out;
}

std::string ChordReport(const ChordTexts& f) {
  return ComposeReport("Circular Chord Calculation", {{"Angle 'A'        = ", f.angle},
                                                      {"Radius 'R'       = ", f.radius},
                                                      {"Arc Length 'L'   = ", f.arcLength},
                                                      {"Chord Length 'C' = ", f.chord},
                                                      {"Chord Length 'H' = ", f.height}});
}

std::string TruePositionText(float dx, float dy) {
  // Offsets of 0.003 and 0.004 give 2 * 0.005 = 0.01.
  const float tolerance = 2.0f * std::sqrt(dx * dx + dy * dy);
  return ResultText(tolerance);
}

std::string TruePositionReport(const std::string& xdiff, const std::string& ydiff,
                               const std::string& tolerance) {
  return ComposeReport("True Position Calculator", {{"-X- Difference          = ", xdiff},
                                                    {"-Y- Difference          = ", ydiff},
                                                    {"True Position Tolerance = ", tolerance}});
}

// A feed of 0.01 and a radius of 0.03125 in inches give 0.0001 / 1 = 100 microinches and a cusp of
// 0.0001 / 0.25 = 0.0004.
FinishTexts TurningFinish(float feed, float radius, bool metric) {
  if (shell::IsNearZero(radius)) return {kNotAvailable, kNotAvailable};
  // The factors are double constants: each result is worked out in double
  // from the single-precision inputs and kept in single precision.
  const double f = feed;
  const double r = radius;
  double finishValue = f * f / (32.0 * r);
  // Only the finish is converted, since microinches are wanted in either mode; the cusp height
  // stays in the unit of the inputs.
  if (metric) finishValue /= 25.4;  // millimetres to inches
  const float finish = static_cast<float>(finishValue * 1000000.0);
  const float cusp = static_cast<float>(f * f / (8.0 * r));
  return {ResultText(finish), ResultText(cusp)};
}

std::string TurningFinishReport(const std::string& ipr, const std::string& radius,
                                const std::string& microInches, const std::string& cusp) {
  return ComposeReport("Turning Finish Calculator", {{"Feed Per Revolution   = ", ipr},
                                                     {"Tool Radius           = ", radius},
                                                     {"Finish in Microinches = ", microInches},
                                                     {"Cusp Height           = ", cusp}});
}

}  // namespace qbx::calculators
