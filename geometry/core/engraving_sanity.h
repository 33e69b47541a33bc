#pragma once
// The soundness check of the engraving on any font bytes, shared by the fuzz
// target and the regression tests: the bytes are read as the engraving font
// and a fixed text is engraved as the dialog asks, straight and on an arc;
// an engraving either refuses with one of its statuses and no strokes, or
// its strokes read back into the drawing as that many lines, every one of
// finite coordinates, without a message.
#include <string>
#include <string_view>

#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

// The text engraved by the check: letters, figures, signs and 8-bit
// characters, as typed in the dialog (UTF-8).
inline constexpr const char* kCheckedEngravingText = "QUILLBEX 2018: \xC3\x98" "12,5 \xC2\xB1" "0.02 (jig #7/b)";

// Empty when the bytes pass, else what went wrong.
std::string EngravingFontFault(Drawing& drawing, std::string_view fontBytes);

}  // namespace qbx::geometry
