// The drawing import entry point.
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "geomlib/core/dxf_import.h"
#include "geomlib/core/library_state.h"
#include "geomlib/exports/qbxlib32.h"

// Converts a drawing and keeps what there is to say about the run in the shared LibraryState for a
// later question. DXFTOQBG clears that detail before it tests its pointers, so a call with a null
// path leaves nothing from the run before. After the import it stores the refusal, if there was
// one, and the text of the skipped entities. DXFREFUSAL then copies one of the two out, the
// refusal first.
extern "C" int16_t DXFTOQBG(const char* dxfPath, const char* qbgPath, const char* layer,
                            float tolerance, int32_t arcFit) {
  qbx::geomlib::LibraryState& state = qbx::geomlib::State();
  state.dxfRefusalLine = 0;
  state.dxfRefusalText.clear();
  state.dxfSkippedText.clear();
  if (dxfPath == nullptr) return qbx::geomlib::kDxfNoInput;
  if (qbgPath == nullptr) return qbx::geomlib::kDxfNoOutput;
  try {
    const std::string dxfCopy(dxfPath);
    const std::string qbgCopy(qbgPath);
    const std::string layerCopy(layer != nullptr ? layer : "*");
    qbx::geomlib::DxfImportOptions options;
    options.layer = layerCopy;
    options.tolerance = tolerance;
    // Bits above the low byte are ignored: 256 reads as false, 257 as true.
    options.arcFit = (arcFit & 0xFF) != 0;
    qbx::geomlib::DxfRefusal refusal;
    std::vector<qbx::geomlib::DxfSkipped> skipped;
    const int16_t status =
        qbx::geomlib::ImportDxf(dxfCopy, qbgCopy, options, &refusal, &skipped);
    if (status == qbx::geomlib::kDxfRefused) {
      state.dxfRefusalLine = refusal.line;
      state.dxfRefusalText = std::move(refusal.text);
    }
    state.dxfSkippedText = qbx::geomlib::SkippedText(skipped);
    return status;
  } catch (const std::exception&) {
    // Out of memory for an enormous drawing: nothing was written.
    return qbx::geomlib::kDxfNoOutput;
  }
}

// Reads the state without clearing it, so it can be asked repeatedly, and a null text still gets
// the line number.
extern "C" int32_t DXFREFUSAL(char* text, int32_t size) {
  const qbx::geomlib::LibraryState& state = qbx::geomlib::State();
  if (text != nullptr && size > 0) {
    const bool refused = state.dxfRefusalLine != 0 || !state.dxfRefusalText.empty();
    const std::string& detail = refused ? state.dxfRefusalText : state.dxfSkippedText;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    std::size_t n = std::min(detail.size(), room);
    if (!refused && n < detail.size()) {
      // Only whole lines of the skipped entities: a cut count would mislead.
      const std::size_t lastBreak = detail.rfind('\n', n);
      // For "2 SPLINE\n5 ELLIPSE" and size 12, room is 11 and the last break at or before it is
      // index 8, so "2 SPLINE" is copied. With size 8 no break is found and the text is empty.
      n = lastBreak == std::string::npos ? 0 : lastBreak;
    }
    std::memcpy(text, detail.data(), n);
    text[n] = '\0';
  }
  return state.dxfRefusalLine;
}
