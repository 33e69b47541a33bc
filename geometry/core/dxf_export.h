#pragma once
// File > Export DXF: the drawing's points, lines, arcs and circles as a
// minimal DXF (an ENTITIES section only, every entity on layer "QB", its
// palette colour number in group 62). Texts and the tool path are not
// written.
#include <optional>
#include <string>

#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

inline constexpr const char* kDxfExportPrompt = "Export Current Geometry as a DXF file";
inline constexpr const char* kDxfDefaultName = "QB4W.DXF";
inline constexpr const char* kDxfFilter = "Drawing Exchange (*.DXF *.dxf)";

// The DXF bytes of the drawing's entities (CR LF lines).
std::string DxfText(const EntityTable& entities);

// Asks for a file name (preset "QB4W.DXF"; ".DXF" appended when the file
// name has no "."), writes the DXF and returns the path written. Cancel
// writes nothing. A file that cannot be written shows "Can't open " + path
// and leaves any old file as it was.
std::optional<std::string> WriteDxf(const Drawing& drawing, WindowSeam& window);

// The menu command: prompt line, WriteDxf, idle prompt.
void ExportDxfCommand(const Drawing& drawing, WindowSeam& window);

}  // namespace qbx::geometry
