#pragma once
// Find in the editor's text: one search routine for the Find dialog and Find
// Next (F3). It works on the text as the editor holds it, one 8-bit (Latin-1)
// character or one UTF-16 unit a character, line breaks included, so positions
// are the editor's selection positions. The memory of the last search lives in the program's find state
// (FindText, FindMatchCase, FindDirection, FindLastPos, FindFirstTime).
//
// Positions are 64-bit here and the last position is kept in 32 bits: a search
// works anywhere in a text of up to 2^31 - 1 characters.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/program_state.h"

namespace qbx::shell {

// The upper-case rule of a search that ignores case: each character on its
// own, one unit for one unit, so positions stay where they are. Latin-1
// letters (a-z, and the accented small letters but for the division sign)
// become capitals; y with diaeresis becomes its capital U+0178; every other
// character, including the sharp s and the micro sign, is kept.
char16_t UpperCaseUnit(char16_t c);

// The start index of the match of needle in text, or nullopt. Down: the first
// occurrence starting at first or later. Up: the last occurrence starting at
// first or earlier (first itself included; it may reach past first); nothing
// when first is negative. Occurrences may overlap. An empty needle, or one
// longer than the text, never matches. With matchCase false both sides go
// through UpperCaseUnit before an exact comparison.
std::optional<std::size_t> FindMatch(std::u16string_view text, std::u16string_view needle,
                                     std::int64_t first, bool down, bool matchCase);
std::optional<std::size_t> FindMatch(std::string_view text, std::string_view needle,
                                     std::int64_t first, bool down, bool matchCase);

// Where a search begins, for a selection starting at selectionStart.
//
// Down: at the selection start, plus one when the selection start is still
// where the last search left it (FindLastPos) and the search does not come
// fresh from the Find menu entry (FindFirstTime): right after a search the
// caret sits on the found text, and a repeated search moves on by one
// character; after the caret was moved, a match that begins exactly at the
// caret is found.
//
// Up: one character before the selection start, whatever the last search did:
// the character just before the caret is the first candidate, and a repeated
// search moves on because the caret now sits on the match found.
std::int64_t SearchStart(std::int64_t selectionStart, const ProgramState& state);

struct FindOutcome {
  bool found = false;
  std::size_t start = 0;   // the match: the new selection start...
  std::size_t length = 0;  // ...and length (the needle's length)
};

// One search on a text whose selection starts at selectionStart, with the
// program's find state (FindText as UTF-8). Finishes the state as every search
// does: FindLastPos becomes the selection start afterwards (the match, or
// selectionStart when nothing was found) and FindFirstTime false. The caller
// sets the selection to the match, or shows CannotFindMessage.
FindOutcome FindNextMatch(std::u16string_view text, std::int64_t selectionStart,
                          ProgramState& state);
// The same on an 8-bit (Latin-1) text; a find text with a character beyond
// Latin-1 finds nothing.
FindOutcome FindNextMatch(std::string_view text, std::int64_t selectionStart,
                          ProgramState& state);

// "Cannot find " and the find text between double quotes, as typed.
std::string CannotFindMessage(std::string_view findText);

// The find text of the program state (UTF-8) as the editor's units; a byte
// that is not part of a valid UTF-8 sequence reads as its Latin-1 character.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace qbx::shell
