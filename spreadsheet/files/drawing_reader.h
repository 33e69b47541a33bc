#pragma once
// Reading the drawing objects of a sheet from the DrawingML of any program:
// shapes (rectangles, ovals, arcs, lines and connectors, free-form polygons)
// and charts (their data range), also as members of groups. Objects no sheet
// object stands for (pictures, the text in shapes) are passed over.
#include <functional>
#include <string>
#include <vector>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/drawing_object.h"

namespace qbx::spreadsheet::files {

// A part of the package by its path, or null when absent.
using PartLookup = std::function<const std::string*(const std::string& path)>;
// The relationships of a part: id -> resolved path.
using RelsLookup = std::function<std::map<std::string, std::string>(const std::string& part)>;

// The objects of the drawing part `part` of sheet `sheetIndex`, in their order.
// Throws FileError when the part is not well-formed or a place lies beyond
// the sheet.
std::vector<DrawingObject> ReadDrawingPart(const Book& book, int sheetIndex, const std::string& part, const std::string& bytes,
                                           const PartLookup& partAt, const RelsLookup& relsOf);

}  // namespace qbx::spreadsheet::files
