#pragma once
// Thread milling: the path of a thread mill's centre for an internal or an
// external thread, a helix about X 0, Y 0 of straight feed moves with one
// pitch of descent per turn, between entry moves from and exit moves back to
// the clearance plane.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/toolpath/toolpath_outcome.h"

namespace qbx::generators {

struct ThreadMill {
  float toolDiameter = 0.5f;
  float diameter = 1.0f;   // the thread's root diameter
  float taper = 0.0f;      // degrees, signed
  double pitch = 0.0625;   // taken from the field's text in double
  float firstZ = 0.0f;
  float clearance = 0.1f;  // clearance Z
  float step = 1.0f;       // angular step, degrees
  float feed = 5.0f;
  float threads = 5.0f;    // its whole part is the number of turns
  bool internal = true;
  bool clockwise = true;   // the "Mill Clockwise" box as it stands
};

// The hand of the thread the path cuts: the helix runs down the thread, so a
// right-hand thread is milled clockwise inside a hole and counter-clockwise
// around a stud.
bool CutsRightHand(bool internal, bool clockwise);

enum class ThreadMillField {
  kNone, kToolDiameter, kDiameter, kPitch, kStep, kThreads, kClearance, kFeed
};

struct ThreadMillRefusal {
  ThreadMillField field = ThreadMillField::kNone;  // kNone: the record budget
  std::string message;
};

// Segments per turn: the whole part of 360 / step, computed in double from
// the 32-bit step; 360 when that is below 1.
long long SegmentsPerTurn(float step);
// Turns: the whole part of the number of threads.
long long ThreadTurns(float threads);
// The angle added per segment (radians, 32-bit): the step itself, or 360/N
// degrees when N steps miss a full turn.
float SegmentAngle(float step);

std::optional<ThreadMillRefusal> CheckThreadMill(const ThreadMill& p);

// Records of the path: entry, helix and exit moves.
long long CountThreadMill(const ThreadMill& p);

using ThreadMoveVisitor = std::function<void(int16_t code, float x, float y, float z)>;
// Visits every move; the "Mill Clockwise" value of p is not changed (an
// internal thread works on an inverted copy).
void VisitThreadMill(const ThreadMill& p, const ThreadMoveVisitor& visit);

toolpath::ToolpathOutcome WriteThreadMill(const std::filesystem::path& path, const ThreadMill& p);

}  // namespace qbx::generators
