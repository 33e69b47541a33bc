#pragma once
// Texts as characters: cell texts are UTF-8, and the text functions count,
// cut and change the case of characters, never of single bytes. A byte that
// starts no valid UTF-8 sequence counts as one character and is kept as it is.
#include <cstddef>
#include <string>
#include <string_view>

namespace qbx::spreadsheet {

size_t CharCount(std::string_view s);
// The characters from index first (from 0), at most count of them.
std::string CharSlice(std::string_view s, size_t first, size_t count);
// Upper and lower case of Latin, Greek and Cyrillic letters.
std::string UpperCaseText(std::string_view s);
std::string LowerCaseText(std::string_view s);
// Each word's first letter in upper case, its other letters in lower case; a
// word is a run of letters.
std::string ProperCaseText(std::string_view s);

}  // namespace qbx::spreadsheet
