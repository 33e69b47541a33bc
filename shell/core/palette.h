#pragma once
// The standard 16-colour palette that colour numbers refer to.
#include <cstdint>

namespace qbx::shell {

struct Rgb {
  uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};

inline constexpr int kPaletteSize = 16;

// The colour of number n; a number outside 0..15 gives fallback's colour
// (black when fallback is itself out of range).
Rgb PaletteColor(int n, int fallback = 0);

// True for 0..15.
bool IsPaletteColor(int n);

}  // namespace qbx::shell
