/*
 * Each calculator here pairs a function that turns numbers into display texts with a report that
 * takes such texts. Angles arrive in degrees and become radians for the trigonometry. The reports
 * format the inputs again but derive nothing beyond the half angle, so the results must be
 * calculated beforehand.
 */
#include "calculators/core/taper_and_angles.h"

#include <cmath>
#include <limits>

#include "calculators/core/composed_report.h"
#include "calculators/core/result_text.h"
#include "shell/core/numeric_helpers.h"

namespace qbx::calculators {

namespace {

constexpr double kDegToRad = 0.0174532925;
constexpr double kRadToDeg = 57.29577951;

double Number(const std::string& text) { return shell::LeadingNumber(text); }

void Line(std::string& r, const char* label, const std::string& value) {
  r.append(label).append(value).append(kLineBreak);
}

// 1 / tan(angle) in single precision; not finite where the tangent is zero.
float Cotangent(double angle) {
  const double t = std::tan(angle);
  // Returning infinity lets RecalcDovetail run on without a branch of its own for angle 0.
  if (shell::IsNearZeroDouble(t)) return std::numeric_limits<float>::infinity();
  return static_cast<float>(1.0 / t);
}

}  // namespace

TaperTexts RecalcTaper(int changed, double d1, double d2, double length, double ia,
                       bool metric) {
  // Fields 1 to 3 solve for the angle and need a nonzero length; field 4 keeps the first diameter
  // and solves for the second.
  if (changed >= 1 && changed <= 3) {
    // Half the diameter difference over the length is the tangent of the half angle: 1 to 2 over a
    // length of 6 gives atan(0.5 / 6) = 4.764, so 9.527 included.
    ia = 2.0 * std::atan(((d2 - d1) / 2.0) / length) * kRadToDeg;
  } else if (changed == 4) {
    d2 = d1 + 2.0 * length * std::tan((ia / 2.0) * kDegToRad);
  }
  TaperTexts t;
  t.dia1 = ResultText(d1);
  t.dia2 = ResultText(d2);
  t.length = ResultText(length);
  t.includedAngle = ResultText(ia);
  t.halfAngle = ResultText(ia / 2.0);
  if (!metric) {
    t.taperPerFootLabel = "Taper Per Foot: ";
    // The tangent is the growth in radius per inch; 2 for the diameter times 12 for the foot makes
    // 24. A tangent of 0.5 / 6 gives 2.0.
    t.taperPerFoot = ResultText(std::tan((ia / 2.0) * kDegToRad) * 24.0);
  }
  return t;
}

std::string TaperReport(const TaperFields& f, bool metric) {
  std::string r = "******** Taper Calculation *********";
  r += kLineBreak;
  Line(r, "Diameter #1   : ", ResultText(Number(f.dia1)));
  Line(r, "Diameter #2   : ", ResultText(Number(f.dia2)));
  Line(r, "Length        : ", ResultText(Number(f.length)));
  Line(r, "Inc Angle     : ", ResultText(Number(f.includedAngle)));
  Line(r, "Angle A       : ", ResultText(Number(f.includedAngle) / 2));
  if (!metric) Line(r, "Taper Per Foot: ", f.taperPerFoot);
  return r;
}

std::string ChamferDepthText(float chamferDiameter, float includedAngle) {
  const float a = static_cast<float>(includedAngle * kDegToRad);
  const double t = std::tan(static_cast<double>(a) / 2.0);
  if (shell::IsNearZeroDouble(t)) return kNotAvailable;
  // The minus sign makes the depth a negative Z: diameter 1 at 90 degrees gives -0.5 / 1 = -0.5.
  const float z = static_cast<float>(-(chamferDiameter / 2.0) / t);
  return ResultText(z);
}

std::string ChamferDepthReport(const std::string& diameter, const std::string& angle,
                               const std::string& depth) {
  std::string r = "******** Chamfer Depth Calculation *********";
  r += kLineBreak;
  Line(r, "Chamfer Diameter : ", ResultText(Number(diameter)));
  Line(r, "Inc Angle     : ", ResultText(Number(angle)));
  // The not-available text must bypass Number, which would turn it into a figure.
  Line(r, "-Z- Depth     : ", depth == kNotAvailable ? depth : ResultText(Number(depth)));
  return r;
}

DovetailTexts RecalcDovetail(bool male, double width, double height, double angleDegrees,
                             double pin) {
  const double theta = angleDegrees * kDegToRad;
  // At 60 degrees cot 30 = 1.732 makes k 2.732, so width 2 with a pin of 0.5 gives 3.366 for the
  // male form and 0.634 for the female.
  const float k = 1.0f + Cotangent(theta * 0.5);
  const double dimension = male ? width + pin * k : width - pin * k;
  const double run = height * Cotangent(theta);
  return {ResultText(width), ResultText(height), ResultText(theta * kRadToDeg), ResultText(pin),
          ResultText(dimension), ResultText(run)};
}

std::string DovetailReport(const DovetailFields& f, bool male) {
  std::string r = "******** Dovetail Measurements *********";
  r += kLineBreak;
  r.append(male ? "Figure Type #1" : "Figure Type #2").append(kLineBreak);
  Line(r, "Width \"A\"   : ", ResultText(Number(f.width)));
  Line(r, "Heigth \"H\"  : ", ResultText(Number(f.height)));
  Line(r, "Angle         : ", ResultText(Number(f.angle)));
  Line(r, "Pin Diameter  : ", ResultText(Number(f.pin)));
  Line(r, male ? "Dimension -X- : " : "Dimension -Y- : ", f.dimension);
  Line(r, "Dimension -C- : ", f.run);
  return r;
}

std::string CountersinkDiameterText(float includedAngle, float ballDiameter, float height) {
  const float a = static_cast<float>(includedAngle * kDegToRad);
  const float r = ballDiameter / 2.0f;
  const float alpha = a / 2.0f;
  // The ball touches the cone at this radius, r sin alpha below its centre.
  const float contact = r * std::cos(alpha);
  // Depth of that contact under the face, with height taken from the face to the top of the ball.
  const float below = r + r * std::sin(alpha) - height;
  // The cone widens by tan alpha per unit of depth. An angle of 90, ball 1 and height 0.8 give 2 *
  // (0.3536 + 0.0536) = 0.814.
  const float spread = below * std::tan(alpha);
  return ResultText(2.0f * (contact + spread));
}

std::string CountersinkReport(const std::string& angle, const std::string& ball,
                              const std::string& height, const std::string& diameter) {
  std::string r = "******** Countersink Geometry *********";
  r.append(kLineBreak).append(kLineBreak);
  Line(r, "Angle               : ", ResultText(Number(angle)));
  Line(r, "Ball Diameter       : ", ResultText(Number(ball)));
  Line(r, "Measured Height     : ", ResultText(Number(height)));
  Line(r, "Countersink Diameter: ", diameter);
  return r;
}

}  // namespace qbx::calculators
