#pragma once
// Text engraving: a line of text turned into straight strokes of a stroke font
// (.CHR), laid along a baseline or wrapped around an arc, rotated about the
// start point and optionally mirrored, written as line rows of the geometry
// file form into INGQBG.TMP in the current folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "geomlib/core/stroke_font.h"

namespace qbx::geomlib {

inline constexpr const char* kEngravingFileName = "INGQBG.TMP";

// Statuses of Engrave, tested in this order.
inline constexpr int16_t kEngraved = 0;
inline constexpr int16_t kEngraveFontMissing = 1;  // missing or unusable font file
inline constexpr int16_t kEngraveBadWidth = 2;     // width factor 0 or less
inline constexpr int16_t kEngraveBadHeight = 3;    // height after the font's factor 0 or less
inline constexpr int16_t kEngraveNoText = 4;       // empty text
inline constexpr int16_t kEngraveNotWritten = 5;   // INGQBG.TMP could not be written

struct EngraveRequest {
  int32_t font = 6;
  float widthFactor = 1;
  float startX = 0, startY = 0;
  float height = 1;
  // Radius 0: straight along the baseline; above 0 clockwise around the
  // centre, below 0 counter-clockwise. Angles in degrees.
  float arcCenterX = 0, arcCenterY = 0, arcRadius = 0, arcStartAngle = 0;
  float baseAngle = 0;
  float spacing = 1;  // factor on the characters' advance widths
  std::string_view text;
  // Ends with "\", "/" or nothing.
  std::string_view fontFolder;
  bool mirror = false;
};

// File name ("SIMP.CHR") and height factor of a font number; no factor for
// font 11 and for numbers outside 1..11 (which name XXX.CHR).
struct EngraverFont {
  std::string fileName;
  std::optional<long double> heightFactor;
};
EngraverFont EngraverFontFor(int32_t font);

// The font file of the request: its folder joined with the file name, found
// whatever the case of the name.
std::filesystem::path EngraverFontPath(std::string_view fontFolder, std::string_view fileName);

// The rows of the request with an already loaded font, checking statuses 2 to
// 4 and the range of the results (a point that is not a finite number gives
// kEngraveNotWritten). Rows are appended to rows only on kEngraved.
int16_t EngraveRows(const EngraveRequest& request, const StrokeFont& font, std::string& rows);

// The whole engraving: font, statuses, rows, and INGQBG.TMP in the current
// folder, replaced in one step. With any status but kEngraved the old file is
// left as it was.
int16_t Engrave(const EngraveRequest& request);

}  // namespace qbx::geomlib
