#pragma once
// The arc tolerance prompt of a post whose machine writes arcs as straight
// moves (ARCTYPE 6): how far a chord may stray from its arc.
#include <functional>
#include <optional>
#include <string>

namespace qbx::ncpost {

inline constexpr const char* kArcTolerancePrompt = "Enter The Arc Cutting Tolerance.";
inline constexpr const char* kArcToleranceTitle = "Point to Point Machining";
// The picture of the input box's default text.
inline constexpr const char* kArcTolerancePicture = "##0.0####";

// Asks for the tolerance in an input box whose default text is current. The
// answer is evaluated as a numeric field is: an expression is accepted
// ("1/1000"); an invalid one shows the evaluator's message and the box comes
// back; an empty answer brings the box back without a message. The value is
// that of the answer as the evaluation wrote it back. A value that check
// refuses (its message) is shown and the box comes back with the typed text.
// Nothing when the user cancels the box: the post is not run.
using ArcToleranceCheck = std::function<std::optional<std::string>(float tolerance)>;
std::optional<float> AskArcTolerance(float current, const ArcToleranceCheck& check);

}  // namespace qbx::ncpost
