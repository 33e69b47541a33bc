#pragma once
// Printing the active sheet: the print area (else the used cells), print
// titles on every page, pages in the page setup's order, its orientation,
// margins, scale, header and footer, gridlines and headings.
#include <QString>

#include <vector>

#include "spreadsheet/core/book.h"

class QPainter;
class QPrinter;

namespace qbx::spreadsheet::control {

// Codes of printing besides the book's own (kCancelled when the dialog was cancelled).
constexpr int kNothingToPrint = 40;
constexpr int kPrinterFailed = 41;

struct PageBreaks {
  std::vector<std::pair<int, int>> rowBands, colBands;  // first and last row/column of each page's band
};

// The pages of the range for a printable width and height in points (1/72 inch)
// after the titles have been taken off; sizes are the sheet's at the page scale.
PageBreaks Paginate(const Book& book, const Range& area, double widthPt, double heightPt);

// The text of a header or footer section with its codes (&P page, &N pages,
// &A sheet, &F file, &D date, &T time, && an ampersand) replaced; sections
// &L, &C and &R come back in left, center, right.
void ExpandHeaderFooter(const std::string& code, int page, int pages, const std::string& sheet, const std::string& file,
                        QString& left, QString& center, QString& right);

// Prints the active sheet on the printer, copies times; returns 0 or a code.
int PrintSheet(const Book& book, QPrinter& printer, int copies);

}  // namespace qbx::spreadsheet::control
