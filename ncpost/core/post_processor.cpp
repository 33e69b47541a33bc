#include "ncpost/core/post_processor.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "shell/core/numeric_helpers.h"
#include "platform/format/picture_format.h"
#include "ncpost/core/arc_geometry.h"
#include "ncpost/core/arc_tolerance.h"
#include "ncpost/core/motion_codes.h"
#include "ncpost/core/number_word.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::ncpost {

namespace {

using toolpath::ToolpathReader;
using toolpath::ToolpathRecord;
using toolpath::ReadOutcome;

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kDxfPattern = "###0.0#######";
constexpr std::string_view kListPattern = "##0.00000";
constexpr int kListDecimals = 5;
constexpr std::string_view kListHeader =
    "#    MODE      X        Y        Z         F         XC       YC";
constexpr double kRadToDeg = 57.29577951;
// Integer output units stay exact through a double up to 2^53.
constexpr double kMaxExactUnits = 9007199254740992.0;

// Ends the post: the reason names what could not be done.
struct PostStop {
  std::string reason;
};

std::string Decimal(long long n) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  (void)ec;
  return std::string(buffer, end);
}

void AppendDecimal(std::string& out, long long n) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
  (void)ec;
  out.append(buffer, end);
}

// shell::IsNearZero(value - previous) is false, without the call.
bool Changed(float value, float previous) { return !(std::fabs(value - previous) < 0.00005f); }

float Checked(float value) {
  if (!std::isfinite(value)) throw PostStop{"a value is beyond the single-precision range"};
  return value;
}

// 10 to the power n as a double.
double PowerOfTen(int n) {
  static const std::array<double, 23> exact = [] {
    std::array<double, 23> t{};
    double p = 1;
    for (double& v : t) {
      v = p;
      p *= 10;
    }
    return t;
  }();
  return n >= 0 && n < 23 ? exact[n] : std::pow(10.0, n);
}

// Rounds a value to whole units of the output's last decimal place, the
// way the number words round it.
struct UnitRounder {
  std::string pattern;  // the pattern that rounds so
  double scale = 1;     // 10^decimals
  bool quick = false;   // decimals of at most 12: see OutputUnits
};

UnitRounder UnitPattern(int decimals) {
  UnitRounder r;
  r.pattern = decimals <= 0 ? std::string("0") : "0." + std::string(decimals, '0');
  r.scale = PowerOfTen(std::max(decimals, 0));
  r.quick = decimals <= 12;
  return r;
}

// value in whole output units (rounded half away from zero, as written).
int64_t OutputUnits(double value, const UnitRounder& rounder) {
  // A single times 10^12 or less is exact in a double (24 bits and 5^12 <
  // 2^28), and so is its rounding half away from zero: the units the
  // pattern gives. Other values below 2^40 units are off by less than 2^-12
  // units in the product: where that cannot move them across a half unit
  // the rounding is the pattern's too; those close to a half take the
  // pattern.
  if (rounder.quick && std::isfinite(value)) {
    const double scaled = std::fabs(value) * rounder.scale;
    if (scaled < 4503599627370496.0) {  // 2^52
      // Below 2^52 scaled + 0.5 is exact: its whole part is the rounding.
      const double rounded = static_cast<double>(static_cast<uint64_t>(scaled + 0.5));
      const bool single = static_cast<double>(static_cast<float>(value)) == value;
      if (single || (scaled < 1099511627776.0 &&  // 2^40
                     std::fabs(std::fabs(scaled - rounded) - 0.5) >= 1e-3)) {
        const auto units = static_cast<int64_t>(rounded);
        return value < 0 ? -units : units;
      }
    }
  }
  const std::string text = format::FormatNumber(value, rounder.pattern);
  bool negative = false;
  std::string digits;
  digits.reserve(text.size());
  for (char c : text) {
    if (c == '-') {
      negative = true;
    } else if (c >= '0' && c <= '9') {
      if (c == '0' && digits.empty()) continue;
      digits += c;
    } else if (c != '.') {
      throw PostStop{"a value cannot be written with the output's digits"};
    }
  }
  if (digits.empty()) return 0;
  int64_t units = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), units);
  (void)ptr;
  if (ec != std::errc() || static_cast<double>(units) > kMaxExactUnits) {
    throw PostStop{"a value is too large for the output's digits"};
  }
  return negative ? -units : units;
}

const char* FormatName(int format) {
  switch (format) {
    case 1: return "Decimal";
    case 2: return "Leading Zeros";
    case 3: return "Trailing Zeros";
    default: return "Leading and Trailing Zeros";
  }
}

std::string Setting(const char* key, int value) { return key + shell::SignedNumberText(value); }

