/*
 * Runs a DXF import from file to file, reading the input whole, converting it in memory and
 * touching the output only after a refusal or an exceeded budget has been ruled out.
 */
#include "geomlib/core/dxf_import.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "geomlib/core/dxf_converter.h"
#include "platform/files/atomic_file.h"

namespace qbx::geomlib {

std::string SkippedText(const std::vector<DxfSkipped>& skipped) {
  std::string text;
  for (const DxfSkipped& s : skipped) {
    // The LF goes before every line but the first, so none trails and an empty list gives an empty
    // text.
    if (!text.empty()) text += '\n';
    text += std::to_string(s.count) + ' ' + s.name;
  }
  return text;
}

DxfConversion ConvertDxfText(std::string_view text, const DxfImportOptions& options) {
  return dxf::Converter(text, options).Run();
}

int16_t ImportDxf(const std::filesystem::path& dxf, const std::filesystem::path& output,
                  const DxfImportOptions& options, DxfRefusal* refusal,
                  std::vector<DxfSkipped>* skipped) {
  if (skipped != nullptr) skipped->clear();
  std::string text;
  {
    std::error_code ec;
    // Opening a directory as a stream succeeds on some platforms, so it is ruled out first; the
    // error_code keeps the check from throwing.
    if (dxf.empty() || std::filesystem::is_directory(dxf, ec)) return kDxfNoInput;
    std::ifstream in(dxf, std::ios::binary);
    if (!in) return kDxfNoInput;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return kDxfNoInput;
  }
  if (output.empty()) return kDxfNoOutput;
  const DxfConversion result = ConvertDxfText(text, options);
  if (result.status == kDxfTooLarge) return kDxfTooLarge;
  if (result.status == kDxfRefused) {
    if (refusal != nullptr) *refusal = result.refusal;
    return kDxfRefused;
  }
  if (qbx::files::WriteFileAtomically(output, result.rows)) return kDxfNoOutput;
  if (skipped != nullptr) *skipped = result.skipped;
  return result.status;
}

}  // namespace qbx::geomlib
