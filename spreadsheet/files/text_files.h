#pragma once
// CSV and tab-separated text: the values of one sheet.
//
// Written as UTF-8 without a byte order mark, CR LF line ends, numbers in the
// shortest "." text that reads back the same, a field with the separator, a
// quote or a line break quoted (quotes doubled). Read as UTF-8 when the whole
// file is valid UTF-8 (a byte order mark is skipped), else byte for byte as
// Latin-1; CR LF and LF line ends; a field that is a number becomes a number,
// any other text (a leading "=" stays text).
#include <string>
#include <string_view>

#include "spreadsheet/core/book.h"

namespace qbx::spreadsheet::files {

// The active sheet's values as text with the separator (',' or '\t').
std::string WriteDelimited(const Book& book, char separator);

// Fills the active sheet of an empty book. Throws FileError beyond 16384 rows
// or 256 columns.
void ReadDelimited(Book& book, std::string_view bytes, char separator);

// True when the bytes are valid UTF-8 (no overlong forms or surrogates).
bool IsValidUtf8(std::string_view bytes);
std::string Latin1ToUtf8(std::string_view bytes);

}  // namespace qbx::spreadsheet::files