// One axis of the machine as the control sees it.
struct AxisState {
  bool known = false;  // a word has been written for it
  float target = 0;    // the tool-path value last written (before any X factor)
  int64_t units = 0;   // incremental: the control's position in output units
};

struct Position {
  float x = 0, y = 0, z = 0;
};

class Poster {
 public:
  Poster(const MachineSettings& s, float tolerance, PostSink& sink)
      : s_(s),
        sink_(sink),
        pieceBytes_(std::max<std::size_t>(sink.PieceBytes(), 1)),
        tolerance_(tolerance),
        coord_(s.FORMAT, s.DIGL, s.DIGR),
        feed_(s.FORMAT, s.DIGL, s.FDIGITS),
        feedUnitPattern_(UnitPattern(feed_.Decimals())),
        unitPattern_(UnitPattern(coord_.Decimals())),
        unitScale_(PowerOfTen(coord_.Decimals())),
        listUnitPattern_(UnitPattern(kListDecimals)),
        listScale_(PowerOfTen(kListDecimals)) {
    gcode_ = s.MTYPE == kMill || s.MTYPE == kLathe || s.MTYPE == kBendixMill;
    lathe_ = s.MTYPE == kLathe;
    bendix_ = s.MTYPE == kBendixMill;
    absolute_ = s.Absolute != 0;
    seq_ = s.STARTSEQ;
    if (lathe_) {
      switch (s.LXFORMAT) {
        case 0: xFactor_ = 2.0f; break;
        case 2: xFactor_ = -1.0f; break;
        case 3: xFactor_ = -2.0f; break;
        default: xFactor_ = 1.0f; break;
      }
      mirrored_ = xFactor_ < 0;
    }
  }

  PostResult Run(ToolpathReader& reader, const PostPositionProgress& progress);

 private:
  // Output.
  // Hands the text on in whole pieces; all: the rest too.
  void Pass(bool all = false);
  void Line(std::string_view line) {
    out_ += line;
    out_ += kCrLf;
  }
  void BeginBlock();
  void EndBlock();
  void AppendNumber(const NumberWordFormat& f, double value);
  const std::string& MotionWord(int code) const;

  // G-code.
  void GcodeHeader();
  void GcodeRecord(const ToolpathRecord& r);
  void CancelBlock();
  void AxisWord(char letter, AxisState& axis, float value, float factor);
  void ArcWords(const ToolpathRecord& r);
  float WrittenArcRadius(PlanePoint p0, PlanePoint p1, float radius) const;
  void CycleRecord(const ToolpathRecord& r);
  void RefuseCycle(const ToolpathRecord& r, float bottom);
  void RefuseFeed(int code, float feed);
  void EmitMotion(int code, float feed, bool motionWord, std::string_view prefix = {});
  bool FeedChanged(float feed) const { return !feedKnown_ || Changed(feed, lastFeed_); }
  void LinearArc(const ToolpathRecord& r);
  void MoveWords(const ToolpathRecord& r, bool withZ = true);

  // DXF and listing.
  void DxfRecord(const ToolpathRecord& r);
  void DxfLine(float sx, float sy, float sz, float ex, float ey, float ez);
  void DxfValue(const char* group, float value);
  void ListRecord(const ToolpathRecord& r);
  void ListValue(std::string& line, double value);
  double ListedOut(int axis, float value);

  const MachineSettings& s_;
  PostSink& sink_;
  const std::size_t pieceBytes_;
  bool sinkFailed_ = false;
  const float tolerance_;
  long long dxfChords_ = 0;  // chords of a DXF in lathe orientation so far
  NumberWordFormat coord_;
  NumberWordFormat feed_;
  UnitRounder feedUnitPattern_;
  const UnitRounder unitPattern_;
  const double unitScale_;
  const UnitRounder listUnitPattern_;
  const double listScale_;

  bool gcode_ = false, lathe_ = false, bendix_ = false, absolute_ = true;
  float xFactor_ = 1.0f;
  bool mirrored_ = false;  // a lathe whose X words change sign

  std::string out_;
  std::string words_;  // the words of the block being built
  long long seq_ = 0;
  int modal_ = -1;     // the code of the last block written
  Position prev_;      // the previous record's position (tool-path frame)
  std::array<AxisState, 3> axes_{};  // output X, Y (mill) and Z
  bool feedKnown_ = false;
  float lastFeed_ = 0;
  // The drill cycle in force: the words last written for it. In absolute
  // mode Z and R hold the hole bottom and the R plane; in incremental mode
  // the written increments in output units (Z from the R plane, R from the
  // level where the series started, levelUnits_).
  float lastBottom_ = 0, lastRetract_ = 0, lastPeck_ = 0;
  int64_t lastZWord_ = 0, lastRWord_ = 0, levelUnits_ = 0;
  bool skipped_ = false;  // the last record was skipped (negative code)

