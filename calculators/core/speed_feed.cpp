/*
 * Reads the dialog's texts as doubles, derives the dependent values from the box that changed, and
 * writes the results back as text into the same structure. The report parses those texts again
 * rather than calculating, so it needs a recalculation first to show current times.
 */
#include "calculators/core/speed_feed.h"

#include <cmath>

#include "calculators/core/composed_report.h"
#include "shell/core/numeric_helpers.h"
#include "platform/format/picture_format.h"

namespace qbx::calculators {

namespace {

constexpr double kPi = 3.141592654;
constexpr const char* kPicture = "###0.0#####";
constexpr double kDivisorFloor = 1e-12;

double Read(const std::string& text) {
  const double v = shell::LeadingNumber(text);
  return std::isfinite(v) ? v : 0.0;
}

std::string Text(double v, const char* picture = kPicture) {
  return format::FormatNumber(std::isfinite(v) ? v : 0.0, picture);
}

bool Divisible(double d) { return std::isfinite(d) && std::fabs(d) > kDivisorFloor; }

}  // namespace

SpeedFeedTexts DefaultSpeedFeedTexts() {
  SpeedFeedTexts t;
  t.toolDia = "1.0";
  t.nteeth = "4";
  t.chipLoad = "0.004";
  t.fpm = "100.0";
  t.cutlen = "1.0";
  t.radialDepth = "0.25000";
  return t;
}

std::string CutTimeText(const char* prefix, double minutes) {
  // The fraction of a minute becomes seconds: 2.5 gives 2 Minutes, 30 Seconds.
  const double whole = std::floor(minutes);
  return std::string(prefix) + format::FormatNumber(whole, "###0") + " Minutes, " +
         format::FormatNumber(60.0 * (minutes - whole), "###0") + " Seconds";
}

void RecalcSpeedFeed(SpeedFeedTexts& t, ChangedField changed, bool metric, bool milling) {
  double rpm = Read(t.rpm), fpm = Read(t.fpm), ipm = Read(t.ipm), ipr = Read(t.ipr);
  const double n = Read(t.nteeth), d = Read(t.toolDia), l = Read(t.cutlen), ae = Read(t.radialDepth);
  double cl = Read(t.chipLoad);
  // Length units per unit of surface speed: 1000 millimetres to the metre, or 12 inches to the
  // foot.
  const double k = metric ? 1000.0 : 12.0;

  switch (changed) {
    case ChangedField::Primary:
      if (Divisible(d)) {
        // 100 feet a minute on a 1 inch diameter is 100 * 12 / pi = 381.97 rpm; 4 teeth at 0.004
        // then feed 0.016 a revolution, or 6.11 a minute.
        rpm = fpm * k / (kPi * d);
        ipm = rpm * (cl * n);
        ipr = cl * n;
      }
      break;
    case ChangedField::Rpm:
      // The feed per revolution depends on chip load and teeth alone, so a new rpm leaves it as
      // read.
      ipm = rpm * (cl * n);
      fpm = rpm * kPi * d / k;
      break;
    case ChangedField::Ipm:
      // Both divisors are tested before either assignment, so the feed per revolution and the chip
      // load change together or not at all.
      if (Divisible(rpm) && Divisible(n)) {
        ipr = ipm / rpm;
        cl = ipr / n;
      }
      break;
    case ChangedField::Ipr:
      if (Divisible(n)) {
        ipm = rpm * ipr;
        cl = ipr / n;
      }
      break;
    case ChangedField::RadialDepth:
      break;
  }

  // A feed this close to zero gives time 0 instead of a huge or infinite one.
  const double time = std::fabs(ipm) > 0.00001 ? l / ipm : 0.0;
  double aipm = 0.0;
  // Below half the diameter d / ae exceeds 2, so s is greater than 1 and can divide.
  if (milling && ae > 0.0 && ae < d / 2.0) {
    const double s = shell::SafeSqrt(d / ae - 1.0);
    // With d = 1 and ae = 0.25 the factor is 2 / sqrt(3) = 1.1547, which lifts a chip load of
    // 0.004 to 0.004619.
    const double acl = cl * (0.5 * d / ae) / s;
    aipm = rpm * (n * acl);
    t.adjustedChipLoad = Text(acl);
    t.adjustedIpm = Text(aipm);
  } else if (milling && ae > 0.0) {
    // At half the diameter or more the chip is as thick as the chip load:
    // no thinning, the adjusted values are the plain ones.
    aipm = ipm;
    t.adjustedChipLoad = Text(cl);
    t.adjustedIpm = Text(ipm);
  } else {
    // For turning, or a depth of zero or less, aipm stays 0 and so does the adjusted time.
    t.adjustedChipLoad = "0.0";
    t.adjustedIpm = "0.0";
  }

  // Cut length and radial depth are inputs alone and keep the text they came with.
  t.rpm = Text(rpm);
  t.fpm = Text(fpm);
  t.ipr = Text(ipr);
  t.ipm = Text(ipm);
  t.nteeth = Text(n, "###0.0");
  t.toolDia = Text(d);
  t.chipLoad = Text(cl);

  const double adjustedTime = std::fabs(aipm) > 0.00001 ? l / aipm : 0.0;
  t.cutTime = CutTimeText("Cut Time= ", std::isfinite(time) ? time : 0.0);
  t.adjustedCutTime =
      CutTimeText("Adjusted Cut Time= ", std::isfinite(adjustedTime) ? adjustedTime : 0.0);
}

std::string SpeedFeedReport(const SpeedFeedTexts& t, bool milling) {
  std::string r = "******** Speed & Feed Calculation *********";
  r += kLineBreak;
  auto line = [&r](const char* label, const std::string& value) {
    r.append(label).append(value).append(kLineBreak);
  };
  if (milling) {
    line("Tool Diameter      : ", Text(Read(t.toolDia)));
    line("Number of Teeth    : ", Text(Read(t.nteeth)));
    line("Chip Load Per Tooth: ", Text(Read(t.chipLoad)));
  } else {
    line("Turned Diameter   : ", Text(Read(t.toolDia)));
  }
  line("RPM                : ", Text(Read(t.rpm), "###0"));
  line("FPM                : ", Text(Read(t.fpm)));
  line("IPM                : ", Text(Read(t.ipm)));
  line("IPR                : ", Text(Read(t.ipr)));
  line("Cut Length         : ", Text(Read(t.cutlen)));
  r.append(t.cutTime).append(kLineBreak);
  if (milling) {
    r.append("Chip Thining Information:").append(kLineBreak);
    line("Radial Depth of Cut: ", Text(Read(t.radialDepth)));
    line("Adjusted Chip Load : ", Text(Read(t.adjustedChipLoad)));
    line("Adjusted IPM       : ", Text(Read(t.adjustedIpm)));
    r.append(t.adjustedCutTime).append(kLineBreak);
  }
  return r;
}

}  // namespace qbx::calculators
