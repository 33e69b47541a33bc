/*
 * Packs the first 95 glyphs of a parsed font into the bytes of a stroke file. BuildChr takes one
 * shift from ChrShift for all glyphs and fills three tables in a single pass: stroke offsets,
 * widths and strokes. The header is made last, when the lowest point is known, and the tables
 * follow it in that order. A value that does not fit throws, so no partial result is returned.
 */
#include "data/fonts/chr_builder.h"

#include <algorithm>
#include <stdexcept>

namespace qbx::fonts {

namespace {

constexpr std::size_t kHeaderSize = 144;
constexpr std::size_t kSignAt = 128;
constexpr std::size_t kCountAt = 129;
constexpr std::size_t kFirstCodeAt = 132;
constexpr std::size_t kStrokeOffsetAt = 133;
constexpr std::size_t kCapitalHeightAt = 136;
constexpr std::size_t kDescenderAt = 138;

// Low byte first: 301 (0x012D) is stored as 2D 01. Higher bits are dropped, so callers keep values
// within 16 bits.
void PutWord(std::string& bytes, std::size_t at, std::size_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

[[noreturn]] void Refuse(int glyph, const std::string& what) {
  throw std::runtime_error("glyph " + std::to_string(glyph) + " (code " +
                           std::to_string(kChrFirstCode + glyph) + "): " + what);
}

}  // namespace

int ChrShift(const JhfFont& font) {
  // Starting at 0 keeps the shift from going negative. With left bound -5, a point at x = -8 gives
  // -3 and so a shift of 3.
  int smallest = 0;
  const int n = std::min<int>(kChrGlyphCount, static_cast<int>(font.glyphs.size()));
  for (int g = 0; g < n; ++g) {
    const JhfGlyph& glyph = font.glyphs[static_cast<std::size_t>(g)];
    for (const auto& stroke : glyph.strokes) {
      for (const JhfPoint& p : stroke) smallest = std::min(smallest, p.x - glyph.left);
    }
  }
  return -smallest;
}

std::string BuildChr(const JhfFont& font, int capitalHeight) {
  if (static_cast<int>(font.glyphs.size()) < kChrGlyphCount) {
    throw std::runtime_error("the font has " + std::to_string(font.glyphs.size()) +
                             " glyphs, fewer than " + std::to_string(kChrGlyphCount));
  }
  if (capitalHeight < 1 || capitalHeight > 255) {
    throw std::runtime_error("capital height " + std::to_string(capitalHeight) +
                             " is not in 1..255");
  }
  const int shift = ChrShift(font);
  const std::size_t n = kChrGlyphCount;

  std::string widths(n, '\0');
  std::string offsets(2 * n, '\0');
  std::string strokes;
  int descender = 0;
  for (int g = 0; g < kChrGlyphCount; ++g) {
    const JhfGlyph& glyph = font.glyphs[static_cast<std::size_t>(g)];
    const int advance = glyph.right - glyph.left;
    if (advance < 0 || advance > 255) Refuse(g, "advance width out of 0..255");
    widths[static_cast<std::size_t>(g)] = static_cast<char>(advance);
    if (strokes.size() > 0xFFFF) Refuse(g, "strokes begin beyond a 16-bit offset");
    PutWord(offsets, 2 * static_cast<std::size_t>(g), strokes.size());
    for (const auto& stroke : glyph.strokes) {
      bool first = true;
      for (const JhfPoint& p : stroke) {
        const int x = p.x - glyph.left + shift;
        const int y = kJhfBaseline - p.y;
        if (x < 0 || x > kChrMaxX || y < kChrMinY || y > kChrMaxY) {
          Refuse(g, "point (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") outside x 0.." + std::to_string(kChrMaxX) + ", y " +
                        std::to_string(kChrMinY) + ".." + std::to_string(kChrMaxY));
        }
        descender = std::min(descender, y);
        // The high bit of the first byte marks a point; in the second byte it is 0 for a move and
        // 1 for a draw, above a 7-bit two's complement y. A move to (0, 21) is 80 15, a draw to
        // (10, -7) is 8A F9.
        strokes += static_cast<char>(0x80 | x);
        strokes += static_cast<char>((first ? 0x00 : 0x80) | (y & 0x7F));
        first = false;
      }
    }
    // No point can look like this, since its first byte has the high bit set.
    strokes += '\0';  // end of the character
    strokes += '\0';
  }

  std::string bytes(kHeaderSize, '\0');
  bytes[kSignAt] = '+';
  PutWord(bytes, kCountAt, n);
  bytes[kFirstCodeAt] = static_cast<char>(kChrFirstCode);
  // Counted from byte 128, not from the start of the file: 144 - 128 + 3 * 95 = 301, and 128 + 301
  // = 429 is where the strokes begin.
  PutWord(bytes, kStrokeOffsetAt, kHeaderSize - kSignAt + 3 * n);
  bytes[kCapitalHeightAt] = static_cast<char>(capitalHeight);
  bytes[kDescenderAt] = static_cast<char>(static_cast<signed char>(descender));
  bytes += offsets;
  bytes += widths;
  bytes += strokes;
  return bytes;
}

}  // namespace qbx::fonts