  // Listing.
  int32_t listCounter_ = 0;
  std::array<int64_t, 3> listUnits_{};
};

void Poster::Pass(bool all) {
  if (out_.size() < pieceBytes_ && !all) return;
  std::size_t at = 0;
  const auto send = [&](std::size_t bytes) {
    if (!sinkFailed_ && !sink_.Write(std::string_view(out_.data() + at, bytes))) sinkFailed_ = true;
    at += bytes;
  };
  while (out_.size() - at >= pieceBytes_) send(pieceBytes_);
  if (all && at < out_.size()) send(out_.size() - at);
  out_.erase(0, at);
  if (sinkFailed_) throw PostStop{"the posted text cannot be written"};
}

void Poster::BeginBlock() {
  if (!s_.SequenceOn) return;
  const long long next = seq_ + s_.STARTSEQ;
  if (next > std::numeric_limits<int32_t>::max() || next < std::numeric_limits<int32_t>::min()) {
    throw PostStop{"the sequence number passes the 32-bit range"};
  }
  out_ += 'N';
  AppendDecimal(out_, seq_);
  seq_ = next;
}

void Poster::EndBlock() {
  if (bendix_) out_ += '$';
  out_ += kCrLf;
}

void Poster::AppendNumber(const NumberWordFormat& f, double value) {
  if (!f.Append(words_, value)) throw PostStop{"a number word cannot be written in this format"};
}

const std::string& Poster::MotionWord(int code) const {
  static thread_local std::string other;
  switch (code) {
    case 0: return s_.RAPCODE;
    case 1: return s_.LINCODE;
    // A lathe with a negative X factor writes the mirror image of the path,
    // which turns the other way.
    case 2: return mirrored_ ? s_.CCWCODE : s_.CWCODE;
    case 3: return mirrored_ ? s_.CWCODE : s_.CCWCODE;
    default:
      other = "G" + Decimal(code);
      return other;
  }
}

void Poster::GcodeHeader() {
  BeginBlock();
  out_ += absolute_ ? "G90" : "G91";
  EndBlock();
}

void Poster::CancelBlock() {
  BeginBlock();
  out_ += "G80";
  EndBlock();
}

// Appends letter and the word of value (times factor): the absolute value,
// or the increment from the control's rounded position.
void Poster::AxisWord(char letter, AxisState& axis, float value, float factor) {
  words_ += letter;
  const float scaled = Checked(value * factor);
  if (absolute_) {
    AppendNumber(coord_, scaled);
  } else {
    const int64_t target = OutputUnits(scaled, unitPattern_);
    AppendNumber(coord_, static_cast<double>(target - axis.units) / unitScale_);
    axis.units = target;
  }
  axis.known = true;
  axis.target = value;
}

void Poster::MoveWords(const ToolpathRecord& r, bool withZ) {
  const bool redundant = s_.REDUN != 0;
  if (lathe_) {
    AxisState& x = axes_[0];
    AxisState& z = axes_[2];
    if (!x.known || Changed(r.y, x.target) || redundant) AxisWord('X', x, r.y, xFactor_);
    if (withZ && (!z.known || Changed(r.x, z.target))) AxisWord('Z', z, r.x, 1.0f);
  } else {
    AxisState& x = axes_[0];
    AxisState& y = axes_[1];
    AxisState& z = axes_[2];
    if (!x.known || Changed(r.x, x.target) || redundant) AxisWord('X', x, r.x, 1.0f);
    if (!y.known || Changed(r.y, y.target) || redundant) AxisWord('Y', y, r.y, 1.0f);
    if (withZ && (!z.known || Changed(r.z, z.target))) AxisWord('Z', z, r.z, 1.0f);
  }
}

void Poster::ArcWords(const ToolpathRecord& r) {
  const PlanePoint p0{prev_.x, prev_.y};
  const PlanePoint p1{r.x, r.y};
  const PlanePoint c{r.centerX, r.centerY};
  int type = s_.ARCTYPE;
  if (type == 5) {
    const float sweep = ArcSweep(p0, p1, c, r.code);
    if (IsFullCircleSweep(sweep)) {
      type = 1;  // a full circle: R cannot describe it
    } else {
      words_ += 'R';
      AppendNumber(coord_, Checked(WrittenArcRadius(p0, p1, SignedArcRadius(p1, c, sweep))));
      return;
    }
  }
  // Centre offsets along the tool-path frame's first (a) and second (b) axes.
  float ia = 0, ib = 0;
  switch (type) {
    case 1: ia = c.a - p0.a; ib = c.b - p0.b; break;
    case 2: ia = p0.a - c.a; ib = p0.b - c.b; break;
    case 3: ia = std::fabs(c.a - p0.a); ib = std::fabs(c.b - p0.b); break;
    default: ia = c.a; ib = c.b; break;  // 4: the absolute centre
  }
  if (lathe_) {
    // The lathe's X is the second axis: I follows the X words' sign (type 4:
    // the whole factor, as an absolute X); K is the first axis, never scaled.
    const float sign = xFactor_ > 0 ? 1.0f : -1.0f;
    words_ += 'I';
    AppendNumber(coord_, Checked(ib * (type == 4 ? xFactor_ : sign)));
    words_ += 'K';
    AppendNumber(coord_, Checked(ia));
  } else {
    words_ += 'I';
    AppendNumber(coord_, Checked(ia));
    words_ += 'J';
    AppendNumber(coord_, Checked(ib));
  }
}

