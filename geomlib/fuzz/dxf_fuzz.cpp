// Feeds arbitrary bytes to the drawing import as DXF text: any text must give
// a status and rows of the geometry file form, or a refusal that names one of
// its lines, never a crash or a hang.
//
// Input: byte 0 options (bit 0 arc fit, bit 1 select the layer "A"); the rest
// is the DXF text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "geomlib/core/dxf_import.h"
#include "geomlib/core/geometry_rows.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "dxf_fuzz: %s\n", what);
  std::abort();
}

// Every row: eleven blank-separated fields, the last seven finite reals.
void CheckRows(std::string_view rows) {
  std::size_t start = 0;
  bool ended = false;
  while (start < rows.size()) {
    const std::size_t end = rows.find("\r\n", start);
    Require(end != std::string_view::npos, "row without CR LF");
    const std::string_view row = rows.substr(start, end - start);
    Require(!ended, "row after the end row");
    if (row == qbx::geomlib::kGeometryEndRow) ended = true;
    int fields = 1;
    for (char c : row) {
      fields += c == ' ';
      Require(c != 'n' && c != 'i', "nan or inf in a row");
    }
    Require(fields == 11, "row without eleven fields");
    start = end + 2;
  }
  Require(ended || rows.empty(), "no end row");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  qbx::geomlib::DxfImportOptions options;
  options.arcFit = (data[0] & 1) != 0;
  options.layer = (data[0] & 2) != 0 ? "A" : "*";
  options.tolerance = 0.01f;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const qbx::geomlib::DxfConversion c = qbx::geomlib::ConvertDxfText(text, options);
  Require(c.status == 0 || c.status == 3 || c.status == 4 || c.status == 5, "unexpected status");
  Require((c.status == 4 || c.status == 5) == c.rows.empty(), "rows and status disagree");
  // A refusal names a line of the text and says what stands there.
  Require((c.status == 5) == (c.refusal.line > 0), "refusal without a line");
  Require((c.status == 5) == !c.refusal.text.empty(), "refusal without a text");
  std::size_t lines = 1;
  for (char ch : text) lines += ch == '\n';
  Require(static_cast<std::size_t>(c.refusal.line) <= lines, "refusal past the last line");
  CheckRows(c.rows);
  return 0;
}
