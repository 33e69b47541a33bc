// Any bytes as NCCODE.DAT, posted for every kind of machine: no crash, no
// hang, no number that is not finite in the output, and a reason for every
// post that stops.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ncpost/core/post_sanity.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view toolpath(reinterpret_cast<const char*>(data), size);
  const std::string fault = qbx::ncpost::PostFault(toolpath);
  if (!fault.empty()) {
    std::fprintf(stderr, "toolpath_fuzz: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