// The R of a half circle is half its chord: with the end points rounded to
// the output's places they can lie a little further apart than twice the R
// as written, and the control refuses the arc ("radius too small to reach
// end point"). Such an R is raised to half the chord as written, rounded up.
float Poster::WrittenArcRadius(PlanePoint p0, PlanePoint p1, float radius) const {
  const double unit = 1.0 / unitScale_;
  const double bFactor = lathe_ ? xFactor_ : 1.0;
  const auto written = [&](double v) {
    return static_cast<double>(OutputUnits(v, unitPattern_)) * unit;
  };
  const double da = written(p1.a) - written(p0.a);
  const double db = (written(p1.b * bFactor) - written(p0.b * bFactor)) / bFactor;
  const double half = std::hypot(da, db) / 2;
  if (written(std::fabs(radius)) >= half) return radius;
  const double raised = std::ceil(half * unitScale_ - 1e-9) * unit;
  return static_cast<float>(std::copysign(raised, static_cast<double>(radius)));
}

std::string ShortNumber(float value) { return format::FormatNumber(value, "0.0###"); }

// Holes that every control refuses stop the post: a bottom that is not below
// its R plane, a peck of 0 or less. Both are compared as written (rounded to
// the output's last place); values a whole unit apart need no rounding.
void Poster::RefuseCycle(const ToolpathRecord& r, float bottom) {
  const double unit = 1.0 / unitScale_;
  if (!(bottom < r.retractZ - unit) &&
      OutputUnits(bottom, unitPattern_) >= OutputUnits(r.retractZ, unitPattern_)) {
    throw PostStop{"drill cycle: the hole bottom Z " + ShortNumber(r.z) +
                   " is not below its R plane " + ShortNumber(r.retractZ)};
  }
  if (r.code == toolpath::kPeckCycle && !(r.peckDepth >= unit) &&
      OutputUnits(r.peckDepth, unitPattern_) <= 0) {
    throw PostStop{"drill cycle: code 83 needs a peck depth Q above 0, not " +
                   ShortNumber(r.peckDepth)};
  }
}

// Every control stops on a feed move, arc or drill cycle at F0 or below: a
// feed that is written as 0 or less (rounded to the feed's digits) stops the
// post. Feeds of a whole unit or more need no rounding.
void Poster::RefuseFeed(int code, float feed) {
  if (feed >= 1.0f || OutputUnits(feed, feedUnitPattern_) > 0) return;
  std::string written;
  feed_.Append(written, feed);
  throw PostStop{"code " + Decimal(code) + " needs a feed F above 0, not " + ShortNumber(feed) +
                 (written.empty() ? std::string() : " (written F" + written + ")")};
}

