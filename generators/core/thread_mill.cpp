/*
 * Produces the centre path of a thread mill as a series of straight moves and writes it to a
 * toolpath file. Segment count, turn count and segment angle each come from one helper, which the
 * check, the record count and the path share so that they agree. Values should pass the check
 * before the path is visited, as the visitor tests nothing itself. The writer repeats only the
 * record budget test, then streams the visited moves into the file.
 */
#include "generators/core/thread_mill.h"

#include <cmath>

#include "generators/core/counts.h"
#include "generators/core/field_domain.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::generators {

namespace {

// Bounds both the segments per turn and the turns, so their product stays near 1.07e9 at most,
// well within long long.
constexpr long long kMaxCount = 32767;
constexpr double kFullTurn = 6.283185307;
// 2 pi as a 32-bit float, where a clockwise path starts.
constexpr float kTwoPiSingle = 6.2831855f;

}  // namespace

// A step of 7 degrees gives 51.43, so 51 segments.
long long SegmentsPerTurn(float step) {
  const double quotient = kFullTurn / (static_cast<double>(step) * kDegreesToRadians);
  // The negated test also catches a NaN or negative quotient; a step of 1000 degrees gives 0.36
  // and ends here too.
  if (!(quotient >= 1.0)) return 360;
  // Converting a double beyond the range of long long is undefined, so huge quotients, including
  // the infinity from a step of 0, are capped first.
  if (quotient > 1e15) return static_cast<long long>(1e15);
  return static_cast<long long>(std::floor(quotient));
}

long long ThreadTurns(float threads) {
  const double whole = std::floor(static_cast<double>(threads));
  if (whole > 1e15) return static_cast<long long>(1e15);
  if (whole < -1e15) return static_cast<long long>(-1e15);
  return static_cast<long long>(whole);
}

// Steps that miss a full turn are stretched so that n of them close it: 7 degrees gives 51 * 7 =
// 357, so the angle used is 360 / 51, about 7.06 degrees.
float SegmentAngle(float step) {
  const long long n = SegmentsPerTurn(step);
  if (std::fabs(static_cast<double>(n) * step - 360.0) > 1e-4) {
    return static_cast<float>(360.0 / static_cast<double>(n) * kDegreesToRadians);
  }
  return static_cast<float>(step * kDegreesToRadians);
}

// Must equal the number of visits VisitThreadMill makes. A 7 degree step and 5 turns give 3 + 255
// + 2 = 260 for an internal thread and 259 for an external one.
long long CountThreadMill(const ThreadMill& p) {
  const long long n = SegmentsPerTurn(p.step);
  const long long m = ThreadTurns(p.threads);
  const long long entry = p.internal ? 3 : 2;
  const long long helix = m > 0 ? n * m : 0;
  return entry + helix + 2;
}

std::optional<ThreadMillRefusal> CheckThreadMill(const ThreadMill& p) {
  // A tool of no size (or a negative one) would put the helix inside the
  // thread's diameter, internal or external alike.
  if (!(p.toolDiameter > 0.0f)) {
    return ThreadMillRefusal{ThreadMillField::kToolDiameter, GreaterThanZeroMessage("Tool Diameter")};
  }
  if (!(p.diameter > 0.0f)) {
    return ThreadMillRefusal{ThreadMillField::kDiameter,
                             GreaterThanZeroMessage(p.internal ? "Major Diameter" : "Minor Diameter")};
  }
  if (!(p.pitch > 0.0)) {
    return ThreadMillRefusal{ThreadMillField::kPitch, GreaterThanZeroMessage("Thread Pitch")};
  }
  if (p.internal && !(p.toolDiameter < p.diameter)) {
    return ThreadMillRefusal{ThreadMillField::kToolDiameter,
                             "The tool diameter must be below the diameter of an internal thread"};
  }
  if (!(p.step > 0.0f) || p.step > 360.0f) {
    return ThreadMillRefusal{ThreadMillField::kStep,
                             "The angular step must be above 0 and not above 360 degrees"};
  }
  if (SegmentsPerTurn(p.step) > kMaxCount) {
    return ThreadMillRefusal{ThreadMillField::kStep,
                             "The angular step is too small: more than 32767 steps per turn"};
  }
  // Only whole turns count, so 0.9 threads is refused.
  if (ThreadTurns(p.threads) < 1) {
    return ThreadMillRefusal{ThreadMillField::kThreads, "Number of Threads must be at least 1"};
  }
  if (ThreadTurns(p.threads) > kMaxCount) {
    return ThreadMillRefusal{ThreadMillField::kThreads,
                             "The number of threads must not be above 32767"};
  }
  if (!(p.clearance > p.firstZ)) {
    return ThreadMillRefusal{ThreadMillField::kClearance,
                             "The clearance plane must be above the -Z- of the first thread"};
  }
  if (!(p.feed > 0.0f)) {
    return ThreadMillRefusal{ThreadMillField::kFeed, GreaterThanZeroMessage("Feed Rate")};
  }
  // Comes last because the count multiplies segments by turns, and the tests above have already
  // limited both.
  if (CountThreadMill(p) > toolpath::kGeneratorRecordBudget) {
    return ThreadMillRefusal{ThreadMillField::kNone, toolpath::ToolpathOutcomeMessage(
                                                         toolpath::ToolpathOutcome::kOverBudget)};
  }
  return std::nullopt;
}

