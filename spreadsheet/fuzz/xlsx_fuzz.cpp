// Fuzz target: the workbook reader must refuse or load any bytes, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "file_type.h"
#include "xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sheet::Book book;
  try {
    sheet::files::ReadXlsx(book, std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const sheet::files::FileError&) {
  }
  return 0;
}
