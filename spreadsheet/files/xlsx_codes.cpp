// Format code names of workbook files.
#include "spreadsheet/files/xlsx_codes.h"

#include <cstdio>

namespace qbx::spreadsheet::files {

namespace {
// The position in each of these tables is the code itself, so entries must not be reordered. An
// empty name at 0 marks a code that has no name.
constexpr std::string_view kHAlign[] = {"", "general", "left", "center", "right", "fill", "justify", "centerContinuous"};
constexpr std::string_view kVAlign[] = {"", "top", "center", "bottom"};
constexpr std::string_view kBorder[] = {"", "thin", "medium", "dashed", "dotted", "thick", "double", "hair"};
constexpr std::string_view kPattern[] = {
    "none", "solid", "mediumGray", "darkGray", "lightGray", "darkHorizontal", "darkVertical", "darkDown",
    "darkUp", "darkGrid", "darkTrellis", "lightHorizontal", "lightVertical", "lightDown", "lightUp",
    "lightGrid", "lightTrellis", "gray125", "gray0625"};

// Returns the position of the name in the table, or the fallback. An empty name never matches, so
// it cannot land on the empty slot 0.
template <size_t N>
int16_t Find(const std::string_view (&table)[N], std::string_view name, int16_t fallback) {
  for (size_t i = 0; i < N; ++i) if (table[i] == name && !name.empty()) return static_cast<int16_t>(i);
  return fallback;
}
}  // namespace

// Code 1, "general", gives an empty name just like a code out of range, while reading maps unknown
// names back to 1.
std::string_view HAlignName(int16_t c) { return c >= 2 && c <= 7 ? kHAlign[c] : ""; }
int16_t HAlignFromName(std::string_view n) { return Find(kHAlign, n, 1); }
std::string_view VAlignName(int16_t c) { return c >= 1 && c <= 3 ? kVAlign[c] : "bottom"; }
int16_t VAlignFromName(std::string_view n) {
  // These two have no code here and become 1, top, instead of the fallback 3, bottom.
  if (n == "justify" || n == "distributed") return 1;
  return Find(kVAlign, n, 3);
}
std::string_view BorderName(int16_t c) { return c >= 1 && c <= 7 ? kBorder[c] : ""; }
int16_t BorderFromName(std::string_view n) {
  // Styles without a code take a near one: "mediumDashDot" becomes 2, medium, and "slantDashDot"
  // becomes 3, dashed.
  if (n == "mediumDashed" || n == "dashDot" || n == "mediumDashDot" || n == "dashDotDot" || n == "mediumDashDotDot" || n == "slantDashDot")
    return n.substr(0, 6) == "medium" ? 2 : 3;
  return Find(kBorder, n, 0);
}
std::string_view PatternName(int16_t c) { return c >= 0 && c <= 18 ? kPattern[c] : "none"; }
int16_t PatternFromName(std::string_view n) { return Find(kPattern, n, 0); }

// In the file, 255 stands for stacked letters, 90 for text turned upwards and 180 for text turned
// downwards.
int TextRotation(int16_t o) {
  switch (o) { case 1: return 255; case 2: return 90; case 3: return 180; default: return 0; }
}
// Only four orientations exist here, so angles snap: 45 to 90 give 2, 135 to 180 give 3, and a
// slighter tilt such as 30 or 120 becomes level.
int16_t OrientationFromRotation(int r) {
  if (r == 255) return 1;
  if (r >= 45 && r <= 90) return 2;
  if (r >= 135 && r <= 180) return 3;
  return 0;
}

// An id without a text here, such as 23, gives an empty view.
std::string_view BuiltinNumberFormat(int id) {
  switch (id) {
    case 0: return "General";
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 5: return "$#,##0_);($#,##0)";
    case 6: return "$#,##0_);[Red]($#,##0)";
    case 7: return "$#,##0.00_);($#,##0.00)";
    case 8: return "$#,##0.00_);[Red]($#,##0.00)";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 12: return "# ?/?";
    // The backslash splits the question marks, which could otherwise be read as a trigraph
    // together with the slash.
    case 13: return "# ?\?/??";
    case 14: return "m/d/yyyy";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "m/d/yyyy h:mm";
    case 37: return "#,##0_);(#,##0)";
    case 38: return "#,##0_);[Red](#,##0)";
    case 39: return "#,##0.00_);(#,##0.00)";
    case 40: return "#,##0.00_);[Red](#,##0.00)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default: return "";
  }
}

// Red is in the low byte, so 0x112233 gives "FF332211"; the leading FF is full opacity.
std::string ArgbText(uint32_t bgr) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "FF%02X%02X%02X", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  return buf;
}

// Reverses ArgbText and also takes six digits without alpha. Of eight digits the first two are
// dropped, so alpha is lost. On failure bgr is left untouched.
bool ParseArgb(std::string_view t, uint32_t& bgr) {
  if (t.size() == 8) t.remove_prefix(2);
  if (t.size() != 6) return false;
  uint32_t rgb = 0;
  for (char c : t) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return false;
    rgb = rgb * 16 + d;
  }
  bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  return true;
}

namespace {
// True when the text names a section (&L, &C or &R; "&&" is an ampersand).
bool HasSectionCode(std::string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    // Stepping past the character after "&" consumes "&&" as a pair, so "&&C" is not taken for a
    // section.
    const char k = text[++i];
    if (k == 'L' || k == 'l' || k == 'C' || k == 'c' || k == 'R' || k == 'r') return true;
  }
  return false;
}
}  // namespace

// Text without a section goes to the centre: "Page &P" becomes "&CPage &P". Empty text stays
// empty, and text with a section is passed on unchanged.
std::string SectionedHeaderFooter(std::string_view ours) {
  if (ours.empty() || HasSectionCode(ours)) return std::string(ours);
  return "&C" + std::string(ours);
}

std::string HeaderFooterFromFile(std::string_view file) {
  // A centre section alone reads back as the text it was written from.
  if (file.size() > 2 && (file.substr(0, 2) == "&C" || file.substr(0, 2) == "&c") && !HasSectionCode(file.substr(2)))
    return std::string(file.substr(2));
  // Text with further sections, such as "&CA&RB", keeps its codes, as does a bare "&C".
  return std::string(file);
}

}  // namespace qbx::spreadsheet::files
