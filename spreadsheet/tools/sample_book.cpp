/*
 * Builds one fixed workbook through the same calls an editing user would trigger: most setters
 * work on the active sheet and its current selection, so each SetSelection decides where the
 * formats after it land. The first sheet gets values, formulas, formats, names and drawing
 * objects, and the second a formula that reads the first. View, page and calculation settings
 * follow, and the modified flag is cleared at the end.
 */
#include "spreadsheet/tools/sample_book.h"

#include "spreadsheet/core/sheet_data.h"

namespace qbx::spreadsheet::tools {

void FillSampleBook(Book& b) {
  b.SetSheetName(1, "Notes");
  b.EditInsertSheets();  // before "Notes"
  b.SetSheet(1);
  b.SetSheetName(1, "Shop Data");
  // These land in A2:A5, so A6 sums to 1251.067, A7 is 625.5335, A8 reads big and A9, the negative
  // of A4, is 3.
  const double qty[] = {12, 7.5, -3, 1234.567};
  for (int i = 0; i < 4; ++i) b.SetNumberRC(i + 2, 1, qty[i]);
  b.SetTextRC(1, 1, "Qty");
  b.SetTextRC(1, 2, "Part");
  b.SetTextRC(2, 2, "Bolt M6 & \"nut\"");
  // The literal is split because a hex escape takes every hex digit that follows it; joined up,
  // the 8 would become part of the escape.
  b.SetTextRC(3, 2, "Washer \xC3\xB8" "8");
  b.SetTextRC(4, 2, "Bolt M6 & \"nut\"");
  b.SetLogicalRC(5, 2, false);
  b.SetFormulaRC(6, 1, "=SUM(A2:A5)");
  b.SetFormulaRC(7, 1, "=AVERAGE(A2:A5)*2");
  b.SetFormulaRC(8, 1, "=IF(A6>100,\"big\",\"small\")");
  b.SetFormulaRC(9, 1, "=-A4");
  // Total is defined only further down, so this formula is entered while the name is still
  // unknown.
  b.SetFormulaRC(10, 1, "=Total/2");
  b.SetSelection(2, 1, 9, 1);
  b.SetNumberFormat("#,##0.00_);[Red](#,##0.00)");
  b.SetSelection(1, 1, 1, 2);
  b.SetFont("Courier New", 12, true, true, true, false, 0x0000FF, false, false);
  b.SetPattern(1, 0x00FFFF, 0xFFFFFF);
  b.SetBorder(-1, kLineThin, kLineDouble, kLineMedium, kLineDashed, 0, 0xFFFFFFFF, 0x00FF00, 0xFF0000, 0, 0x808080);
  b.SetSelection(2, 2, 4, 2);
  b.SetAlignment(kAlignCenterAcross, true, kVAlignTop, kOrientCounterClockwise);
  b.SetPattern(9, 0x123456, 0x800000);
  b.SetProtection(false, true);
  b.SetSelection(2, 3, 5, 3);
  b.SetValidationRule("C2>0", "Enter a positive number.");
  b.SetSelection(1, 4, 1, 4);
  b.SetNumberFormat("yyyy-mm-dd");
  // Under the yyyy-mm-dd format, serial 43466 in the 1900 date system shows as 2019-01-01.
  b.SetNumberRC(1, 4, 43466);
  b.SetRowHeight(2, 2, 600);
  b.SetRowHeight(12, 12, 0);
  b.SetColWidth(2, 3, 5000);
  b.SetColWidth(6, 6, 0);
  b.SetPaletteEntry(3, 0x123456);
  b.SetSelection(1, 1, 10, 4);
  b.SetPrintAreaFromSelection();
  b.SetSelection(1, 1, 1, kMaxCol);
  b.SetPrintTitlesFromSelection();
  b.SetDefinedName("Total", "'Shop Data'!$A$6");
  b.SetDefinedName("Parts", "'Shop Data'!$B$2:$B$4");
  b.SetActiveCell(3, 2);
  // drawing objects: a chart of the quantities, a shape, a check box
  {
    // Data counts sheets from 0 while SetSheet counts from 1, so this is the sheet named Shop
    // Data.
    auto& objects = b.Data(0).objects;
    DrawingObject chart;
    chart.type = ObjectType::Chart;
    chart.name = "Quantities";
    chart.x = 9000; chart.y = 300; chart.width = 5000; chart.height = 3000;
    chart.sourceRange = "A2:A5";
    chart.pattern = 0;
    DrawingObject oval;
    oval.type = ObjectType::Oval;
    oval.name = "Mark";
    oval.x = 9000; oval.y = 3600; oval.width = 1500; oval.height = 900;
    oval.patternFg = 0x00FFFF;
    DrawingObject box;
    box.type = ObjectType::CheckBox;
    box.name = "Coolant";
    box.caption = "Coolant on";
    box.linkedCell = "E1";
    box.x = 11000; box.y = 3600; box.width = 2000; box.height = 300;
    box.pattern = 0;
    objects = {chart, oval, box};
  }
  b.SetSheet(2);
  b.SetFormulaRC(1, 1, "='Shop Data'!A6*2");
  b.SetTextRC(2, 1, "second sheet");
  b.SetSheet(1);
  b.View().scale = 150;
  b.View().showGridLines = false;
  PageSetup& p = b.Page();
  p.landscape = true;
  p.leftMargin = 0.5;
  p.scale = 80;
  p.header = "&CShop";
  p.gridlines = true;
  CalcSettings c;
  c.iteration = true;
  c.maxIterations = 42;
  b.SetCalcSettings(c);
  // Comes last, so that the filling itself does not leave the book marked as changed.
  b.SetModified(false);
}

}  // namespace qbx::spreadsheet::tools
