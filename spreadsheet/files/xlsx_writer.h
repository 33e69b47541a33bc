#pragma once
// Writes a book as an Office Open XML workbook (the bytes of the zip).
#include <string>

#include "book.h"

namespace sheet::files {

std::string WriteXlsx(const Book& book);

}  // namespace sheet::files
