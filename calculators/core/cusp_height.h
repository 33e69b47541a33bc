#pragma once
// Cusp (scallop) height H left between passes of a ball-nose cutter of radius
// R at a stepover S, H = S^2 / (8R), or the stepover for a wanted height,
// S = sqrt(8HR). In doubles.
#include <string>

namespace qbx::calculators {

enum class CuspKnown { StepOver, CuspHeight };

struct CuspResult {
  bool ok = false;
  std::string message;                 // the refusal, when not ok
  std::string radius, stepover, height;  // "###0.0####", when ok
};

inline constexpr const char* kCuspRadiusMessage = "Error, Tool Radius Must be Greater than Zero";
inline constexpr const char* kCuspHeightMessage =
    "Error, Cusp Height Must be Greater than Zero and Less than Cutter Radius";
inline constexpr const char* kCuspStepoverMessage =
    "Error, Cusp Height Must be Less than Cutter Radius";

// The Calculate button: R, S, H as read from the boxes.
CuspResult CalculateCusp(CuspKnown known, double radius, double stepover, double height);

struct CuspFields {
  std::string radius, stepover, height;
};
std::string CuspReport(const CuspFields& fields);

}  // namespace qbx::calculators
