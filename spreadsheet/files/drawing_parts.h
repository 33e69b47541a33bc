#pragma once
// The drawing objects of a sheet as DrawingML for other programs: shapes as
// shapes, charts as chart parts. (Our own reading uses our own part, which
// holds every object exactly.)
#include <string>
#include <vector>

#include "spreadsheet/core/book.h"

namespace qbx::spreadsheet::files {

struct DrawingParts {
  std::string drawingXml;                 // xl/drawings/drawingN.xml
  std::string drawingRels;                // its relationships to the charts
  std::vector<std::string> chartXml;      // xl/charts/chartK.xml, K from firstChart
};

// Null drawingXml when the sheet has no object other programs can show.
DrawingParts MakeDrawingParts(const Book& book, int sheetIndex, int firstChart);

}  // namespace qbx::spreadsheet::files