// A drill cycle block. A series of cycle blocks starts after a block of any
// other code or a G80; its first block, and a block whose cycle code differs
// from the one before it, carry Z and R (and Q for 83) whatever their values,
// since the control starts a new cycle there. Later blocks carry them when
// they change.
//
// Absolute: Z is the hole bottom, R the R plane, as read. The control leaves
// the tool at a retract level of its own, so Z is unknown afterwards.
// Incremental: the first block of a series carries G99, so the tool returns
// to the R plane after every hole; R is the R plane minus the level where the
// series started, Z the hole bottom minus the R plane. Afterwards the tool
// stands at the R plane.
// Q is the peck depth as read: an increment in both modes.
void Poster::CycleRecord(const ToolpathRecord& r) {
  const int code = r.code;
  if (lathe_ && !absolute_) {
    throw PostStop{"drill cycle: code " + Decimal(code) +
                   " cannot be posted for a lathe in incremental mode"};
  }
  const bool startsSeries = !toolpath::CarriesCycleFields(modal_);
  const bool restate = startsSeries || code != modal_;
  const float bottom = Checked(lathe_ ? r.x : r.z);
  (void)Checked(r.retractZ);
  if (!lathe_) RefuseCycle(r, bottom);

  words_.clear();
  MoveWords(r, false);
  AxisState& zAxis = axes_[2];
  int64_t retractUnits = 0;
  if (absolute_) {
    if (restate || Changed(bottom, lastBottom_)) {
      words_ += 'Z';
      AppendNumber(coord_, bottom);
      lastBottom_ = bottom;
    }
    if (restate || Changed(r.retractZ, lastRetract_)) {
      words_ += 'R';
      AppendNumber(coord_, r.retractZ);
      lastRetract_ = r.retractZ;
    }
  } else {
    if (startsSeries) levelUnits_ = zAxis.units;
    retractUnits = OutputUnits(r.retractZ, unitPattern_);
    const int64_t zWord = OutputUnits(bottom, unitPattern_) - retractUnits;
    const int64_t rWord = retractUnits - levelUnits_;
    if (restate || zWord != lastZWord_) {
      words_ += 'Z';
      AppendNumber(coord_, static_cast<double>(zWord) / unitScale_);
      lastZWord_ = zWord;
    }
    if (restate || rWord != lastRWord_) {
      words_ += 'R';
      AppendNumber(coord_, static_cast<double>(rWord) / unitScale_);
      lastRWord_ = rWord;
    }
  }
  if (code == toolpath::kPeckCycle && (restate || Changed(r.peckDepth, lastPeck_))) {
    words_ += 'Q';
    AppendNumber(coord_, r.peckDepth);
    lastPeck_ = r.peckDepth;
  }
  if (words_.empty()) return;  // the same hole again: the code stays in force
  const bool retractToR = startsSeries && !absolute_;
  EmitMotion(code, r.feed, restate || bendix_, retractToR ? "G99" : "");
  if (absolute_) {
    zAxis.known = false;
  } else {
    zAxis.known = true;
    zAxis.units = retractUnits;
    zAxis.target = r.retractZ;
  }
}

// Writes the block of words_ for code: N, motion word, words, F, "$".
void Poster::EmitMotion(int code, float feed, bool motionWord, std::string_view prefix) {
  if (code != 0 && FeedChanged(feed)) {
    RefuseFeed(code, feed);
    words_ += 'F';
    AppendNumber(feed_, feed);
    feedKnown_ = true;
    lastFeed_ = feed;
  }
  BeginBlock();
  out_ += prefix;
  if (motionWord) out_ += MotionWord(code);
  out_ += words_;
  EndBlock();
  modal_ = code;
}

void Poster::LinearArc(const ToolpathRecord& r) {
  const PlanePoint p0{prev_.x, prev_.y};
  const PlanePoint p1{r.x, r.y};
  const PlanePoint c{r.centerX, r.centerY};
  const ChordPlan plan = PlanChords(p0, p1, c, r.code, tolerance_);
  if (plan.count == 1) {
    // Too small to split: one straight move to the end.
    words_.clear();
    MoveWords(r);
    if (!words_.empty()) EmitMotion(1, r.feed, modal_ != 1 || bendix_);
    return;
  }
  AxisState& zAxis = axes_[2];
  const bool spreadZ = !lathe_ && (!zAxis.known || Changed(r.z, zAxis.target));
  // Where the tool stands: after a drill cycle that is not the hole bottom.
  const double z0 = zAxis.known ? zAxis.target : prev_.z;
  for (int k = 1; k <= plan.count; ++k) {
    const bool last = k == plan.count;
    const PlanePoint p = last ? p1 : ChordPoint(plan, c, k);
    words_.clear();
    if (lathe_) {
      AxisWord('X', axes_[0], p.b, xFactor_);
      AxisWord('Z', axes_[2], p.a, 1.0f);
    } else {
      AxisWord('X', axes_[0], p.a, 1.0f);
      AxisWord('Y', axes_[1], p.b, 1.0f);
      if (spreadZ) {
        const float z = last ? r.z : static_cast<float>(z0 + (r.z - z0) * k / plan.count);
        AxisWord('Z', zAxis, z, 1.0f);
      }
    }
    if (k == 1) {
      EmitMotion(1, r.feed, modal_ != 1 || bendix_);
    } else {
      BeginBlock();
      if (bendix_) out_ += s_.LINCODE;
      out_ += words_;
      EndBlock();
    }
    Pass();
  }
  modal_ = 1;
}

