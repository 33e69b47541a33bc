#pragma once
// Import of a text DXF drawing (R12 and R2000 and later) as the entity rows of
// a geometry file: points, lines and arcs in the drawing's plane, with the
// drawing's layers and colours, inserted blocks and dimensions expanded,
// polylines with bulges as arcs and spline-fit polylines as fitted curves.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qbxlib {

enum DxfImportStatus : int16_t {
  kDxfConverted = 0,
  kDxfNoInput = 1,        // the DXF cannot be opened or read; nothing written
  kDxfNoOutput = 2,       // the output cannot be written; the old file stays
  kDxfTooManyBlocks = 3,  // more than 50 block definitions; otherwise complete
  kDxfTooLarge = 4,       // the drawing expands past the row budget; nothing written
};

inline constexpr int kMostDxfBlocks = 50;
inline constexpr int kMostDxfNesting = 5;

struct DxfImportOptions {
  // "*..." (or empty) imports every layer; any other text only the entities
  // whose layer name equals it.
  std::string_view layer = "*";
  float tolerance = 0.005f;  // becomes the library's curve tolerance
  bool arcFit = false;       // curves as fitted arcs and lines instead of short lines
};

struct DxfConversion {
  int16_t status = kDxfConverted;  // 0, 3 or 4
  std::string rows;                // the entity rows and the end row (empty for 4)
};

// Converts DXF text in memory. Sets the library's curve tolerance.
DxfConversion ConvertDxfText(std::string_view text, const DxfImportOptions& options);

// Converts the file dxf into the geometry file output (written beside it and
// renamed into place).
int16_t ImportDxf(const std::filesystem::path& dxf, const std::filesystem::path& output,
                  const DxfImportOptions& options);

}  // namespace qbxlib
