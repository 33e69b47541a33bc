// The drawing import entry point.
#include <exception>
#include <string>

#include "core/dxf_import.h"
#include "exports/qbxlib32.h"

extern "C" int16_t DXFTOQBG(const char* dxfPath, const char* qbgPath, const char* layer,
                            float tolerance, int32_t arcFit) {
  if (dxfPath == nullptr) return qbxlib::kDxfNoInput;
  if (qbgPath == nullptr) return qbxlib::kDxfNoOutput;
  try {
    const std::string dxfCopy(dxfPath);
    const std::string qbgCopy(qbgPath);
    const std::string layerCopy(layer != nullptr ? layer : "*");
    qbxlib::DxfImportOptions options;
    options.layer = layerCopy;
    options.tolerance = tolerance;
    options.arcFit = (arcFit & 0xFF) != 0;
    return qbxlib::ImportDxf(dxfCopy, qbgCopy, options);
  } catch (const std::exception&) {
    // Out of memory for an enormous drawing: nothing was written.
    return qbxlib::kDxfNoOutput;
  }
}
