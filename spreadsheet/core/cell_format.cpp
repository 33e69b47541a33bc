/*
 * Compares two cell formats field by field and hands out one shared, immutable default format.
 */
#include "spreadsheet/core/cell_format.h"

#include <algorithm>
#include <tuple>

namespace qbx::spreadsheet {

const FormatPtr& DefaultFormat() {
  static const FormatPtr f = std::make_shared<CellFormat>();
  return f;
}

bool SameFormat(const CellFormat& a, const CellFormat& b) {
  auto fields = [](const CellFormat& f) {
    return std::tie(f.numberFormat, f.font, f.hAlign, f.wrap, f.vAlign, f.orientation, f.shade, f.pattern, f.patternFg,
                    f.patternBg, f.locked, f.hidden);
  };
  // Border arrays go through std::equal, because a tuple of array references would compare
  // addresses instead of the four sides.
  return fields(a) == fields(b) && std::equal(a.borderStyle, a.borderStyle + 4, b.borderStyle) &&
         std::equal(a.borderColor, a.borderColor + 4, b.borderColor);
}

}  // namespace qbx::spreadsheet