void Poster::GcodeRecord(const ToolpathRecord& r) {
  const int code = r.code;
  if (code == toolpath::kCycleCancel) {
    CancelBlock();
    modal_ = code;
  } else if (code < 0) {
    skipped_ = true;  // no output, no update
    return;
  } else if (code > 3 && !toolpath::CarriesCycleFields(code)) {
    // No tool-path writer makes such a record, and its "G" word could be
    // anything on the control (code 91 would switch to incremental).
    throw PostStop{"code " + Decimal(code) + " is not a motion the post can write (0 to 3, 80 to 89)"};
  } else if (toolpath::CarriesCycleFields(code)) {
    CycleRecord(r);
  } else if (toolpath::CarriesArcCentre(code) && s_.ARCTYPE == 6) {
    LinearArc(r);
  } else {
    words_.clear();
    MoveWords(r);
    if (toolpath::CarriesArcCentre(code)) {
      ArcWords(r);
      if (bendix_) words_ += code == 2 ? "D0" : "D1";
    }
    // A record without words leaves the code of the last block in force.
    if (!words_.empty()) EmitMotion(code, r.feed, code != modal_ || bendix_);
  }
  prev_ = Position{r.x, r.y, r.z};
}

void Poster::DxfValue(const char* group, float value) {
  out_ += group;
  out_ += kCrLf;
  out_ += format::FormatNumber(value, kDxfPattern);
  out_ += kCrLf;
}

void Poster::DxfLine(float sx, float sy, float sz, float ex, float ey, float ez) {
  out_ += "  0\r\nLINE\r\n  8\r\nQB\r\n";
  DxfValue(" 10", sx);
  DxfValue(" 20", sy);
  DxfValue(" 30", sz);
  DxfValue(" 11", ex);
  DxfValue(" 21", ey);
  DxfValue(" 31", ez);
}

void Poster::DxfRecord(const ToolpathRecord& r) {
  if (r.code < 0) {
    skipped_ = true;  // no entity, and the pen stays where it was
    return;
  }
  const bool mill = absolute_;
  // End and start points in the drawing's frame: mill X, Y, Z; lathe Z, X, Y.
  const float ex = mill ? r.x : r.z, ey = mill ? r.y : r.x, ez = mill ? r.z : r.y;
  const float sx = mill ? prev_.x : prev_.z, sy = mill ? prev_.y : prev_.x,
              sz = mill ? prev_.z : prev_.y;
  const int code = r.code;
  if (code == 1) {
    DxfLine(sx, sy, sz, ex, ey, ez);
  } else if (toolpath::CarriesArcCentre(code) && mill) {
    const bool full = shell::IsNearZero(ex - sx) && shell::IsNearZero(ey - sy);
    const float radius = std::fabs(shell::PointDistance(ex, ey, r.centerX, r.centerY));
    out_ += full ? "  0\r\nCIRCLE\r\n  8\r\nQB\r\n" : "  0\r\nARC\r\n  8\r\nQB\r\n";
    DxfValue(" 10", r.centerX);
    DxfValue(" 20", r.centerY);
    DxfValue(" 40", radius);
    if (!full) {
      const float as = static_cast<float>(
          shell::DirectionAngle(sx - r.centerX, sy - r.centerY) * kRadToDeg);
      const float ae = static_cast<float>(
          shell::DirectionAngle(ex - r.centerX, ey - r.centerY) * kRadToDeg);
      // The entity runs counter-clockwise from its 50 angle to its 51 angle.
      DxfValue(" 50", code == 3 ? as : ae);
      DxfValue(" 51", code == 3 ? ae : as);
    }
  } else if (toolpath::CarriesArcCentre(code)) {
    // Lathe orientation: the arc lies in the tool path's X-Y plane, which the
    // drawing shows as its Y-Z plane; it is drawn as chords in that frame.
    const PlanePoint p0{prev_.x, prev_.y};
    const PlanePoint p1{r.x, r.y};
    const PlanePoint c{r.centerX, r.centerY};
    const ChordPlan plan = PlanChords(p0, p1, c, code, tolerance_);
    // Whatever was counted before the post, the chords written never pass
    // the chord budget.
    dxfChords_ += plan.count;
    if (dxfChords_ > kPostChordBudget) {
      throw PostStop{"the arcs would need more than 10,000,000 chords"};
    }
    float fx = sx, fy = sy, fz = sz;
    for (int k = 1; k <= plan.count; ++k) {
      const bool last = k == plan.count;
      const PlanePoint p = last ? p1 : ChordPoint(plan, c, k);
      const float z = last ? r.z
                           : static_cast<float>(prev_.z + (static_cast<double>(r.z) - prev_.z) * k /
                                                              plan.count);
      DxfLine(fx, fy, fz, z, p.a, p.b);
      Pass();
      fx = z;
      fy = p.a;
      fz = p.b;
    }
  } else if (code > 80 && code <= 90) {
    out_ += "  0\r\nPOINT\r\n  8\r\nQB\r\n";
    DxfValue(" 10", ex);
    DxfValue(" 20", ey);
    DxfValue(" 30", ez);
  }
  prev_ = Position{r.x, r.y, r.z};
}

void Poster::ListValue(std::string& line, double value) {
  line += format::FormatNumber(value, kListPattern);
}

