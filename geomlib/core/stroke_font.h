#pragma once
// Stroke-font files (.CHR): each character is a list of pen moves and draws on
// a small integer grid, with its advance width.
//
// Layout (offsets from the start of the file, 16-bit values little-endian):
//   128        '+' (not checked)
//   129        16-bit number of characters n
//   132        code of the first character
//   133        16-bit offset of the stroke data from byte 128 (not used)
//   136        height of the capitals above the baseline (font units)
//   138        descender depth, signed (not used)
//   144        n 16-bit offsets of the characters' strokes, from the stroke data
//   144 + 2n   n bytes: advance widths
//   144 + 3n   stroke data to the end of the file
// Stroke data of a character: byte pairs b1, b2. Bit 7 of b1 and of b2 give
// the operation: (1, 0) move to, (1, 1) draw to, (0, 0) end of the character,
// (0, 1) ignored. x = b1 without bit 7 (0..127); y = b2 without bit 7, where
// a value above 100 stands for that value - 128 (below the baseline).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::geomlib {

inline constexpr std::size_t kStrokeFontHeaderSize = 144;

struct PenStep {
  bool draw = false;  // false: move to
  int x = 0;
  int y = 0;
};

struct StrokeGlyph {
  int advance = 0;  // font units
  std::vector<PenStep> steps;
};

class StrokeFont {
 public:
  // Reads a font from its bytes; nullopt when it cannot be used: shorter than
  // its header and its two tables, or capitals of height 0. A character whose
  // strokes run past the end of the bytes ends there.
  static std::optional<StrokeFont> FromBytes(std::string bytes);
  // Reads the file; nullopt when it cannot be read or used.
  static std::optional<StrokeFont> FromFile(const std::filesystem::path& path);

  int Count() const { return count_; }
  int FirstCode() const { return first_; }
  int CapitalHeight() const { return top_; }
  bool Contains(unsigned char code) const { return code >= first_ && code < first_ + count_; }
  // The strokes of a character the font contains (see Contains), decoded
  // from the file at each call.
  StrokeGlyph Glyph(unsigned char code) const;
  // True when the font draws code: it holds the character and gives it at
  // least one stroke or, as for a blank, an advance. A character without
  // either adds nothing to an engraving.
  bool HasStrokes(unsigned char code) const;

 private:
  std::string bytes_;
  int count_ = 0;
  int first_ = 0;
  int top_ = 0;
};

}  // namespace qbx::geomlib
