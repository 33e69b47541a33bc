// libFuzzer target: any bytes end in bounded time without a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/rtf/rtf_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto doc = qbx::rtf::ParseRtf(
        std::string_view(reinterpret_cast<const char*>(data), size));
    (void)doc.PlainText();
  } catch (const qbx::rtf::RtfError&) {
  }
  return 0;
}
