#pragma once
// What a cell shows besides its value: number format, font, alignment,
// borders, pattern and protection. Formats are shared between cells and
// never changed in place (a change makes a new one).
#include <cstdint>
#include <memory>
#include <string>

#include "spreadsheet/core/number_format.h"

namespace qbx::spreadsheet {

// Horizontal alignment codes.
enum HAlign : int16_t { kAlignGeneral = 1, kAlignLeft = 2, kAlignCenter = 3, kAlignRight = 4,
                        kAlignFill = 5, kAlignJustify = 6, kAlignCenterAcross = 7 };
// Vertical alignment codes.
enum VAlign : int16_t { kVAlignTop = 1, kVAlignCenter = 2, kVAlignBottom = 3 };
// Orientation codes.
enum Orientation : int16_t { kOrientNone = 0, kOrientTopToBottom = 1, kOrientCounterClockwise = 2, kOrientClockwise = 3 };
// Border line styles.
enum BorderStyle : int16_t { kLineNone = 0, kLineThin = 1, kLineMedium = 2, kLineDashed = 3, kLineDotted = 4,
                             kLineThick = 5, kLineDouble = 6, kLineHair = 7 };
// Pattern codes: 0 none, 1 solid, 2..18 hatches (50 %, 75 %, 25 %, horizontal,
// vertical, down diagonal, up diagonal, cross, thick cross, thin variants...).
constexpr int16_t kPatternNone = 0, kPatternSolid = 1, kPatternLast = 18;

struct Font {
  std::string name = "Arial";
  int16_t twips = 200;  // size in twentieths of a point
  bool bold = false, italic = false, underline = false, strikeout = false;
  uint32_t color = 0;   // 0x00BBGGRR
  bool outline = false, shadow = false;
  bool operator==(const Font&) const = default;
};

struct CellFormat {
  std::string numberFormat = "General";
  std::shared_ptr<const NumberFormat> parsed = NumberFormat::General();
  Font font;
  int16_t hAlign = kAlignGeneral;
  bool wrap = false;
  int16_t vAlign = kVAlignBottom;
  int16_t orientation = kOrientNone;
  // borders: left, right, top, bottom
  int16_t borderStyle[4] = {0, 0, 0, 0};
  uint32_t borderColor[4] = {0, 0, 0, 0};
  bool shade = false;
  int16_t pattern = kPatternNone;
  uint32_t patternFg = 0, patternBg = 0xFFFFFF;
  bool locked = true, hidden = false;
};

using FormatPtr = std::shared_ptr<const CellFormat>;

// Two formats that show a cell alike (the parsed code follows its text).
bool SameFormat(const CellFormat& a, const CellFormat& b);

// The default format of a new sheet.
const FormatPtr& DefaultFormat();

}  // namespace qbx::spreadsheet
