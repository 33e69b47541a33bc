/*
 * Finds a needle in UTF-16 or Latin-1 text, down or up, with or without regard to case. Each
 * FindNextMatch turns the UTF-8 find text into units of the text's kind and hands over to a shared
 * template, which takes the start from the stored state, searches and writes the state back. The
 * start must be worked out before that write, since it depends on the previous position. Searching
 * up uses the same routines on reverse iterators.
 */
#include "shell/core/find_text.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>

namespace qbx::shell {

// The small letters 0xE0 to 0xFE lie 0x20 above their capitals, so 0xE9 becomes 0xC9. Only 0xFF
// leaves Latin-1, which makes 0x178 the largest value a byte can fold to.
char16_t UpperCaseUnit(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c < 0xE0) return c;
  if (c == 0xF7) return c;  // division sign
  if (c == 0xFF) return 0x0178;
  if (c <= 0xFE) return static_cast<char16_t>(c - 0x20);
  return c;
}

namespace {

struct CaseRule {
  bool matchCase = true;
  char16_t operator()(char16_t c) const { return matchCase ? c : UpperCaseUnit(c); }
};

// Hash and equality must fold alike: with case ignored, 'a' and 'A' compare equal, so they must
// also hash equal or the searcher would look up a wrong shift.
struct RuleHash {
  CaseRule rule;
  std::size_t operator()(char16_t c) const { return std::hash<char16_t>()(rule(c)); }
};

struct RuleEqual {
  CaseRule rule;
  bool operator()(char16_t a, char16_t b) const { return rule(a) == rule(b); }
};

// The first occurrence of [nFirst, nLast) in [first, last), or last.
template <typename It>
It Search(It first, It last, It nFirst, It nLast, CaseRule rule) {
  const std::boyer_moore_horspool_searcher searcher(nFirst, nLast, RuleHash{rule},
                                                    RuleEqual{rule});
  return searcher(first, last).first;
}

// The first occurrence of [nFirst, nLast) in [first, last), or last, for
// 8-bit (Latin-1) text: Horspool's shifts from a table of the 256 byte values.
template <typename It>
It SearchBytes(It first, It last, It nFirst, It nLast, CaseRule rule) {
  const auto m = nLast - nFirst;
  if (last - first < m) return last;
  // Through unsigned char first, because where char is signed the byte 0xE9 would widen to 0xFFE9
  // and index far outside lastAt.
  const auto unit = [rule](char c) { return rule(static_cast<unsigned char>(c)); };
  if (m == 1) {
    const char16_t want = unit(*nFirst);
    return std::find_if(first, last, [&](char c) { return unit(c) == want; });
  }
  // The last place (before the needle's last) of each folded character.
  std::array<std::ptrdiff_t, 0x180> lastAt;
  // -1 stands for a character absent from the needle and gives the full shift, m - 1 - (-1) = m.
  // The 0x180 entries cover 0x178, the highest folded byte.
  lastAt.fill(-1);
  // The needle's last character is left out so that every shift is at least 1. For "abcab" the
  // places are a 3, b 1, c 2, and the shifts a 1, b 3, c 2, others 5.
  for (std::ptrdiff_t j = 0; j + 1 < m; ++j) lastAt[unit(nFirst[j])] = j;
  std::array<std::ptrdiff_t, 256> shift;
  for (int b = 0; b < 256; ++b) {
    shift[static_cast<std::size_t>(b)] = m - 1 - lastAt[unit(static_cast<char>(b))];
  }
  const char16_t tail = unit(nFirst[m - 1]);
  // A shift is at most m and the loop needs m characters left, so at can reach last but not pass
  // it.
  for (It at = first; last - at >= m;) {
    const char c = at[m - 1];
    if (unit(c) == tail) {
      std::ptrdiff_t j = m - 2;
      while (j >= 0 && unit(at[j]) == unit(nFirst[j])) --j;
      if (j < 0) return at;
    }
    at += shift[static_cast<unsigned char>(c)];
  }
  return last;
}

struct SearchUnits {
  template <typename It>
  It operator()(It first, It last, It nFirst, It nLast, CaseRule rule) const {
    return Search(first, last, nFirst, nLast, rule);
  }
};

struct SearchLatin1 {
  template <typename It>
  It operator()(It first, It last, It nFirst, It nLast, CaseRule rule) const {
    return SearchBytes(first, last, nFirst, nLast, rule);
  }
};

template <typename Char, typename Searcher>
std::optional<std::size_t> FindIn(std::basic_string_view<Char> text,
                                  std::basic_string_view<Char> needle, std::int64_t first,
                                  bool down, bool matchCase, Searcher search) {
  const auto n = static_cast<std::int64_t>(text.size());
  const auto m = static_cast<std::int64_t>(needle.size());
  if (m == 0 || m > n) return std::nullopt;
  const CaseRule rule{matchCase};
  if (down) {
    first = std::max<std::int64_t>(first, 0);
    if (first > n - m) return std::nullopt;
    const auto from = text.begin() + first;
    const auto at = search(from, text.end(), needle.begin(), needle.end(), rule);
    if (at == text.end()) return std::nullopt;
    return static_cast<std::size_t>(at - text.begin());
  }
  if (first < 0) return std::nullopt;
  // Backwards: the text and the needle read from their ends; the last start
  // allowed (first, or the last one with room for the needle) becomes the
  // first place of the reversed search.
  const std::int64_t lastStart = std::min(first, n - m);
  // With text "abcabc", needle "abc" and first 2, the reversed text "cbacba" is searched from 6 -
  // 2 - 3 = 1; "cba" turns up at 3, and 6 - 3 - 3 = 0 is the start returned.
  const auto from = text.rbegin() + (n - lastStart - m);
  const auto at = search(from, text.rend(), needle.rbegin(), needle.rend(), rule);
  if (at == text.rend()) return std::nullopt;
  return static_cast<std::size_t>(n - (at - text.rbegin()) - m);
}

template <typename Char, typename Searcher>
FindOutcome FindNext(std::basic_string_view<Char> text, std::basic_string_view<Char> needle,
                     std::int64_t selectionStart, ProgramState& state, Searcher search) {
  const std::int64_t first = SearchStart(selectionStart, state);
  const auto at = needle.empty() ? std::nullopt
                                 : FindIn(text, needle, first, state.FindDirection == 1,
                                          state.FindMatchCase, search);
  FindOutcome out;
  std::int64_t caret = selectionStart;
  if (at) {
    out = FindOutcome{true, *at, needle.size()};
    caret = static_cast<std::int64_t>(*at);
  }
  // The clamp keeps a position beyond 32 bits from wrapping in the cast.
  state.FindLastPos =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(caret, INT32_MIN, INT32_MAX));
  state.FindFirstTime = false;
  return out;
}

}  // namespace

