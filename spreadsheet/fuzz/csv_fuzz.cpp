// Fuzz target: the CSV and tab text reader, then a write of what it read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "spreadsheet/files/file_type.h"
#include "spreadsheet/files/text_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  char sep = data[0] & 1 ? '\t' : ',';
  qbx::spreadsheet::Book book;
  try {
    qbx::spreadsheet::files::ReadDelimited(book, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), sep);
    (void)qbx::spreadsheet::files::WriteDelimited(book, sep);
  } catch (const qbx::spreadsheet::files::FileError&) {
  }
  return 0;
}
