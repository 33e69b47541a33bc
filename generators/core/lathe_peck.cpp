/*
 * Plans a peck drilling cycle along Z, with pecks that shrink down to a minimum, and writes it as
 * rapid and feed moves. VisitLathePeck is the single source of the sequence: without a visitor it
 * only counts moves, with one it also delivers them. The check and the writer both count first, so
 * the budget is tested on the same sequence that is later written.
 */
#include "generators/core/lathe_peck.h"

#include <cmath>

#include "generators/core/counts.h"
#include "generators/core/field_domain.h"
#include "platform/toolpath/toolpath_file.h"

namespace qbx::generators {

float LathePeckEnd(const LathePeck& p) {
  const float d = std::fabs(p.diameter);
  const float a = std::fabs(p.tipAngle);
  const float halfAngle = static_cast<float>(a / 2.0f * kDegreesToRadians);
  const float tangent = static_cast<float>(std::tan(static_cast<double>(halfAngle)));
  // Adds the length of the drill's point so that the full diameter reaches endZ: diameter 0.5 with
  // a 90 degree tip gives 0.25 / tan 45, so an endZ of -1 becomes -1.25. A tip angle of 0 would
  // divide by 0.
  return p.endZ - (d / 2.0f) / tangent;
}

long long VisitLathePeck(const LathePeck& p, const LatheMoveVisitor& visit, long long limit) {
  long long moves = 0;
  auto move = [&](int16_t code, float z) {
    // Refuses the move before counting it, so the answer never exceeds the limit and a very long
    // cycle stops early.
    if (moves >= limit) return false;
    ++moves;
    if (visit) visit(code, z);
    return true;
  };
  const float clearance = std::fabs(p.clearance);
  const float k = std::fabs(p.reduction) * 0.01f;
  float peck = std::fabs(p.firstPeck);
  const float zEnd = LathePeckEnd(p);
  const float zRet = p.startZ + clearance;
  float zCut = p.startZ - peck;

  if (!move(0, zRet)) return moves;
  if (!(zCut > zEnd)) {
    // The first peck would pass the hole's end: drill straight to it.
    if (!move(1, zEnd)) return moves;
    move(0, zRet);
    return moves;
  }
  for (;;) {
    if (!move(1, zCut)) return moves;
    const float zBack = zCut + clearance;
    // A full retract first leaves the hole, then returns by rapid to the clearance above the last
    // cut; otherwise the drill only backs off by that clearance.
    if (p.fullRetract && !move(0, zRet)) return moves;
    if (!move(0, zBack)) return moves;
    // Each peck shrinks by a share of the one before. From Z 0 with a first peck of 0.5, a
    // reduction of 20 and a small minimum, the cuts end at -0.5, -0.9 and -1.22; with the end at
    // -1.25 the next is cut short there.
    peck = peck - peck * k;
    if (peck < p.minimumPeck) peck = p.minimumPeck;
    const float next = zCut - peck;
    if (!(next < zCut)) {
      // The peck no longer advances in 32-bit floats: the hole cannot be
      // finished; the caller sees the limit reached.
      return limit;
    }
    zCut = next;
    if (!(zCut > zEnd)) {
      if (!move(1, zEnd)) return moves;
      break;
    }
  }
  move(0, zRet);
  return moves;
}

std::optional<LathePeckRefusal> CheckLathePeck(const LathePeck& p) {
  // The diameter and the first peck are taken by magnitude: either sign
  // goes, 0 does not.
  if (!(std::fabs(p.diameter) > 0.0f)) {
    return LathePeckRefusal{LathePeckField::kDiameter, "Drill Diameter must not be 0"};
  }
  const float angle = std::fabs(p.tipAngle);
  // Written as a negation so that NaN is refused too; exactly 180, a flat tip, is accepted.
  if (!(angle > 0.0f) || angle > 180.0f) {
    return LathePeckRefusal{LathePeckField::kTipAngle,
                            "The drill tip angle must be above 0 and not above 180 degrees"};
  }
  if (!(std::fabs(p.firstPeck) > 0.0f)) {
    return LathePeckRefusal{LathePeckField::kFirstPeck, "Depth of First Peck must not be 0"};
  }
  if (!(p.minimumPeck > 0.0f)) {
    return LathePeckRefusal{LathePeckField::kMinimumPeck,
                            "The minimum depth of peck must be above 0"};
  }
  if (!(p.feed > 0.0f)) {
    return LathePeckRefusal{LathePeckField::kFeed, GreaterThanZeroMessage("Feedrate")};
  }
  // The drill goes in toward minus Z: an end at or above the start would
  // feed away from the work.
  if (!(p.endZ < p.startZ)) {
    return LathePeckRefusal{LathePeckField::kEndZ,
                            "Ending -Z- Position must be below the Starting -Z- Position"};
  }
  if (!(std::fabs(p.clearance) > 0.0f)) {
    return LathePeckRefusal{LathePeckField::kClearance,
                            "The -Z- clearance must not be 0: the drill would return onto the "
                            "bottom it has just cut"};
  }
  // Comes last because the dry run relies on the values checked above, such as a tip angle that is
  // not 0.
  if (VisitLathePeck(p, nullptr) > toolpath::kGeneratorRecordBudget) {
    return LathePeckRefusal{LathePeckField::kNone, toolpath::ToolpathOutcomeMessage(
                                                       toolpath::ToolpathOutcome::kOverBudget)};
  }
  return std::nullopt;
}

toolpath::ToolpathOutcome WriteLathePeckDrill(const std::filesystem::path& path,
                                              const LathePeck& p) {
  if (VisitLathePeck(p, nullptr) > toolpath::kGeneratorRecordBudget) {
    return toolpath::ToolpathOutcome::kOverBudget;
  }
  return toolpath::WriteToolpath(path, [&](toolpath::ToolpathFileWriter& writer) {
    bool ok = true;
    VisitLathePeck(p, [&](int16_t code, float z) {
      // Z goes in the first coordinate place, where the ellipse path passes X; the other two are
      // 0.
      if (ok) ok = writer.WriteMotion(code, z, 0.0f, 0.0f, p.feed);
    });
    return ok;
  });
}

}  // namespace qbx::generators
