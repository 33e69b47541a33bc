#pragma once
// Counts typed into generator dialogs: 16-bit whole numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qbx::generators {

// The nearest whole number, a value exactly halfway going to the even
// neighbour (2.5 -> 2, 3.5 -> 4), when it lies in -32768..32767; nothing
// otherwise (also for a value that is not finite).
std::optional<int16_t> Count16(double value);

// True when value is a whole number in -32768..32767.
bool IsWholeCount(double value);

// "<caption> must be a whole number between -32768 and 32767".
std::string CountMessage(std::string_view caption);

// Degrees to radians and back, by the program's factors.
inline constexpr double kDegreesToRadians = 0.0174532925;
inline constexpr double kRadiansToDegrees = 57.29577951;

}  // namespace qbx::generators
