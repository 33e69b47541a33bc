/*
 * Turns the dimensions of a lathe thread into the text of a G76 cycle. The geometry step derives
 * the root, end and clearance diameters, and both the check and the composer call it, so what is
 * checked is what gets written. The composer does no checking of its own; the check has to come
 * first. The dialect number selects the title, the words of the block and whether the last and
 * minimum pass depths matter.
 */
#include "generators/core/thread_cycle.h"

#include <algorithm>
#include <cmath>

#include "platform/format/picture_format.h"
#include "generators/core/counts.h"

namespace qbx::generators {

namespace {

// Serves two units: the taper angle in radians in ThreadCycleGeometry and the taper amount, a
// length, in ComposeThreadCycle.
constexpr double kNearZero = 0.00005;
// How far the clearance diameter must lie beyond the crest to count as clear
// (the diameters are 32-bit values).
constexpr double kCrestMargin = 1e-5;
constexpr const char* kLineBreak = "\r\n";

std::string Num(float value, const char* picture = "###.0###") {
  return format::FormatNumber(value, picture);
}

bool NotNearZero(float value) { return std::fabs(static_cast<double>(value)) >= kNearZero; }

// Each title carries the closing bracket of the comment that ComposeThreadCycle opens with the
// thread kind.
const char* Title(int dialect) {
  switch (dialect) {
    case 0: return "Fanuc Double Line Cycle)";
    case 1: return "Fanuc Single Line Cycle)";
    case 2: return "Haas 1 Line Cycle)";
    case 3: return "Mach3 1  Line Cycle)";
    default: return "";
  }
}

}  // namespace

ThreadCycleDiameters ThreadCycleGeometry(const ThreadCycle& c) {
  ThreadCycleDiameters d;
  const float cycleEndZ = c.endZ - c.leadOut;
  // The root diameter: an external thread of diameter 1 and depth 0.0383 gives 0.9234, an internal
  // one 1.0766.
  d.base = c.external ? c.diameter - 2.0f * c.depth : c.diameter + 2.0f * c.depth;
  d.start = d.base;
  d.end = d.base;
  d.clearance = c.external ? c.diameter + 2.0f * c.xClearance : c.diameter - 2.0f * c.xClearance;
  const double a = static_cast<float>(c.taper * kDegreesToRadians);
  if (std::fabs(a) >= kNearZero) {
    // The same for both thread types: the diameter grows or shrinks by
    // 2 tan(a) per unit of Z along the stroke, from the lead-in on.
    const double t = std::tan(a);
    // With tan(a) 0.03125, start Z 0, cycle end Z -1 and lead-in 0.1, the end is 0.0625 below the
    // base and the start 0.00625 above it. The taper amount is half their difference, -0.034375,
    // and keeps its sign.
    d.end = static_cast<float>(d.base - 2.0 * t * (static_cast<double>(c.startZ) - cycleEndZ));
    d.start = static_cast<float>(d.base + 2.0 * t * static_cast<double>(c.leadIn));
    d.taperAmount = static_cast<float>((static_cast<double>(d.end) - d.start) / 2.0);
  }
  return d;
}

// Must match the dialects in ComposeThreadCycle that use lastPass and minimumPass;
// CheckThreadCycle skips both values for the others.
bool WritesPassDepths(int dialect) { return dialect == 0 || dialect == 3; }

// The first failing value is the one reported. Tests of the form !(x > 0) also refuse a NaN, which
// a plain x <= 0 would let through.
std::optional<Refusal> CheckThreadCycle(const ThreadCycle& c) {
  if (auto r = RequirePositive("edpitch", "Thread Pitch", c.pitch)) return r;
  if (auto r = RequirePositive("edtdepth", "Thread Depth", c.depth)) return r;
  if (auto r = RequirePositive("edFPD", "First Pass Depth", c.firstPass)) return r;
  if (c.firstPass > c.depth) {
    return Refusal{"edFPD", "First Pass Depth must not be above the Thread Depth"};
  }
  if (WritesPassDepths(c.dialect)) {
    if (auto r = RequirePositive("edLPD", "Last Pass Depth", c.lastPass)) return r;
    if (auto r = RequirePositive("edMPD", "Minimum Pass Depth", c.minimumPass)) return r;
  }
  if (c.endZ == c.startZ) return Refusal{"edendz", "End -Z- must not be the same as Start -Z-"};
  const ThreadCycleDiameters d = ThreadCycleGeometry(c);
  const auto clearance = [](std::string message) {
    return Refusal{"edxclear", std::move(message)};
  };
  if (!(d.start > 0.0f) || !(d.end > 0.0f)) {
    return clearance(
        "The thread's diameter at the start and at the end of the cycle must be above 0");
  }
  if (!(d.clearance >= 0.0f)) return clearance("The clearance diameter must not be below 0");
  // G76 returns to the clearance diameter between passes: it must stay clear
  // of the crest (root diameter plus or minus twice the depth) all along.
  if (c.external) {
    // On a taper the larger end decides. A straight thread with root 0.9234 and depth 0.0383 has
    // its crest at 1.0, so an X clearance of 0 is refused and one of 0.1, giving 1.2, passes.
    const double crest = std::max(d.start, d.end) + 2.0 * c.depth;
    if (!(d.clearance > crest + kCrestMargin)) {
      return clearance(
          "The -X- clearance does not clear the thread's crest: the tool would return into the "
          "part");
    }
  } else {
    // Mirror of the external case: the bore's crest is smallest at the smaller end, and the tool
    // must return inside it.
    const double crest = std::min(d.start, d.end) - 2.0 * c.depth;
    if (!(d.clearance < crest - kCrestMargin)) {
      return clearance(
          "The -X- clearance does not clear the thread's crest: the tool would return into the "
          "part");
    }
  }
  return std::nullopt;
}

std::string ComposeThreadCycle(const ThreadCycle& c) {
  const ThreadCycleDiameters d = ThreadCycleGeometry(c);
  const float approachZ = c.startZ + c.leadIn;
  const float cycleEndZ = c.endZ - c.leadOut;
  // Only whole passes and whole degrees are written: 2.7 spring passes become 2.
  const float spring = std::floor(c.springPasses);
  const float infeed = std::floor(c.infeedAngle);
  // The Q words of dialect 0 are counts without a decimal point: a first pass of 0.012 inch
  // becomes 120, one of 0.3 mm becomes 300.
  const float qScale = c.metric ? 1000.0f : 10000.0f;

  std::string out;
  auto line = [&out](const std::string& text) {
    out += text;
    out += kLineBreak;
  };
  if (!c.comment.empty()) line("(" + c.comment + ")");
  if (!c.chamferOn.empty()) line(c.chamferOn);
  const std::string kind = c.external ? "( External " : "( Internal ";
  if (c.dialect < 0 || c.dialect > 3) {
    out += kind;
  } else {
    line(kind + Title(c.dialect));
    const std::string approach = "G00 X" + Num(d.clearance) + "Z" + Num(approachZ);
    line(approach);
    std::string block = "G76 X" + Num(d.end) + " Z" + Num(cycleEndZ);
    const bool taper = NotNearZero(d.taperAmount);
    switch (c.dialect) {
      case 0: {
        // This dialect needs two G76 blocks: this one holds the finishing values, and the block
        // line after the switch holds the thread itself.
        line("G76 P" + Num(spring, "00") + "00" + Num(infeed, "##") + " Q" +
             Num(c.minimumPass * qScale, "####") + " R" + Num(c.lastPass));
        if (taper) block += " I" + Num(d.taperAmount);
        block += " K" + Num(c.depth) + " Q" + Num(c.firstPass * qScale, "####") + " F" +
                 Num(c.pitch, "###.0####");
        break;
      }
      case 1:
      case 2: {
        if (taper) block += " I" + Num(d.taperAmount);
        block += " K" + Num(c.depth) + " D" + Num(c.firstPass) + " A" + Num(infeed, "###");
        // The option is zero-based, so 0 writes P1 and 3 writes P4; -1 leaves the word out.
        if (c.singleLineOption >= 0 && c.singleLineOption <= 3) {
          block += " P" + std::to_string(c.singleLineOption + 1);
        }
        block += " F" + Num(c.pitch, "###.0####");
        break;
      }
      case 3: {
        // Q means spring passes in this dialect, not a pass depth, and is left out when there are
        // none.
        if (spring != 0.0f) block += " Q" + Num(spring, "###");
        block += " P" + Num(c.pitch, "###.0####") + " H" + Num(c.firstPass) + " I" +
                 Num(infeed, "###") + " C" + Num(c.xClearance) + " B" + Num(c.lastPass);
        if (taper) block += " T" + Num(d.taperAmount);
        block += " J" + Num(c.minimumPass);
        break;
      }
    }
    line(block);
    // The same position is written again so that the tool ends where the cycle began, clear of the
    // thread.
    line(approach);
  }
  if (!c.chamferOff.empty()) line(c.chamferOff);
  return out;
}

// A pitch of 0.0625 gives about 0.0383 external and 0.0338 internal.
float UnifiedThreadDepth(float pitch, bool external) {
  return static_cast<float>(pitch * (external ? 0.61343 : 0.54127));
}

// The geometry uses the tangent of this angle, which has no value at 90 degrees and changes sign
// beyond it.
bool TaperAngleTooSteep(float degrees) { return degrees >= 90.0f; }

}  // namespace qbx::generators