std::optional<std::size_t> FindMatch(std::u16string_view text, std::u16string_view needle,
                                     std::int64_t first, bool down, bool matchCase) {
  return FindIn(text, needle, first, down, matchCase, SearchUnits{});
}

std::optional<std::size_t> FindMatch(std::string_view text, std::string_view needle,
                                     std::int64_t first, bool down, bool matchCase) {
  return FindIn(text, needle, first, down, matchCase, SearchLatin1{});
}

std::int64_t SearchStart(std::int64_t selectionStart, const ProgramState& state) {
  // FindDirection 1 means down, and any other value up. With FindLastPos 5 and a selection at 5, a
  // repeated search down starts at 6, a fresh one at 5, and a search up at 4.
  if (state.FindDirection != 1) return selectionStart - 1;
  const bool repeated = selectionStart == state.FindLastPos && !state.FindFirstTime;
  return selectionStart + (repeated ? 1 : 0);
}

FindOutcome FindNextMatch(std::u16string_view text, std::int64_t selectionStart,
                          ProgramState& state) {
  const std::u16string needle = Utf8ToUtf16(state.FindText);
  return FindNext(text, std::u16string_view(needle), selectionStart, state, SearchUnits{});
}

FindOutcome FindNextMatch(std::string_view text, std::int64_t selectionStart,
                          ProgramState& state) {
  // A character beyond Latin-1 cannot stand in an 8-bit text: nothing matches.
  const std::u16string wide = Utf8ToUtf16(state.FindText);
  std::string needle;
  needle.reserve(wide.size());
  for (const char16_t c : wide) {
    if (c > 0xFF) {
      // The part already copied must go too: a find text of "a" and a euro sign would otherwise
      // match a plain "a". The empty needle finds nothing, yet FindNext still updates the state.
      needle.clear();
      break;
    }
    needle.push_back(static_cast<char>(c));
  }
  return FindNext(text, std::string_view(needle), selectionStart, state, SearchLatin1{});
}

std::string CannotFindMessage(std::string_view findText) {
  std::string out = "Cannot find \"";
  out.append(findText);
  out.push_back('"');
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = byte(i);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = b;
    // The smallest code point that needs this many bytes; a smaller one is an overlong form, as E0
    // 80 80 for 0, and is refused.
    char32_t least = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1, cp = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2, cp = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3, cp = b & 0x07, least = 0x10000;
    }
    bool valid = extra > 0;
    for (int k = 1; valid && k <= extra; ++k) {
      const std::size_t at = i + static_cast<std::size_t>(k);
      if (at >= text.size() || (byte(at) & 0xC0) != 0x80) {
        valid = false;
      } else {
        cp = (cp << 6) | (byte(at) & 0x3F);
      }
    }
    valid = valid && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!valid) {
      // One byte is taken and the following ones are looked at afresh, so E2 82 41 gives 0xE2,
      // 0x82 and 'A'.
      out.push_back(static_cast<char16_t>(b));
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten 0x200 give
      // 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace qbx::shell
