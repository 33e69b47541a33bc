// Any bytes, handed to both readers of the geometry file: no crash, no slot
// outside the tables (those throw), and what was read writes, reads and
// writes again to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "geometry/core/file_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qbx::geometry;
  static Drawing* drawing = new Drawing;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (ReaderUnderTest reader : {ReaderUnderTest::kWholeFile, ReaderUnderTest::kEntityOnly}) {
    const std::string fault = RoundTripFault(*drawing, bytes, reader);
    if (!fault.empty()) {
      std::fprintf(stderr, "%s reader: %s\n",
                   reader == ReaderUnderTest::kWholeFile ? "whole-file" : "entity-only",
                   fault.c_str());
      std::abort();
    }
  }
  return 0;
}
