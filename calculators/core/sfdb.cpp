/*
 * Turns a surface speed and a feed into spindle speed and feed rate for milling, turning, drilling
 * or tapping, and writes the report. Data travels as text: CalculateSfdb reads the boxes, applies
 * the overrides and fills the result labels of the selected tab. SfdbReport then reads those
 * labels back, so it should follow a successful calculation with the same inputs and the same
 * metric setting.
 */
#include "calculators/core/sfdb.h"

#include <charconv>
#include <cmath>

#include "shell/core/numeric_helpers.h"
#include "platform/format/picture_format.h"

namespace qbx::calculators {

namespace {

constexpr double kPi = 3.141592654;
constexpr const char* kCrLf = "\r\n";
constexpr const char* kFeedPicture = "###0.0#";
constexpr const char* kSpeedPicture = "####0";
constexpr const char* kValuePicture = "###0.0#####";

// An infinite or NaN value counts as 0, so the zero checks in CalculateSfdb also stop on it.
double Read(const std::string& text) {
  const double v = shell::LeadingNumber(text);
  return std::isfinite(v) ? v : 0.0;
}

std::string Text(double v, const char* picture) {
  return format::FormatNumber(std::isfinite(v) ? v : 0.0, picture);
}

bool NearZero(double v) { return shell::IsNearZeroDouble(v) != 0; }

// Strips only blanks and tabs; a line break stays and makes IsWholeNumberText refuse the text.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

}  // namespace

dbf::TableSchema SfdbSchema() {
  using dbf::FieldType;
  return {kSfdbFileName,
          {{"NAME", FieldType::Character, 80, 0},
           {"OPER", FieldType::Character, 80, 0},
           {"TOOLMAT", FieldType::Character, 80, 0},
           {"SPEED", FieldType::Numeric, 10, 3},
           {"FEED", FieldType::Numeric, 12, 6},
           {"NOTES", FieldType::Character, 80, 0}}};
}

// Whole means that the entire text is one number, not that it is an integer: "12.5" and "1e3"
// pass, "12x" and "1 2" do not. A sign is stepped over by hand, and a second one is refused.
bool IsWholeNumberText(const std::string& text) {
  std::string t = Trim(text);
  if (t.empty()) return true;
  std::size_t start = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (start == t.size()) return false;
  double v = 0;
  const char* first = t.data() + start;
  const char* last = t.data() + t.size();
  // from_chars takes no sign of its own beyond '-', and no leading '+'.
  if (t[start] == '+' || t[start] == '-') return false;
  auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
  // from_chars also accepts words such as "inf", which the finite check turns down.
  return ec == std::errc() && ptr == last && std::isfinite(v);
}

// Each tab makes its checks before its first write to r, which is what leaves the results
// untouched on a stop. The first bad box in checking order is the one reported.
std::optional<SfdbStop> CalculateSfdb(const SfdbInputs& in, bool metric, SfdbResults& r) {
  if (!IsWholeNumberText(in.speed))
    return SfdbStop{"Speed SFM: \"" + Trim(in.speed) + "\" is not a number.", "SPEED"};
  if (!IsWholeNumberText(in.feed))
    return SfdbStop{"Feed: \"" + Trim(in.feed) + "\" is not a number.", "FEED"};
  // Overrides are percentages added to 100: 10 turns a speed of 100 into 110, and -50 halves it.
  const double s = (1.0 + in.speedOverride / 100.0) * Read(in.speed);
  const double f = (1.0 + in.feedOverride / 100.0) * Read(in.feed);
  // Brings the surface speed to the unit of the diameter, feet to inches or metres to millimetres.
  const double k = metric ? 1000.0 : 12.0;
  switch (in.tab) {
    case SfdbTab::Milling: {
      const double d = Read(in.mtooldia);
      if (NearZero(d)) return SfdbStop{"Zero Tool Diameter", "Mtooldia"};
      const double rpm = s * k / (kPi * d);
      const double n = Read(in.mteeth);
      if (NearZero(n)) return SfdbStop{"Zero Number of teeth", "Mteeth"};
      // The feed is per tooth. In inches, speed 100 and diameter 0.5 give 1200 / 1.5708 = 763.94
      // rpm; 4 teeth at 0.005 then feed 15.28 per minute. The unrounded rpm is used here, unlike
      // in tapping.
      r.mipm = Text(f * n * rpm, kFeedPicture);
      r.mspeed = Text(rpm, kSpeedPicture);
      break;
    }
    case SfdbTab::Turning: {
      const double d = Read(in.ldia);
      if (NearZero(d)) return SfdbStop{"Zero Turned Diameter", "Ldia"};
      const double rpm = s * k / (kPi * d);
      r.lipm = Text(f * rpm, kFeedPicture);
      r.lipr = Text(f, "###0.0###");
      r.lspeed = Text(rpm, kSpeedPicture);
      break;
    }
    case SfdbTab::Drilling: {
      const double d = Read(in.ddia);
      if (NearZero(d)) return SfdbStop{"Zero Drill Diameter", "Ddia"};
      const double rpm = s * k / (kPi * d);
      // The feed counts twice per revolution, so 0.005 advances the drill 0.01 each turn.
      r.dipm = Text(f * 2.0 * rpm, kFeedPicture);
      r.dspeed = Text(rpm, kSpeedPicture);
      break;
    }
    case SfdbTab::Tapping: {
      const double d = Read(in.tpdia);
      if (NearZero(d)) return SfdbStop{"Zero Tap Diameter", "TPdia"};
      const double p = Read(in.tppitch);
      if (NearZero(p)) return SfdbStop{"Zero Pitch Specified", "TPPitch"};
      // The feed follows the spindle speed as printed, so that the feed over
      // the speed is the pitch the tap needs (the feed override does not
      // apply).
      r.tpspeed = Text(s * k / (kPi * d), kSpeedPicture);
      // Must come after tpspeed is written, since it reads that text. Speed 50 on diameter 0.375
      // is 509.3 rpm, printed as 509, and a pitch of 0.0625 gives 31.81. Only the pitch box
      // counts; threads per unit is merely printed in the report.
      r.tpipm = Text(p * Read(r.tpspeed), kFeedPicture);
      break;
    }
  }
  return std::nullopt;
}

// The text keeps at most five decimals, so going there and back can shift a value: 13 gives
// 0.07692, which gives 13.00052.
std::optional<std::string> ReciprocalText(const std::string& text) {
  const float v = static_cast<float>(Read(text));
  if (shell::IsNearZero(v)) return std::nullopt;
  const float r = 1.0f / v;
  return Text(static_cast<double>(r), "###0.0####");
}

std::string SfdbReport(const SfdbInputs& in, const SfdbResults& r, bool metric) {
  // Worked out again from the inputs, because the results hold no overridden speed or feed for all
  // tabs.
  const double s = (1.0 + in.speedOverride / 100.0) * Read(in.speed);
  const double f = (1.0 + in.feedOverride / 100.0) * Read(in.feed);
  std::string out;
  auto line = [&out](const std::string& text) { out += text + kCrLf; };
  // Parses the text and formats it anew, so the report shows the number that was read and not the
  // characters typed.
  auto value = [&line](const char* label, const std::string& text, const char* picture) {
    line(std::string(label) + Text(Read(text), picture));
  };
  // The argument is the text of the feed rate, despite its name; the printed label depends on
  // metric alone.
  auto feedLine = [&](const std::string& label) {
    if (metric)
      value("Feed  MPM          : ", label, "###0.0##");
    else
      value("Feed  IPM          : ", label, "###0.0#");
  };
  line("******** Speed & Feed Database Calculation *********");
  line("");
  line("Material           : " + in.name);
  line("Operation          : " + in.oper);
  line("Tool Material      : " + in.toolmat);
  line("Speed @" + Text(in.speedOverride, "00") + "% Override: " + Text(s, kValuePicture));
  line("Feed  @" + Text(in.feedOverride, "00") + "% Override: " + Text(f, kValuePicture));
  switch (in.tab) {
    case SfdbTab::Milling:
      value("Tool Diameter      : ", in.mtooldia, kValuePicture);
      value("Number of Teeth    : ", in.mteeth, "#######");
      value("Speed RPM          : ", r.mspeed, "######");
      feedLine(r.mipm);
      break;
    case SfdbTab::Turning:
      value("Turned Diameter    : ", in.ldia, kValuePicture);
      value("Speed RPM          : ", r.lspeed, "######");
      feedLine(r.lipm);
      line("Feed  IPR          : " + Text(f, kValuePicture));
      break;
    case SfdbTab::Drilling:
      value("Drill Diameter     : ", in.ddia, kValuePicture);
      value("Speed RPM          : ", r.dspeed, "######");
      feedLine(r.dipm);
      break;
    case SfdbTab::Tapping:
      value("Tap Diameter       : ", in.tpdia, kValuePicture);
      value("Threads Per Unit   : ", in.tptpi, "######");
      value("Thread Pitch       : ", in.tppitch, kValuePicture);
      value("Speed RPM          : ", r.tpspeed, "######");
      feedLine(r.tpipm);
      break;
  }
  line("");
  line("Notes: ");
  line(in.notes);
  return out;
}

}  // namespace qbx::calculators
