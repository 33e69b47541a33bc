// Feeds arbitrary bytes to the print layout reader: it must refuse with a
// LayoutFileError or give formats that write and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/calendar/core/layout_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qbx::calendar;
  std::vector<PrintFormat> formats;
  try {
    formats = ReadPrintLayouts(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const LayoutFileError&) {
    return 0;
  }
  if (ReadPrintLayouts(WritePrintLayouts(formats)) != formats) std::abort();
  return 0;
}
