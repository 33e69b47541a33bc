// Fuzz target: the workbook reader, and its reader of drawing parts, must
// refuse or load any bytes, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <map>
#include <string>

#include "spreadsheet/files/drawing_reader.h"
#include "spreadsheet/files/file_type.h"
#include "spreadsheet/files/xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qbx::spreadsheet::Book book;
  try {
    qbx::spreadsheet::files::ReadXlsx(book, std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const qbx::spreadsheet::files::FileError&) {
  }
  // The same bytes as a drawing part, and as the chart it refers to.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  qbx::spreadsheet::Book fresh;
  try {
    qbx::spreadsheet::files::ReadDrawingPart(
        fresh, 0, "xl/drawings/drawing1.xml", bytes, [&](const std::string&) { return &bytes; },
        [](const std::string&) { return std::map<std::string, std::string>{{"rId1", "xl/charts/chart1.xml"}}; });
  } catch (const qbx::spreadsheet::files::FileError&) {
  }
  return 0;
}