// The listed X, Y or Z: the value, or in incremental mode its distance from
// the last listed position as listed (so the listed distances add up).
double Poster::ListedOut(int axis, float value) {
  if (absolute_) return value;
  const int64_t units = OutputUnits(value, listUnitPattern_);
  const int64_t step = units - listUnits_[axis];
  listUnits_[axis] = units;
  return static_cast<double>(step) / listScale_;
}

void Poster::ListRecord(const ToolpathRecord& r) {
  const int code = r.code;
  if (code < 0) {
    skipped_ = true;
    return;
  }
  if (code != toolpath::kCycleCancel) {
    if (listCounter_ == std::numeric_limits<int32_t>::max()) {
      throw PostStop{"the listing has more lines than its counter can number"};
    }
    ++listCounter_;
    std::string& line = words_;
    line.clear();
    line += format::FormatNumber(listCounter_, "0000 ");
    switch (code) {
      case 0: line += "RAPID "; break;
      case 1: line += "LINEAR"; break;
      case 2: line += "CW    "; break;
      case 3: line += "CCW   "; break;
      default:
        if (code > 80) {
          line += "DRILL ";
        } else {
          // Codes no tool-path writer produces: the code itself.
          std::string mode = "CODE" + Decimal(code);
          if (mode.size() < 6) mode.append(6 - mode.size(), ' ');
          line += mode;
        }
        break;
    }
    line += "    ";
    ListValue(line, ListedOut(0, r.x));
    line += "  ";
    ListValue(line, ListedOut(1, r.y));
    line += "  ";
    ListValue(line, ListedOut(2, r.z));
    line += "  ";
    ListValue(line, r.feed);
    if (toolpath::CarriesArcCentre(code)) {
      line += "  ";
      ListValue(line, r.centerX);
      line += "  ";
      ListValue(line, r.centerY);
    }
    Line(line);
  }
  prev_ = Position{r.x, r.y, r.z};
}

PostResult Poster::Run(ToolpathReader& reader, const PostPositionProgress& progress) {
  PostResult result;
  out_.reserve(pieceBytes_ + 4096);
  words_.reserve(256);

  const bool dxf = s_.MTYPE == kDxfFile;
  if (gcode_) {
    GcodeHeader();
  } else if (dxf) {
    out_ += "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  } else {
    Line(kListHeader);
  }

  ToolpathRecord record;
  try {
    for (;;) {
      Pass();
      const ReadOutcome outcome = reader.Next(record);
      if (outcome == ReadOutcome::kEndLine) break;
      if (outcome == ReadOutcome::kEndOfText) {
        if (skipped_) {
          throw PostStop{"the file ends after a skipped record (negative code) without its end line"};
        }
        break;
      }
      if (outcome == ReadOutcome::kFault) {
        const toolpath::ReadFault& f = reader.Fault();
        std::string reason = "field " + f.field + ": ";
        if (!f.token.empty()) reason += "\"" + f.token + "\" ";
        reason += f.reason;
        throw PostStop{reason};
      }
      skipped_ = false;
      if (progress && reader.RecordNumber() % kProgressRecords == 0) {
        progress(PostPosition{reader.RecordNumber(), reader.Offset()});
      }
      if (gcode_) {
        GcodeRecord(record);
      } else if (dxf) {
        DxfRecord(record);
      } else {
        ListRecord(record);
      }
    }
  } catch (const PostStop& stop) {
    result.complete = false;
    result.record = reader.RecordNumber();
    result.reason = stop.reason;
  }
  result.records = reader.RecordNumber();
  // A DXF is never left without its trailer.
  if (dxf) out_ += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  if (!sinkFailed_) {
    try {
      Pass(true);
    } catch (const PostStop& stop) {
      if (result.complete) {
        result.complete = false;
        result.record = reader.RecordNumber();
        result.reason = stop.reason;
      }
    }
  }
  return result;
}

}  // namespace

