#pragma once
// The lathe thread cycle: the dimensions of a thread and its cutting values
// turned into the blocks of a G76 threading cycle in one of four dialects,
// as text for the results window.
#include <optional>
#include <string>

#include "generators/core/field_domain.h"

namespace qbx::generators {

enum class ThreadCycleDialect { kNone = -1, kFanucDouble = 0, kFanucSingle, kHaasSingle, kMach3Single };

struct ThreadCycle {
  float diameter = 1.0f;       // major diameter (external) or bore (internal)
  float pitch = 0.0625f;
  float taper = 0.0f;          // degrees per side, signed
  float depth = 0.0383f;
  float startZ = 0.0f;
  float endZ = -1.25f;
  float leadIn = 0.1f;
  float leadOut = 0.0f;
  float xClearance = 0.1f;
  float infeedAngle = 29.0f;
  float firstPass = 0.012f;
  float lastPass = 0.001f;
  float minimumPass = 0.001f;
  float springPasses = 0.0f;
  std::string chamferOn = "M76";
  std::string chamferOff = "M77";
  std::string comment = "Quillbex Generated Thread Cycle";
  int dialect = 0;             // -1 when no entry is selected
  int singleLineOption = 0;    // P1..P4; -1 when none is selected
  bool external = true;
  bool metric = false;         // the Q words in 0.001 mm instead of 0.0001 inch
};

// The diameters the cycle works with.
struct ThreadCycleDiameters {
  float base = 0, start = 0, end = 0, clearance = 0, taperAmount = 0;
};
ThreadCycleDiameters ThreadCycleGeometry(const ThreadCycle& c);

// Whether the dialect writes the last and minimum pass depths.
bool WritesPassDepths(int dialect);

// A refusal when a value is out of its domain or would send the tool into the
// part or to a diameter below the axis; nothing when the text may be composed.
std::optional<Refusal> CheckThreadCycle(const ThreadCycle& c);

// The text, every line ended by CR LF.
std::string ComposeThreadCycle(const ThreadCycle& c);

// The thread depth of a UN/ISO thread: 0.61343 x pitch external,
// 0.54127 x pitch internal, as a 32-bit float.
float UnifiedThreadDepth(float pitch, bool external);

// The taper angle field's guard: 90 degrees or more is no taper.
bool TaperAngleTooSteep(float degrees);

}  // namespace qbx::generators
