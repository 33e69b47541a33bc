// Feeds arbitrary format codes and values to the number format parser and
// renderer: no crash, no hang, a bounded text without a NUL byte.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "spreadsheet/core/number_format.h"

// Takes the first eight bytes of the input as a double and the rest as a format code, then renders
// the parsed code with that number, a set of fixed edge values, a text, a logical and an error.
// Shorter input is all code, with 0 as the number.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qbx::spreadsheet;
  double given = 0;
  if (size >= sizeof(double)) {
    std::memcpy(&given, data, sizeof(double));
    data += sizeof(double);
    size -= sizeof(double);
  }
  std::string code(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto f = NumberFormat::Parse(code, &error);
  if (!f) {
    // A refusal must explain itself.
    if (error.empty()) std::abort();
    return 0;
  }
  const double values[] = {given, 0, -0.0, 1, -1, 0.5, -2.5, 1.005, 3.14159, 1e15, -1e-10, 45351.75, 9.99e307, 1e-300, 2958465.9999};
  for (double v : values) {
    // The input bytes may spell NaN or an infinity, which are not rendered.
    if (!std::isfinite(v)) continue;
    RenderedText r = f->Render(Value::Num(v));
    if (r.text.size() > 4096) { std::fprintf(stderr, "numfmt_fuzz: text of %zu bytes\n", r.text.size()); std::abort(); }
    // A NUL counts as a failure only if the code held none itself.
    if (r.text.find('\0') != std::string::npos && code.find('\0') == std::string::npos) {
      std::fprintf(stderr, "numfmt_fuzz: a NUL byte in the text of %.17g\n", v);
      std::abort();
    }
  }
  f->Render(Value::Str("text"));
  f->Render(Value::Bool(true));
  f->Render(Value::Err(ErrorValue::NA));
  return 0;
}
