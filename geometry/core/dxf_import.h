#pragma once
// File > Import DXF: the DXF drawing converted by the library into the work
// file DXFTMP.QBG of the program folder and loaded as a new drawing. The
// settings dialog DXFinfo keeps its values for the program's run.
#include <string>
#include <vector>

#include "shell/core/library_binding.h"
#include "geometry/core/dialog_model.h"
#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

inline constexpr const char* kDxfImportPrompt = "Open a DXF File ...";
inline constexpr const char* kDxfImportFilter = "DXF Files (*.DXF *.dxf)";
inline constexpr const char* kDxfImportCaptionStart = "QUILLBEX 2018 GEOMETRY [";
inline constexpr const char* kToleranceNotPositive = "Cutting Tolerance must be greater than 0";
inline constexpr const char* kTooManyBlocks =
    "More than 50 blocks in the DXF file: only the first 49 and the last were imported";
inline constexpr const char* kDxfTooLarge =
    "The DXF file expands to more than 2000000 rows: nothing was imported";

// A file the library refused: "Can't import " + path, a line break and
// "Line 14: \"4e39\" is not a number a drawing can hold".
std::string DxfRefusedMessage(const std::string& dxfPath, int32_t line, const std::string& text);
// A DXF that converts without one point, line or arc.
std::string NothingImportedMessage(const std::string& dxfPath);
// What an import that stands left out: "2 SPLINE and 5 ELLIPSE entities
// were not imported" ("1 SPLINE entity was not imported"), and on a line of
// its own "11 copies of a multiple INSERT were not imported"; empty for
// nothing.
std::string SkippedEntitiesMessage(const std::vector<shell::lib::DxfSkipped>& skipped);

// The settings dialog's model: "Cutting Tolerance" CTOL_TEXT ("0.005"),
// "Arc-Fit Splines" Barcfit, Bok, Bcancel; the same model every time.
DialogModel& DxfInfoModel();
// A fresh model as the dialog first shows it.
DialogModel NewDxfInfoModel();

// The name a drawing imported from dxfPath is offered under: the extension
// replaced by ".QBG" (added when the file name has none).
std::string ImportedDrawingName(const std::string& dxfPath);

void ImportDxfCommand(Drawing& drawing, WindowSeam& window);

}  // namespace qbx::geometry
