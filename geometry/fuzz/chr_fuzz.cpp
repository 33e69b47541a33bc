// Any bytes as the engraving font (.CHR), a fixed text engraved with them as
// the Text Engraving dialog asks, straight and on an arc: no crash, no hang,
// a refusal or strokes that read back into the drawing line for line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "geometry/core/engraving_sanity.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qbx::geometry;
  static Drawing* drawing = new Drawing;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string fault = EngravingFontFault(*drawing, bytes);
  if (!fault.empty()) {
    std::fprintf(stderr, "chr_fuzz: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
