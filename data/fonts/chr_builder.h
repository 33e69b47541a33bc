#pragma once
// Builds a stroke-font file (.CHR, as the library's engraver reads it) from a
// .jhf font.
//
// The first 95 glyphs are the codes 32 to 126. A point (x, y) of a glyph with
// left bound L becomes x' = x - L + shift, y' = 9 - y: y' = 0 is the baseline
// and the capitals run from 0 to 21. The shift is 0 unless some glyph of the
// font has points left of its left bound (the script fonts): then it is the
// amount that makes the font's smallest x' 0. The advance width is right - left.
// Every stroke is a move to its first point and draws to the others; each
// character ends with the end mark. x' must lie in 0..63 and y' in -27..63,
// the range on which every reader of the format agrees.
#include <string>

#include "data/fonts/jhf_font.h"

namespace qbx::fonts {

inline constexpr int kChrGlyphCount = 95;
inline constexpr int kChrFirstCode = 32;
inline constexpr int kJhfBaseline = 9;
inline constexpr int kChrMaxX = 63;
inline constexpr int kChrMinY = -27;
inline constexpr int kChrMaxY = 63;

// The shift of the font's first 95 glyphs (rule above).
int ChrShift(const JhfFont& font);

// The bytes of the .CHR file; capitalHeight is written at byte 136. Throws
// std::runtime_error when the font has fewer than 95 glyphs, a point falls
// outside the range above, or a width or table does not fit its field.
std::string BuildChr(const JhfFont& font, int capitalHeight);

}  // namespace qbx::fonts