namespace {

// A motion code without text: the control would keep the motion in force
// before it (a rapid after an arc runs as an arc).
std::optional<std::string> EmptyMotionCode(const MachineSettings& s) {
  const std::pair<const char*, const std::string*> codes[] = {
      {"RAPCODE=", &s.RAPCODE}, {"LINCODE=", &s.LINCODE}, {"CWCODE=", &s.CWCODE}, {"CCWCODE=", &s.CCWCODE}};
  for (const auto& [key, code] : codes) {
    if (code->find_first_not_of(" \t") == std::string::npos) {
      return std::string(key) + *code + " cannot be used: a motion code must not be empty";
    }
  }
  if (const auto shared = SharedMotionCode({s.RAPCODE, s.LINCODE, s.CWCODE, s.CCWCODE})) {
    const auto& [first, second] = *shared;
    return std::string(codes[second].first) + *codes[second].second + " cannot be used: " +
           codes[first].first + *codes[first].second +
           " is the same code, and the control would run both motions as one";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> UnusableSetting(const MachineSettings& s) {
  if (s.MTYPE != kMill && s.MTYPE != kLathe && s.MTYPE != kBendixMill) return std::nullopt;
  if (auto problem = EmptyMotionCode(s)) return problem;
  const int format = s.FORMAT;
  if (format < 1 || format > 4) {
    return Setting("FORMAT=", format) + " cannot be used: the number format must be 1 to 4";
  }
  const int minLeft = format <= 2 ? 1 : 0;
  const int minRight = format == 1 ? 1 : 0;
  const std::string needs = std::string(" cannot be used: the ") + FormatName(format) + " format needs ";
  // "at least 1 digit right of the point", "no negative count of feed digits"
  auto atLeast = [](int n, const char* noun, const char* where) {
    if (n == 0) return std::string("no negative count of ") + noun + "s" + where;
    return "at least " + Decimal(n) + " " + noun + (n == 1 ? "" : "s") + where;
  };
  if (s.DIGL < minLeft) {
    return Setting("DIGL=", s.DIGL) + needs + atLeast(minLeft, "digit", " left of the point");
  }
  if (s.DIGR < minRight) {
    return Setting("DIGR=", s.DIGR) + needs + atLeast(minRight, "digit", " right of the point");
  }
  if (s.FDIGITS < minRight) {
    return Setting("FDIGITS=", s.FDIGITS) + needs + atLeast(minRight, "feed digit", "");
  }
  if (s.ARCTYPE < 1 || s.ARCTYPE > 6) {
    return Setting("ARCTYPE=", s.ARCTYPE) + " cannot be used: the arc output must be 1 to 6";
  }
  return std::nullopt;
}

std::string PostResult::Describe() const {
  if (complete) return "complete";
  return "stopped at record " + Decimal(record) + ": " + reason;
}

namespace {

// Refusals before anything is posted: unusable settings, an arc tolerance
// the machine cannot use (check counts the chords where it has to).
template <typename ToleranceCheck>
std::optional<PostResult> Refusal(const MachineSettings& settings, const ToleranceCheck& check) {
  std::optional<std::string> reason;
  if (auto problem = UnusableSetting(settings)) {
    reason = "machine setting " + *problem;
  } else {
    // Checked here as well as where the tolerance is asked for: a caller that
    // does not ask (a DXF in lathe orientation) must not run into millions of
    // chords either.
    reason = check();
  }
  if (!reason) return std::nullopt;
  PostResult result;
  result.complete = false;
  result.reason = std::move(*reason);
  return result;
}

}  // namespace

PostResult RunPost(const MachineSettings& settings, std::string_view toolpath, PostSink& sink,
                   float arcTolerance, const PostPositionProgress& progress) {
  if (auto refused = Refusal(settings, [&] { return CheckArcTolerance(settings, toolpath, arcTolerance); })) {
    return *refused;
  }
  ToolpathReader reader(toolpath);
  Poster poster(settings, arcTolerance, sink);
  return poster.Run(reader, progress);
}

PostResult RunPostFile(const MachineSettings& settings, const std::filesystem::path& path,
                       PostSink& sink, float arcTolerance, const PostPositionProgress& progress) {
  toolpath::FileSource file;
  if (!file.Open(path)) {
    PostResult result;
    result.complete = false;
    result.reason = "Can't open " + path.filename().string();
    return result;
  }
  if (auto refused = Refusal(settings, [&] { return CheckArcToleranceFile(settings, path, arcTolerance); })) {
    return *refused;
  }
  ToolpathReader reader(file);
  Poster poster(settings, arcTolerance, sink);
  return poster.Run(reader, progress);
}

namespace {

PostPositionProgress RecordsOnly(const PostProgress& progress) {
  if (!progress) return {};
  return [&progress](const PostPosition& at) { progress(at.records); };
}

}  // namespace

// The whole text of a post that run makes into a sink.
template <typename Run>
PostOutput WholeText(const Run& run) {
  TextSink sink;
  PostOutput output;
  output.result = run(sink);
  output.text = std::move(sink.text);
  return output;
}

PostOutput RunPost(const MachineSettings& settings, std::string_view toolpath, float arcTolerance,
                   const PostProgress& progress) {
  return WholeText([&](PostSink& sink) {
    return RunPost(settings, toolpath, sink, arcTolerance, RecordsOnly(progress));
  });
}

PostOutput RunPostFile(const MachineSettings& settings, const std::filesystem::path& path,
                       float arcTolerance, const PostProgress& progress) {
  return WholeText([&](PostSink& sink) {
    return RunPostFile(settings, path, sink, arcTolerance, RecordsOnly(progress));
  });
}

}  // namespace qbx::ncpost
