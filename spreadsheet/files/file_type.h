#pragma once
// The file types of a workbook and the loading and saving of a book in them.
// A failed read or write throws FileError with a clear text; a failed read
// loads nothing and a failed write leaves the old file as it was.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "spreadsheet/core/book.h"

namespace qbx::spreadsheet::files {

// The type code the program keeps as decimal text with a workbook.
enum class FileType : int16_t { Workbook = 1, Csv = 2, Text = 3 };

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The type a file is read as: a zip is a workbook; a text file (no NUL, no
// control byte but tab, CR and LF) is CSV when its name ends ".csv" (any
// case), else tab-separated text. Throws FileError, with the reason, when the
// file cannot be opened, is named ".xlsx" or ".xls" but is not a zip, or is
// neither a zip nor text.
FileType DetectFileType(const std::filesystem::path& path);

// Reads a file into a new book; type is set to the type it was read as.
std::unique_ptr<Book> ReadFile(const std::filesystem::path& path, FileType& type);

// Writes the book in the given type through a temporary file renamed into place.
void WriteFile(const Book& book, const std::filesystem::path& path, FileType type);

// The extension of a type, with the dot (".xlsx", ".csv", ".txt").
std::string Extension(FileType type);
bool FileTypeFromCode(int code, FileType& out);

}  // namespace qbx::spreadsheet::files
