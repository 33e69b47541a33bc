#pragma once
// Lathe peck drilling: a drill on the spindle axis goes in by pecks that
// shrink by a percentage from one peck to the next, down to the end position
// deepened by the length of the drill's point. Positions are along Z; the
// written records carry them in the X column.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/toolpath/toolpath_outcome.h"

namespace qbx::generators {

// The dialog's values as 32-bit floats, as typed (the magnitudes are taken
// here).
struct LathePeck {
  float diameter = 1.0f;
  float tipAngle = 118.0f;      // included angle of the point, degrees
  float firstPeck = 0.75f;
  float reduction = 50.0f;      // percent taken off each peck
  float minimumPeck = 0.1f;     // sign kept
  float feed = 0.005f;
  float startZ = 0.0f;
  float endZ = -2.0f;
  float clearance = 0.1f;
  bool fullRetract = true;
};

// Which value a refusal is about.
enum class LathePeckField {
  kNone, kDiameter, kTipAngle, kFirstPeck, kMinimumPeck, kFeed, kEndZ, kClearance
};

struct LathePeckRefusal {
  LathePeckField field = LathePeckField::kNone;  // kNone: the record budget
  std::string message;
};

// The end position: endZ less the drill's point, (D/2) / tan(A/2).
float LathePeckEnd(const LathePeck& p);

// Refuses values that would never end, would cut the wrong way or would pass
// the record budget; nothing when the run may go ahead.
std::optional<LathePeckRefusal> CheckLathePeck(const LathePeck& p);

// Visits every move in order: code 0 rapid, 1 feed, and the Z position.
// Stops after limit moves; answers the number of moves visited.
using LatheMoveVisitor = std::function<void(int16_t code, float z)>;
long long VisitLathePeck(const LathePeck& p, const LatheMoveVisitor& visit,
                         long long limit = toolpath::kGeneratorRecordBudget + 1);

// Writes the moves and the end line into path (refused over the budget).
toolpath::ToolpathOutcome WriteLathePeckDrill(const std::filesystem::path& path,
                                              const LathePeck& p);

}  // namespace qbx::generators
