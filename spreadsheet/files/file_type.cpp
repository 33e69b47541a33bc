// Choosing the file type and loading and saving a book.
#include "spreadsheet/files/file_type.h"

#include <fstream>
#include <iterator>

#include "platform/files/atomic_file.h"
#include "spreadsheet/files/text_files.h"
#include "spreadsheet/files/xlsx_reader.h"
#include "spreadsheet/files/xlsx_writer.h"
#include "spreadsheet/files/zip_archive.h"

namespace qbx::spreadsheet::files {

namespace {

// Largest file read at all: a workbook's parts are limited one by one, text
// files hold at most 16384 x 256 cells of 32767 characters, far less in practice.
constexpr uintmax_t kMaxFileSize = 1ull << 31;

std::string ReadBytes(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw FileError("\"" + path.string() + "\" is a folder.");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError("The file \"" + path.string() + "\" cannot be opened.");
  auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxFileSize) throw FileError("The file \"" + path.string() + "\" is too large to load.");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw FileError("The file \"" + path.string() + "\" cannot be read.");
  return bytes;
}

bool HasExtension(const std::filesystem::path& path, std::string_view ext) {
  return ToLower(path.extension().string()) == ext;
}

// Text is what a text editor would show: no NUL and no control byte but tab,
// CR and LF. Anything else (a picture, an older binary workbook, an encrypted
// one) would load as junk and be written back over the file as text.
bool IsText(std::string_view bytes) {
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

// The type the bytes are read as, or a FileError that says why they are not read.
FileType TypeOfContent(const std::filesystem::path& path, std::string_view bytes) {
  if (LooksLikeZip(bytes)) return FileType::Workbook;
  if (HasExtension(path, ".xlsx") || HasExtension(path, ".xls"))
    throw FileError("It is not a workbook this program reads (an older .xls file or a password-protected workbook is not a zip).");
  if (!IsText(bytes)) throw FileError("It is neither a workbook nor a text file (it holds binary bytes).");
  return HasExtension(path, ".csv") ? FileType::Csv : FileType::Text;
}

}  // namespace

std::string Extension(FileType type) {
  switch (type) {
    case FileType::Workbook: return ".xlsx";
    case FileType::Csv: return ".csv";
    default: return ".txt";
  }
}

bool FileTypeFromCode(int code, FileType& out) {
  if (code < 1 || code > 3) return false;
  out = static_cast<FileType>(code);
  return true;
}

FileType DetectFileType(const std::filesystem::path& path) {
  return TypeOfContent(path, ReadBytes(path));
}

std::unique_ptr<Book> ReadFile(const std::filesystem::path& path, FileType& type) {
  std::string bytes = ReadBytes(path);
  const FileType t = TypeOfContent(path, bytes);
  auto book = std::make_unique<Book>();
  if (t == FileType::Workbook) ReadXlsx(*book, bytes);
  else ReadDelimited(*book, bytes, t == FileType::Csv ? ',' : '\t');
  book->SetTableName(path.string());
  book->SetModified(false);
  type = t;
  return book;
}

void WriteFile(const Book& book, const std::filesystem::path& path, FileType type) {
  std::string bytes;
  switch (type) {
    case FileType::Workbook: bytes = WriteXlsx(book); break;
    case FileType::Csv: bytes = WriteDelimited(book, ','); break;
    case FileType::Text: bytes = WriteDelimited(book, '\t'); break;
    default: throw FileError("Unknown file type.");
  }
  if (auto err = qbx::files::WriteFileAtomically(path, bytes))
    throw FileError("The file \"" + path.string() + "\" cannot be written: " + *err);
}

}  // namespace qbx::spreadsheet::files
