/*
 * Loads a stroke font into memory and decodes its characters on demand. FromFile screens the path
 * and size, then passes the bytes to FromBytes, which checks the header and tables and keeps the
 * raw bytes in the font. Glyph relies on those checks when it reads the tables, but bounds its
 * walk through the stroke data itself, since stroke offsets are not checked at load.
 */
#include "geomlib/core/stroke_font.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace qbx::geomlib {

namespace {

constexpr std::size_t kCountAt = 129;
constexpr std::size_t kFirstCodeAt = 132;
constexpr std::size_t kCapitalHeightAt = 136;

// Fonts are a few kilobytes; anything far larger is not a font.
constexpr std::uintmax_t kLargestFontFile = 16u << 20;

// Going through unsigned char keeps bytes of 128 and above positive where plain char is signed.
unsigned Byte(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

unsigned Word(std::string_view bytes, std::size_t at) {
  return Byte(bytes, at) | (Byte(bytes, at + 1) << 8);
}

}  // namespace

std::optional<StrokeFont> StrokeFont::FromBytes(std::string bytes) {
  if (bytes.size() < kStrokeFontHeaderSize) return std::nullopt;
  StrokeFont font;
  font.count_ = static_cast<int>(Word(bytes, kCountAt));
  font.first_ = static_cast<int>(Byte(bytes, kFirstCodeAt));
  font.top_ = static_cast<int>(Byte(bytes, kCapitalHeightAt));
  if (font.top_ == 0) return std::nullopt;
  // Each character takes three table bytes, a two-byte offset and a one-byte width. With 96
  // characters the file must hold at least 144 + 288 = 432 bytes.
  if (bytes.size() < kStrokeFontHeaderSize + 3 * static_cast<std::size_t>(font.count_)) {
    return std::nullopt;
  }
  font.bytes_ = std::move(bytes);
  return font;
}

std::optional<StrokeFont> StrokeFont::FromFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code overloads report failure without throwing, so a missing path simply yields no
  // font.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kLargestFontFile) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return FromBytes(std::move(bytes));
}

StrokeGlyph StrokeFont::Glyph(unsigned char code) const {
  StrokeGlyph glyph;
  // A code outside the font returns an empty glyph with advance 0, and the table reads below stay
  // within range.
  if (!Contains(code)) return glyph;
  const std::size_t index = code - static_cast<std::size_t>(first_);
  const std::size_t n = static_cast<std::size_t>(count_);
  const std::string_view bytes = bytes_;
  glyph.advance = static_cast<int>(Byte(bytes, kStrokeFontHeaderSize + 2 * n + index));
  const std::size_t strokes = kStrokeFontHeaderSize + 3 * n;
  // With 96 characters, index 1 has its offset at byte 146 and its width at 337, and its strokes
  // start at 432 plus that offset.
  std::size_t at = strokes + Word(bytes, kStrokeFontHeaderSize + 2 * index);
  // Pairs up to the end mark; a pair cut off by the end of the file ends it.
  for (; at + 1 < bytes.size(); at += 2) {
    const unsigned b1 = Byte(bytes, at);
    const unsigned b2 = Byte(bytes, at + 1);
    const bool high1 = (b1 & 0x80) != 0;
    const bool high2 = (b2 & 0x80) != 0;
    if (!high1) {
      if (!high2) break;  // end of the character
      continue;           // (0, 1): ignored
    }
    PenStep step;
    step.draw = high2;
    step.x = static_cast<int>(b1 & 0x7F);
    const int y = static_cast<int>(b2 & 0x7F);
    // A stored 125 becomes -3, while 100 stays 100.
    step.y = y > 100 ? y - 128 : y;
    glyph.steps.push_back(step);
  }
  return glyph;
}

bool StrokeFont::HasStrokes(unsigned char code) const {
  if (!Contains(code)) return false;
  const StrokeGlyph glyph = Glyph(code);
  return !glyph.steps.empty() || glyph.advance > 0;
}

}  // namespace qbx::geomlib
