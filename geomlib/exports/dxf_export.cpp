// The drawing import entry point.
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "geomlib/core/dxf_import.h"
#include "geomlib/core/library_state.h"
#include "geomlib/exports/qbxlib32.h"

extern "C" int16_t DXFTOQBG(const char* dxfPath, const char* qbgPath, const char* layer,
                            float tolerance, int32_t arcFit) {
  qbx::geomlib::LibraryState& state = qbx::geomlib::State();
  state.dxfRefusalLine = 0;
  state.dxfRefusalText.clear();
  if (dxfPath == nullptr) return qbx::geomlib::kDxfNoInput;
  if (qbgPath == nullptr) return qbx::geomlib::kDxfNoOutput;
  try {
    const std::string dxfCopy(dxfPath);
    const std::string qbgCopy(qbgPath);
    const std::string layerCopy(layer != nullptr ? layer : "*");
    qbx::geomlib::DxfImportOptions options;
    options.layer = layerCopy;
    options.tolerance = tolerance;
    options.arcFit = (arcFit & 0xFF) != 0;
    qbx::geomlib::DxfRefusal refusal;
    const int16_t status = qbx::geomlib::ImportDxf(dxfCopy, qbgCopy, options, &refusal);
    if (status == qbx::geomlib::kDxfRefused) {
      state.dxfRefusalLine = refusal.line;
      state.dxfRefusalText = std::move(refusal.text);
    }
    return status;
  } catch (const std::exception&) {
    // Out of memory for an enormous drawing: nothing was written.
    return qbx::geomlib::kDxfNoOutput;
  }
}

extern "C" int32_t DXFREFUSAL(char* text, int32_t size) {
  const qbx::geomlib::LibraryState& state = qbx::geomlib::State();
  if (text != nullptr && size > 0) {
    const std::size_t n =
        std::min(state.dxfRefusalText.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(text, state.dxfRefusalText.data(), n);
    text[n] = '\0';
  }
  return state.dxfRefusalLine;
}
