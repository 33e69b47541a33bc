/*
 * Steps through UTF-8 text character by character to count, cut or change case. CharLength sets
 * the step for all of these, so they agree on what one character is. The case functions go through
 * MapChars, which decodes a character, maps its code and encodes the result again.
 */
#include "spreadsheet/core/text_chars.h"

#include <cstdint>

namespace qbx::spreadsheet {

namespace {

// The length in bytes of the character at s[i] (1 for a stray byte).
size_t CharLength(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length; a continuation byte or an impossible lead gives 0 and so
  // counts as one stray byte. A sequence cut off by the end of the text is treated the same way.
  size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (n <= 1 || i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

char32_t Decode(std::string_view s, size_t i, size_t n) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (n == 1) return b;
  // The mask strips the length bits from the lead byte. For C3 A9, n is 2 and the mask 0x1F, so 3
  // shifted by 6 plus 0x29 gives 0xE9.
  char32_t c = b & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return c;
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) { out += static_cast<char>(c); return; }
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
}

// Latin Extended-A pairs the cases as even upper / odd lower, except in the
// two runs where the pairs start on an odd code.
bool OddUpperRun(char32_t c) { return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E); }

char32_t Upper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0xB5) return c;
  if (c == 0xB5) return 0x39C;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c == 0x131) return 'I';
  if (c == 0x17F) return 'S';
  if (c >= 0x100 && c <= 0x17E && c != 0x138 && c != 0x149 && c != 0x130) {
    // 0x101 is odd and becomes 0x100, while 0x13A lies in an odd-upper run and becomes 0x139.
    const bool lower = OddUpperRun(c) ? c % 2 == 0 : c % 2 == 1;
    return lower ? c - 1 : c;
  }
  // Final sigma needs its own line: subtracting 32 would give 0x3A2, which is no letter.
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3CB) return c - 32;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 63;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

char32_t Lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c == 0x130) return 'i';
  if (c >= 0x100 && c <= 0x17E && c != 0x138 && c != 0x149 && c != 0x131) {
    const bool upper = OddUpperRun(c) ? c % 2 == 1 : c % 2 == 0;
    return upper ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

template <class Map>
std::string MapChars(std::string_view s, Map map) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t n = CharLength(s, i);
    const auto b = static_cast<unsigned char>(s[i]);
    // Encoding a stray byte as a code would turn it into two bytes.
    if (n == 1 && b >= 0x80) out += s[i];  // a stray byte stays as it is
    else Encode(map(Decode(s, i, n)), out);
    i += n;
  }
  return out;
}

}  // namespace

size_t CharCount(std::string_view s) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); i += CharLength(s, i)) ++count;
  return count;
}

std::string CharSlice(std::string_view s, size_t first, size_t count) {
  size_t i = 0;
  for (size_t k = 0; k < first && i < s.size(); ++k) i += CharLength(s, i);
  size_t j = i;
  // Stopping at the end of the text lets first and count be too large; a start past the end gives
  // an empty text.
  for (size_t k = 0; k < count && j < s.size(); ++k) j += CharLength(s, j);
  return std::string(s.substr(i, j - i));
}

std::string UpperCaseText(std::string_view s) { return MapChars(s, Upper); }
std::string LowerCaseText(std::string_view s) { return MapChars(s, Lower); }
std::string ProperCaseText(std::string_view s) {
  bool afterLetter = false;
  return MapChars(s, [&afterLetter](char32_t c) {
    const char32_t mapped = afterLetter ? Lower(c) : Upper(c);
    // A letter is a character that either case table changes, so digits and apostrophes end a
    // word: "2nd" becomes "2Nd". Stray bytes do not reach this function and leave the flag alone.
    afterLetter = Upper(c) != c || Lower(c) != c;
    return mapped;
  });
}

}  // namespace qbx::spreadsheet
