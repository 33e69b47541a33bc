#pragma once
// The names a workbook file uses for our format codes, both ways.
#include <cstdint>
#include <string>
#include <string_view>

namespace qbx::spreadsheet::files {

std::string_view HAlignName(int16_t code);          // "" for general
int16_t HAlignFromName(std::string_view name);
std::string_view VAlignName(int16_t code);
int16_t VAlignFromName(std::string_view name);
std::string_view BorderName(int16_t code);         // "" for none
int16_t BorderFromName(std::string_view name);
std::string_view PatternName(int16_t code);        // "none" for 0
int16_t PatternFromName(std::string_view name);
int TextRotation(int16_t orientation);
int16_t OrientationFromRotation(int rotation);
// The code of a built-in number format id ("" when unknown).
std::string_view BuiltinNumberFormat(int id);

// Page headers and footers: ours centre text without a section code ("&A");
// the file's always name the section ("&C&A"), else other programs drop it.
std::string SectionedHeaderFooter(std::string_view ours);
std::string HeaderFooterFromFile(std::string_view file);

// Colours: ours are 0x00BBGGRR, the file's "FFRRGGBB".
std::string ArgbText(uint32_t bgr);
bool ParseArgb(std::string_view text, uint32_t& bgr);

}  // namespace qbx::spreadsheet::files
