#pragma once
// The eight two-way unit conversions, all in float.
#include <array>
#include <string>

namespace qbx::calculators {

struct ConversionType {
  const char* entry;  // the list entry
  const char* left;   // the left box's caption
  const char* right;  // the right box's caption
};

inline constexpr std::array<ConversionType, 8> kConversionTypes{{
    {"Inch/Metric", "Inch", "Metric"},
    {"Threads per Inch/Pitch", "TPI", "Pitch"},
    {"Taper Per Foot/Angle", "Taper Per Foot", "Angle"},
    {"Angle Degrees/Radians", "Degrees", "Radians"},
    {"NC Tape Feet/Characters", "Tape Feet", "Characters"},
    {"Fahrenheit/Celsius", "Fahrenheit", "Celsius"},
    {"Horsepower/Kilowatt", "Horsepower", "Kilowatt"},
    {"Pounds/Kilograms", "Pounds", "Kilograms"},
}};

enum class ConversionDirection { LeftToRight, RightToLeft };

// The converted value; an index outside 0..7 gives 0, and so does a
// reciprocal of (nearly) zero.
float Convert(int index, ConversionDirection direction, float x);
// As the other box shows it ("######0.0#####"); never "inf" or "nan".
std::string ConvertText(int index, ConversionDirection direction, float x);

}  // namespace qbx::calculators
