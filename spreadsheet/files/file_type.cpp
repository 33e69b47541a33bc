// Choosing the file type and loading and saving a book.
#include "file_type.h"

#include <fstream>
#include <iterator>

#include "files/atomic_file.h"
#include "text_files.h"
#include "xlsx_reader.h"
#include "xlsx_writer.h"
#include "zip_archive.h"

namespace sheet::files {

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

bool IsCsvName(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  return ToLower(ext) == ".csv";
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
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError("The file \"" + path.string() + "\" cannot be opened.");
  char head[4] = {};
  in.read(head, 4);
  if (LooksLikeZip(std::string_view(head, static_cast<size_t>(in.gcount())))) return FileType::Workbook;
  return IsCsvName(path) ? FileType::Csv : FileType::Text;
}

std::unique_ptr<Book> ReadFile(const std::filesystem::path& path, FileType& type) {
  std::string bytes = ReadBytes(path);
  FileType t = LooksLikeZip(bytes) ? FileType::Workbook : IsCsvName(path) ? FileType::Csv : FileType::Text;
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

}  // namespace sheet::files
