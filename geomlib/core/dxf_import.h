#pragma once
// Import of a text DXF drawing (R12 and R2000 and later) as the entity rows of
// a geometry file: points, lines and arcs in the drawing's plane, with the
// drawing's layers and colours, inserted blocks and dimensions expanded,
// polylines with bulges as arcs and spline-fit polylines as fitted curves.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::geomlib {

enum DxfImportStatus : int16_t {
  kDxfConverted = 0,
  kDxfNoInput = 1,        // the DXF cannot be opened or read; nothing written
  kDxfNoOutput = 2,       // the output cannot be written; the old file stays
  kDxfTooManyBlocks = 3,  // more than 50 block definitions; otherwise complete
  kDxfTooLarge = 4,       // the drawing expands past the row (or curve sample) budget;
                          // nothing written
  kDxfRefused = 5,        // not a text DXF, or a value it cannot take; nothing written
};

// Why a file was refused: the line (counted from 1) and what was found there.
struct DxfRefusal {
  int32_t line = 0;
  std::string text;
};

// Entities of one kind the drawing held that the converter cannot take
// (SPLINE, ELLIPSE, TEXT, HATCH, ...): counted in the ENTITIES section and in
// the blocks it inserts, on the selected layers, once for each insert.
struct DxfSkipped {
  std::string name;  // the entity's name as the DXF spells it
  long count = 0;
};

// The entry of the skipped entities that counts the copies of multiple
// INSERTs (row and column counts) past each one's first copy, which alone is
// imported. No DXF entity name holds a blank.
inline constexpr const char* kDxfInsertCopies = "INSERT copies";

// The entities left out as the lines "count NAME", joined by LF, in order.
std::string SkippedText(const std::vector<DxfSkipped>& skipped);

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
  int16_t status = kDxfConverted;  // 0, 3, 4 or 5
  std::string rows;                // the entity rows and the end row (empty for 4 and 5)
  DxfRefusal refusal;              // with 5
  std::vector<DxfSkipped> skipped;  // with 0 and 3, in the order first met
};

// Converts DXF text in memory. Sets the library's curve tolerance. A text
// counts as a DXF when its lines pair as group code and value, its first
// group 0 (after 999 comments) is SECTION and a pair "0 EOF" ends it; nothing
// after EOF is read. A value read as a number must be one a drawing can hold
// (finite, at most 3.4e38 in magnitude, on a line of at most 80 characters).
DxfConversion ConvertDxfText(std::string_view text, const DxfImportOptions& options);

// Converts the file dxf into the geometry file output (written beside it and
// renamed into place). With status 5 the reason goes to refusal when given;
// with 0 and 3 the entities left out go to skipped when given (emptied first).
int16_t ImportDxf(const std::filesystem::path& dxf, const std::filesystem::path& output,
                  const DxfImportOptions& options, DxfRefusal* refusal = nullptr,
                  std::vector<DxfSkipped>* skipped = nullptr);

}  // namespace qbx::geomlib