void VisitThreadMill(const ThreadMill& p, const ThreadMoveVisitor& visit) {
  const double kRad = kDegreesToRadians;
  float threadRadius = p.diameter * 0.5f;
  const float toolRadius = p.toolDiameter * 0.5f;
  const long long n = SegmentsPerTurn(p.step);
  const long long m = ThreadTurns(p.threads);
  const float step = SegmentAngle(p.step);
  const float dZ = static_cast<float>(p.pitch / static_cast<double>(n));
  // Radius change per segment, which adds up to pitch * tan(taper) over a turn: at 45 degrees and
  // pitch 0.0625 the radius changes by 0.0625 per turn. The threshold here is in degrees.
  const float dR = std::fabs(p.taper) < 0.00005f
                       ? 0.0f
                       : static_cast<float>(p.pitch * std::tan(p.taper * kRad) /
                                            static_cast<double>(n));
  // Down a right-hand thread the angle falls. The box itself stays as it is.
  const bool increasing = !CutsRightHand(p.internal, p.clockwise);
  // 0 and 2 pi are the same point of the circle, X at the path radius and Y 0, which is where the
  // entry moves leave the tool.
  float angle = increasing ? 0.0f : kTwoPiSingle;

  if (p.internal) {
    visit(0, 0.0f, 0.0f, p.clearance);
    visit(1, 0.0f, 0.0f, p.firstZ);
    // The tool plunges on the axis, where the hole is open, and only then feeds out to the wall.
    visit(1, threadRadius - toolRadius, 0.0f, p.firstZ);
  } else {
    visit(0, threadRadius + toolRadius, 0.0f, p.clearance);
    visit(1, threadRadius + toolRadius, 0.0f, p.firstZ);
  }
  for (long long i = 1; i <= m; ++i) {
    for (long long j = 1; j <= n; ++j) {
      // A positive taper narrows the radius on the way down. The value is carried through all the
      // turns, and the external exit below starts from it.
      threadRadius = threadRadius - dR;
      const float pathRadius = p.internal ? threadRadius - toolRadius : threadRadius + toolRadius;
      const double a = angle;
      const float x = static_cast<float>(std::cos(a) * pathRadius);
      const float y = static_cast<float>(std::sin(a) * pathRadius);
      // Worked out from the indices rather than summed, so rounding does not build up over many
      // turns. With first Z 0 and pitch 0.0625, the last segment of turn 2 is at -0.125.
      const float z = static_cast<float>(static_cast<double>(p.firstZ) -
                                         p.pitch * static_cast<double>(i - 1) -
                                         static_cast<double>(j) * dZ);
      visit(1, x, y, z);
      angle = increasing ? angle + step : angle - step;
    }
  }
  const float exitZ = static_cast<float>(static_cast<double>(p.firstZ) -
                                         p.pitch * static_cast<double>(m > 0 ? m : 0));
  if (p.internal) {
    // Back to the axis before the rapid, so the tool does not rise through the thread it has just
    // cut.
    visit(1, 0.0f, 0.0f, exitZ);
    visit(0, 0.0f, 0.0f, p.clearance);
  } else {
    // Out by at least a pitch, so the rapid up clears the crests.
    const float out = std::fmax(p.clearance, static_cast<float>(p.pitch));
    const float x = threadRadius + toolRadius + out;
    visit(1, x, 0.0f, exitZ);
    visit(0, x, 0.0f, p.clearance);
  }
}

// True when both flags are set or both are clear; VisitThreadMill lets the angle fall in those two
// cases and rise in the others.
bool CutsRightHand(bool internal, bool clockwise) { return internal == clockwise; }

toolpath::ToolpathOutcome WriteThreadMill(const std::filesystem::path& path, const ThreadMill& p) {
  if (CountThreadMill(p) > toolpath::kGeneratorRecordBudget) {
    return toolpath::ToolpathOutcome::kOverBudget;
  }
  return toolpath::WriteToolpath(path, [&](toolpath::ToolpathFileWriter& writer) {
    bool ok = true;
    VisitThreadMill(p, [&](int16_t code, float x, float y, float z) {
      // The visitor cannot stop the path, so after a failed write the remaining moves are still
      // visited but not written, and the failure is returned at the end.
      if (ok) ok = writer.WriteMotion(code, x, y, z, p.feed);
    });
    return ok;
  });
}

}  // namespace qbx::generators
