// Workbook files: everything the model holds survives a save and a load;
// other programs' files are read; damaged or oversized files are refused.
#include <gtest/gtest.h>

#include <array>

#include "spreadsheet/files/tests/file_test_util.h"
#include "spreadsheet/files/file_type.h"
#include "spreadsheet/core/sheet_data.h"
#include "spreadsheet/files/xlsx_reader.h"
#include "spreadsheet/files/xlsx_writer.h"
#include "spreadsheet/files/zip_archive.h"

namespace qbx::spreadsheet::files {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// A workbook with something of every kind the file holds.
void FillRichBook(Book& b) {
  // A new Book starts with one sheet, and this names it. The blank in "Shop Data" forces quotes
  // around the name in every reference to it, so the sheet formula and the defined names below
  // also exercise quoted sheet names.
  b.SetSheetName(1, "Shop Data");
  b.SetNumberRC(1, 1, 10);
  b.SetNumberRC(2, 1, 20.5);
  // The ampersand, angle brackets and quotes must be escaped in the XML; if one were written raw,
  // the part would be malformed or the text would come back changed.
  b.SetTextRC(1, 2, "Part <A> & \"B\"");
  b.SetTextRC(2, 2, "Part <A> & \"B\"");  // shared string used twice
  b.SetLogicalRC(3, 2, true);
  // 10 + 20.5 gives 30.5 here. The round-trip test later sets A1 to 100 and expects 120.5 from the
  // loaded copy of this formula.
  b.SetFormulaRC(3, 1, "=SUM(A1:A2)");
  b.SetFormulaRC(4, 1, "=1/0");
  b.SetFormulaRC(5, 1, "=B1&\"!\"");
  // The arguments are top row, left column, bottom row, right column, so this is A1:A2. The format
  // calls that follow act on this selection until the next SetSelection.
  b.SetSelection(1, 1, 2, 1);
  b.SetNumberFormat("#,##0.00_);[Red](#,##0.00)");
  b.SetFont("Courier New", 12, true, true, true, false, 0x0000FF, false, false);
  b.SetAlignment(kAlignCenterAcross, true, kVAlignTop, kOrientCounterClockwise);
  b.SetBorder(-1, kLineThin, kLineDouble, kLineMedium, kLineDashed, 0, 0xFFFFFFFF, 0x00FF00, 0xFF0000, 0, 0x808080);
  b.SetPattern(9, 0x00FFFF, 0x800000);
  b.SetProtection(false, true);
  // The validation rule belongs to the selected cell, so A6 is selected alone; the check after
  // loading makes A6 active again to read the rule back.
  b.SetSelection(6, 1, 6, 1);
  b.SetValidationRule("A6>0", "Enter a positive number.");
  b.SetRowHeight(2, 2, 600);
  // Height 0 is a stored setting and must not be confused with a row that has none; row 3 is left
  // alone and has to report the default height instead.
  b.SetRowHeight(7, 7, 0);
  b.SetColWidth(2, 3, 5000);
  b.SetColWidth(5, 5, 0);
  // An edited entry makes the writer put the palette into the file; an untouched palette is left
  // out.
  b.SetPaletteEntry(3, 0x123456);
  b.SetSelection(1, 1, 3, 2);
  b.SetPrintAreaFromSelection();
  // The selection runs to kMaxCol, so it stands for the whole of row 1, and the print titles come
  // out as "1:1" rather than as a cell range.
  b.SetSelection(1, 1, 1, kMaxCol);
  b.SetPrintTitlesFromSelection();
  b.SetDefinedName("Total", "'Shop Data'!$A$3");
  b.SetDefinedName("Parts", "'Shop Data'!$B$1:$B$2");
  // a second sheet with a row, a column and a sheet format
  b.SetSheet(1);
  // The new sheet takes position 1 and pushes "Shop Data" to position 2. The defined names above
  // refer to it by name, so they still hold after the shift.
  b.EditInsertSheets();  // before the active one
  b.SetSheetName(1, "Notes");
  b.SetSheet(1);
  // Refers to a sheet that comes later in the file, so the reader has to cope with a sheet that is
  // named before its cells are loaded. The value is 30.5 * 2 = 61.
  b.SetFormulaRC(1, 1, "='Shop Data'!A3*2");
  // A selection of all rows puts the number format on column A itself, not on cells. The next one
  // does the same for row 4, so that the tests can tell the levels apart.
  b.SetSelection(1, 1, kMaxRow, 1);
  b.SetNumberFormat("0.0%");
  b.SetSelection(4, 1, 4, kMaxCol);
  b.SetFont("Arial", 14, false, false, false, true, 0, false, false);
  b.SetActiveCell(2, 3);
  // "Shop Data" is left as the active sheet, so the saved file must reopen on sheet 2. The page
  // and view settings below are made, and later compared, with this sheet active.
  b.SetSheet(2);
  b.SetActiveCell(2, 2);
  PageSetup& p = b.Page();
  p.landscape = true;
  p.leftMargin = 0.5;
  p.topMargin = 1.25;
  p.scale = 80;
  // The "&C" code marks the centre section of a header. A header with nothing but a centre section
  // is read back without the code, as "Shop"; the footer has no section code and returns as it
  // was.
  p.header = "&CShop";
  p.footer = "Page &P of &N";
  p.gridlines = true;
  p.headings = true;
  p.leftToRight = true;
  ViewSettings& v = b.View();
  v.scale = 150;
  v.showGridLines = false;
  v.showFormulas = true;
  v.allowFillRange = false;
  v.showEditBar = false;
  v.showTypeMarkers = true;
  v.showHScrollBar = 0;
  v.showVScrollBar = 1;
  v.showSelections = 1;
  CalcSettings c;
  c.automatic = true;
  c.iteration = true;
  c.maxIterations = 42;
  c.maxChange = 0.25;
  b.SetCalcSettings(c);
  // Protection goes on last, because a protected sheet refuses edits to locked cells with
  // kLockedCell, and the contents above would not all get in.
  b.SetEnableProtection(true);
}

// Saves to bytes in memory and loads them into a fresh Book, so whatever the result holds must
// have come through the file. The source is const and can be compared with the result afterwards.
std::unique_ptr<Book> RoundTrip(const Book& b) {
  auto back = std::make_unique<Book>();
  ReadXlsx(*back, WriteXlsx(b));
  return back;
}

TEST(Xlsx, RoundTripKeepsTheModel) {
  Book b;
  FillRichBook(b);
  auto back = RoundTrip(b);
  Book& r = *back;
  ASSERT_EQ(r.NumSheets(), 2);
  EXPECT_EQ(r.SheetName(1), "Notes");
  EXPECT_EQ(r.SheetName(2), "Shop Data");
  EXPECT_EQ(r.Sheet(), 2);
  // The RC calls work on the active sheet, so both books are moved together. After the loop both
  // stand on sheet 2, which the later page and view comparisons rely on.
  for (int s = 1; s <= 2; ++s) {
    b.SetSheet(s);
    r.SetSheet(s);
    // The block of 8 rows by 4 columns is larger than the filled area, so empty cells and those
    // formatted through their row or column are compared as well.
    for (int row = 1; row <= 8; ++row)
      for (int col = 1; col <= 4; ++col) {
        SCOPED_TRACE(std::to_string(s) + ":" + CellName(row, col));
        EXPECT_EQ(r.ValueRC(row, col), b.ValueRC(row, col));
        EXPECT_EQ(r.FormulaRC(row, col), b.FormulaRC(row, col));
        EXPECT_EQ(r.TextRC(row, col), b.TextRC(row, col));
        const CellFormat& f = b.FormatRC(row, col);
        const CellFormat& g = r.FormatRC(row, col);
        EXPECT_EQ(g.numberFormat, f.numberFormat);
        EXPECT_EQ(g.font, f.font);
        EXPECT_EQ(g.hAlign, f.hAlign);
        EXPECT_EQ(g.vAlign, f.vAlign);
        EXPECT_EQ(g.wrap, f.wrap);
        EXPECT_EQ(g.orientation, f.orientation);
        for (int i = 0; i < 4; ++i) {
          EXPECT_EQ(g.borderStyle[i], f.borderStyle[i]);
          // Style 0 means no line on that side, and a colour without a line has no effect, so it
          // is not required to survive.
          if (f.borderStyle[i]) { EXPECT_EQ(g.borderColor[i], f.borderColor[i]); }
        }
        EXPECT_EQ(g.pattern, f.pattern);
        // The same holds for fills: pattern 0 is no fill, and its two colours are left out of the
        // comparison.
        if (f.pattern) { EXPECT_EQ(g.patternFg, f.patternFg); EXPECT_EQ(g.patternBg, f.patternBg); }
        EXPECT_EQ(g.locked, f.locked);
        EXPECT_EQ(g.hidden, f.hidden);
      }
  }
  // row, column and sheet-level formats stay at their level
  EXPECT_EQ(r.Data(0).colFormats.size(), 1u);
  // One entry, for row 4. Data counts sheets from 0 while SetSheet counts from 1, so Data(0) is
  // "Notes".
  EXPECT_EQ(r.Data(0).rowFormats.size(), 1u);
  r.SetSheet(1);
  // No cell was ever written in row 9000, so this format can come from the column alone.
  EXPECT_EQ(r.FormatRC(9000, 1).numberFormat, "0.0%");
  // Font heights are kept in twips, twenty to a point: 14 points are 280. A4 lies where the
  // formatted row and the formatted column cross, and takes its font from the row.
  EXPECT_EQ(r.FormatRC(4, 1).font.twips, 280);
  EXPECT_EQ(r.Data(0).row, 2);
  EXPECT_EQ(r.Data(0).col, 3);
  EXPECT_EQ(r.Data(1).row, 2);
  r.SetSheet(2);
  EXPECT_EQ(r.RowHeight(2), 600);
  EXPECT_EQ(r.RowHeight(7), 0);
  // Row 3 was given no height and must report the default, while row 7 keeps its explicit 0.
  EXPECT_EQ(r.RowHeight(3), Book::kDefaultRowHeight);
  EXPECT_EQ(r.ColWidth(2), 5000);
  EXPECT_EQ(r.ColWidth(3), 5000);
  EXPECT_EQ(r.ColWidth(5), 0);
  EXPECT_EQ(r.PaletteEntry(3), 0x123456u);
  EXPECT_EQ(r.PrintArea(), "A1:B3");
  EXPECT_EQ(r.PrintTitles(), "1:1");
  EXPECT_EQ(r.DefinedName("Total"), b.DefinedName("Total"));
  EXPECT_EQ(r.DefinedName("Parts"), b.DefinedName("Parts"));
  std::string rule, msg;
  // GetValidationRule answers for the active cell, so A6 has to be made active first.
  r.SetActiveCell(6, 1);
  r.GetValidationRule(rule, msg);
  EXPECT_EQ(rule, "A6>0");
  EXPECT_EQ(msg, "Enter a positive number.");
  EXPECT_TRUE(r.EnableProtection());
  const PageSetup &p = r.Page(), &q = b.Page();
  EXPECT_EQ(p.landscape, q.landscape);
  EXPECT_EQ(p.leftMargin, q.leftMargin);
  EXPECT_EQ(p.topMargin, q.topMargin);
  EXPECT_EQ(p.scale, q.scale);
  EXPECT_EQ(p.header, "Shop");  // the centre section alone: as the dialog shows it
  EXPECT_EQ(p.footer, q.footer);
  EXPECT_EQ(p.gridlines, q.gridlines);
  EXPECT_EQ(p.headings, q.headings);
  EXPECT_EQ(p.leftToRight, q.leftToRight);
  const ViewSettings &v = r.View(), &w = b.View();
  EXPECT_EQ(v.scale, 150);
  EXPECT_EQ(v.showGridLines, w.showGridLines);
  EXPECT_EQ(v.showFormulas, w.showFormulas);
  EXPECT_EQ(v.allowFillRange, w.allowFillRange);
  EXPECT_EQ(v.showEditBar, w.showEditBar);
  EXPECT_EQ(v.showTypeMarkers, w.showTypeMarkers);
  EXPECT_EQ(v.showHScrollBar, 0);
  EXPECT_EQ(v.showVScrollBar, 1);
  EXPECT_EQ(v.showSelections, 1);
  EXPECT_TRUE(r.Calc().iteration);
  EXPECT_EQ(r.Calc().maxIterations, 42);
  EXPECT_EQ(r.Calc().maxChange, 0.25);
  // Filling a Book from a file must not count as an edit. This has to be checked before the
  // changes below, which are edits.
  EXPECT_FALSE(r.Modified());
  // the loaded formulas are live: a change recalculates them
  r.SetEnableProtection(false);
  // Protection was lifted just above so that edits are accepted. A1 goes from 10 to 100, and A3
  // follows: 100 + 20.5 = 120.5.
  r.SetNumberRC(1, 1, 100);
  EXPECT_EQ(r.NumberRC(3, 1), 120.5);
  r.SetSheet(1);
  // The change reaches the other sheet too: 'Shop Data'!A3*2 is 120.5 * 2 = 241.
  EXPECT_EQ(r.NumberRC(1, 1), 241);
}

// Mended: every colour went out as an index into a palette that the file
// always carried, and other programs dropped them all.
TEST(Xlsx, ColoursAreRgbAndThePaletteIsWrittenOnlyWhenEdited) {
  Book b;
  b.SetPattern(1, Book::DefaultPaletteEntry(6), 0);  // yellow, a palette entry
  // ReadZip gives the parts by name. The at call throws if the styles part is missing, which fails
  // the test instead of searching an empty string.
  std::string styles = ReadZip(WriteXlsx(b)).at("xl/styles.xml");
  EXPECT_EQ(styles.find("indexed"), std::string::npos) << styles;
  EXPECT_EQ(styles.find("indexedColors"), std::string::npos);
  // The model holds colours as 0x00BBGGRR, the file as alpha, red, green, blue. Yellow is 0x00FFFF
  // in the model and becomes FFFFFF00 in the file: opaque, full red, full green, no blue.
  EXPECT_NE(styles.find("<fgColor rgb=\"FFFFFF00\"/>"), std::string::npos) << styles;
  // In the model's byte order this is red FF, green A0, blue 00. One changed entry is enough for
  // the palette to be written.
  b.SetPaletteEntry(6, 0x00A0FF);  // orange in place of yellow
  Book r;
  const std::string again = WriteXlsx(b);
  EXPECT_NE(ReadZip(again).at("xl/styles.xml").find("indexedColors"), std::string::npos);
  ReadXlsx(r, again);
  EXPECT_EQ(r.PaletteEntry(6), 0x00A0FFu);
  EXPECT_EQ(r.FormatRC(1, 1).patternFg, Book::DefaultPaletteEntry(6));  // the cell keeps its own colour
}

TEST(Xlsx, WriteFileAndReadFileGoThroughTheDisk) {
  TempFolder dir;
  Book b;
  FillRichBook(b);
  WriteFile(b, dir / "book.xlsx", FileType::Workbook);
  // Starts as a type other than the expected one, so the check below proves that ReadFile set it.
  FileType t = FileType::Csv;
  auto r = ReadFile(dir / "book.xlsx", t);
  EXPECT_EQ(t, FileType::Workbook);
  EXPECT_EQ(r->NumSheets(), 2);
  // a workbook is known by its content, whatever its name
  std::filesystem::copy_file(dir / "book.xlsx", dir / "book.csv");
  // The copy has the same bytes under a .csv name. If the extension decided, it would be parsed as
  // text and reported as Csv.
  r = ReadFile(dir / "book.csv", t);
  EXPECT_EQ(t, FileType::Workbook);
}

// A minimal package around the given sheet XML (and optional extra parts).
std::string Package(const std::string& sheetXml, std::vector<std::pair<std::string, std::string>> extra = {},
                    const std::string& workbookExtra = "", const std::string& afterSheetData = "") {
  // The chain the reader follows is: root relationships, workbook, its relationships, sheet. The
  // sheet target is absolute ("/xl/...") and the shared strings target relative, so both forms
  // must be resolved. The shared strings relationship is present even when a caller supplies no
  // such part; the reader accepts that as long as no cell asks for a shared string.
  std::vector<std::pair<std::string, std::string>> parts = {
      {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml",
       "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
       "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets>" + workbookExtra + "</workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"/xl/worksheets/sheet1.xml\"/>"
       "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
       "</Relationships>"},
      {"xl/worksheets/sheet1.xml",
       "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetData>" + sheetXml +
           "</sheetData>" + afterSheetData + "</worksheet>"},
  };
  // The extra parts go after the basic ones without a check for equal names, so callers should
  // pass names that are not in the list above. The vector is passed by value, which makes moving
  // out of it harmless to the caller.
  for (auto& e : extra) parts.push_back(std::move(e));
  return MakeZip(parts);
}

TEST(Xlsx, ReadsOtherProgramsCells) {
  // Entry 0 is plain text. Entry 1 is split into the runs "ri" and "ch", which must be joined to
  // "rich"; the "x" inside rPh is a phonetic hint and must not end up in the text.
  std::string sst = "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                    "<si><t>plain</t></si><si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r><rPh><t>x</t></rPh></si></sst>";
  // B2 holds the shared formula's text, and B3 and B4 carry just its index, so their formulas are
  // made by shifting A2*2 down by one and two rows. Some cells have a cached value and some have
  // none, because both cases must load.
  std::string sheet =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
      "<c r=\"C1\" t=\"inlineStr\"><is><t>inline</t></is></c><c r=\"D1\" t=\"b\"><v>1</v></c><c r=\"E1\" t=\"e\"><v>#N/A</v></c></row>"
      "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\"><f t=\"shared\" ref=\"B2:B4\" si=\"0\">A2*2</f><v>2</v></c></row>"
      "<row r=\"3\"><c r=\"A3\"><v>2</v></c><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>4</v></c></row>"
      "<row r=\"4\"><c r=\"A4\"><v>3</v></c><c r=\"B4\"><f t=\"shared\" si=\"0\"/></c>"
      "<c r=\"C4\"><f>SUM(B2:B4)</f></c><c r=\"D4\" t=\"str\"><f>_xlfn.CONCAT(A1,B1)</f><v>old</v></c>"
      "<c r=\"E4\" t=\"str\"><f>_xlfn.TEXTJOIN(\",\",TRUE,A2:A4)</f><v>1,2,3</v></c>"
      "<c r=\"F4\"><f>SUMPRODUCT(A2:A3,B2:B3)</f></c><c r=\"G4\"><f>SUM(F4,A2)</f><v>11</v></c></row>";
  Book b;
  ReadXlsx(b, Package(sheet, {{"xl/sharedStrings.xml", sst}}));
  EXPECT_EQ(b.SheetName(1), "Data");
  EXPECT_EQ(b.ValueRC(1, 1), Value::Str("plain"));
  EXPECT_EQ(b.ValueRC(1, 2), Value::Str("rich"));
  EXPECT_EQ(b.ValueRC(1, 3), Value::Str("inline"));
  EXPECT_EQ(b.ValueRC(1, 4), Value::Bool(true));
  EXPECT_EQ(b.ValueRC(1, 5), Value::Err(ErrorValue::NA));
  // One row below the master cell, so A2*2 becomes A3*2. FormulaRC returns the text without a
  // leading equals sign.
  EXPECT_EQ(b.FormulaRC(3, 2), "A3*2");
  EXPECT_EQ(b.FormulaRC(4, 2), "A4*2");
  EXPECT_EQ(b.NumberRC(4, 2), 6);   // no cached value: recalculated
  // The sum of B2:B4 is 2 + 4 + 6 = 12, where the 6 had to be calculated first because the file
  // had no value for B4.
  EXPECT_EQ(b.NumberRC(4, 3), 12);
  // Functions we lack: formula cells with their text and #NAME?, whether the
  // file cached a value or not, and so is every formula over them.
  for (int col : {4, 5, 6, 7}) {
    // Columns D, E and F hold functions this program does not have. G4 holds a plain SUM over F4,
    // so it takes over the error even though the file cached 11 for it.
    EXPECT_EQ(b.ValueRC(4, col), Value::Err(ErrorValue::Name)) << col;
    // A negative type marks a formula cell, which shows that the cell was not loaded as a constant
    // error value.
    EXPECT_LT(b.TypeRC(4, col), 0) << col;
  }
  // The "_xlfn." prefix belongs to the file format. It is removed for the user here and has to be
  // back in the saved XML checked below.
  EXPECT_EQ(b.FormulaRC(4, 5), "TEXTJOIN(\",\",TRUE,A2:A4)");
  EXPECT_EQ(b.FormulaRC(4, 6), "SUMPRODUCT(A2:A3,B2:B3)");
  // A2 feeds G4, so G4 is calculated anew. It must still say #NAME?, because F4 still has no value
  // to add.
  b.SetNumberRC(2, 1, 10);
  b.Recalc();
  EXPECT_EQ(b.ValueRC(4, 7), Value::Err(ErrorValue::Name));
  // Written back unchanged and without a value, for a program that has them.
  std::string again = WriteXlsx(b);
  auto parts = ReadZip(again);
  const std::string& sheetXml = parts.at("xl/worksheets/sheet1.xml");
  // The quotes inside the formula are escaped, and the cell has neither a value nor a type
  // attribute, so the #NAME? shown here is not passed on as if it were the result.
  EXPECT_NE(sheetXml.find("<c r=\"E4\"><f>_xlfn.TEXTJOIN(&quot;,&quot;,TRUE,A2:A4)</f></c>"), std::string::npos) << sheetXml;
  EXPECT_NE(sheetXml.find("<c r=\"F4\"><f>SUMPRODUCT(A2:A3,B2:B3)</f></c>"), std::string::npos) << sheetXml;
  // Since the kept formulas are saved without values, this flag asks the program that opens the
  // file to calculate everything at load.
  EXPECT_NE(parts.at("xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
  // new contents replace a kept formula
  b.SetTextRC(4, 5, "mine");
  parts = ReadZip(WriteXlsx(b));
  EXPECT_EQ(parts.at("xl/worksheets/sheet1.xml").find("TEXTJOIN"), std::string::npos);
}

// Mended: an array formula was read as a plain one (and said #VALUE!), and
// written back without its kind, which other programs compute differently.
TEST(Xlsx, AnArrayFormulaIsWrittenBackAsOneWithItsBlockAndCachedValue) {
  // C1 is the sum of the row products: 1.5*3.5 + 2.5*5 + 4*8 = 5.25 + 12.5 + 32 = 49.75. D1 fills
  // the block D1:D2 with 3 and 5, and the file stores D2 as an ordinary value cell without a
  // formula.
  const std::string sheet =
      "<row r=\"1\"><c r=\"A1\"><v>1.5</v></c><c r=\"B1\"><v>3.5</v></c>"
      "<c r=\"C1\"><f t=\"array\" ref=\"C1\">SUM(A1:A3*B1:B3)</f><v>49.75</v></c>"
      "<c r=\"D1\"><f t=\"array\" ref=\"D1:D2\">A1:A2*2</f><v>3</v></c></row>"
      "<row r=\"2\"><c r=\"A2\"><v>2.5</v></c><c r=\"B2\"><v>5</v></c><c r=\"D2\"><v>5</v></c></row>"
      "<row r=\"3\"><c r=\"A3\"><v>4</v></c><c r=\"B3\"><v>8</v></c></row>";
  Book b;
  ReadXlsx(b, Package(sheet));
  EXPECT_EQ(b.FormulaRC(1, 3), "SUM(A1:A3*B1:B3)");
  EXPECT_LT(b.TypeRC(1, 3), 0);
  EXPECT_EQ(b.ValueRC(1, 3), Value::Err(ErrorValue::Name));  // not computed here, never a stale number
  b.SetNumberRC(5, 5, 1);  // an edit elsewhere
  // Saves the book and cuts one cell out of the first sheet's XML, from its opening tag to the end
  // of its "</c>"; the 4 is the length of that tag. A cell that was not written gives an empty
  // string. The cell asked for must have contents, as one without a closing tag would run on into
  // the next.
  auto cellXml = [](const Book& book, const std::string& ref) {
    const std::string xml = ReadZip(WriteXlsx(book)).at("xl/worksheets/sheet1.xml");
    const size_t at = xml.find("<c r=\"" + ref + "\"");
    return at == std::string::npos ? std::string() : xml.substr(at, xml.find("</c>", at) + 4 - at);
  };
  // On screen the cell says #NAME?, but the file gets back the value it came with, along with the
  // array kind and the block.
  EXPECT_EQ(cellXml(b, "C1"), "<c r=\"C1\"><f t=\"array\" ref=\"C1\">SUM(A1:A3*B1:B3)</f><v>49.75</v></c>");
  EXPECT_EQ(cellXml(b, "D1"), "<c r=\"D1\"><f t=\"array\" ref=\"D1:D2\">A1:A2*2</f><v>3</v></c>");
  // D2 belongs to the block of D1 but is stored as a plain value, and stays one.
  EXPECT_EQ(cellXml(b, "D2"), "<c r=\"D2\"><v>5</v></c>");
  // A row inserted above moves the formula, its block, its references and
  // its value (of the same cells).
  b.SetSelection(1, 1, 1, kMaxCol);
  // Row 1 is selected in full, so everything moves down one row: C1 to C2, A1:A3 to A2:A4, and the
  // block D1:D2 to D2:D3. The cached value stays valid because its input cells moved along
  // unchanged.
  ASSERT_EQ(b.EditInsert(3), kOk);
  EXPECT_EQ(cellXml(b, "C2"), "<c r=\"C2\"><f t=\"array\" ref=\"C2\">SUM(A2:A4*B2:B4)</f><v>49.75</v></c>");
  // Read back from our own file it is still an array formula.
  Book again;
  ReadXlsx(again, WriteXlsx(b));
  EXPECT_EQ(cellXml(again, "D2"), "<c r=\"D2\"><f t=\"array\" ref=\"D2:D3\">A2:A3*2</f><v>3</v></c>");
  // New contents replace it.
  again.SetNumberRC(2, 3, 7);
  // Neither the array formula nor its cached 49.75 may be left behind once a number is entered
  // over it.
  EXPECT_EQ(cellXml(again, "C2"), "<c r=\"C2\"><v>7</v></c>");
}

// Mended: a name local to a sheet was ignored (its formulas took the
// workbook's name) and dropped by Save; a numeric name came back as "5E+05".
TEST(Xlsx, ANameLocalToASheetComesFirstThereAndKeepsItsScope) {
  // Package has room for one sheet, so this test builds its own workbook. "Dia" is defined twice,
  // once for the whole workbook and once for one sheet. The localSheetId counts from 0, so 1 means
  // Lathe2.
  const std::string workbook =
      "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
      "<sheet name=\"Lathe1\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Lathe2\" sheetId=\"2\" r:id=\"rId3\"/></sheets>"
      "<definedNames><definedName name=\"Dia\">Lathe1!$B$1</definedName>"
      "<definedName name=\"Dia\" localSheetId=\"1\">Lathe2!$B$1</definedName>"
      "<definedName name=\"IQ_DAILY\">500000</definedName></definedNames></workbook>";
  // The second sheet is rId3 and not rId2, so a reader that went by the position or the number of
  // the sheet instead of the relationship would not find it.
  const std::string rels =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
      "</Relationships>";
  // Both sheets have the same formulas and differ in B1 alone. The formulas carry no cached
  // values, so the results checked below must come from the calculation at load.
  auto sheet = [](double dia) {
    return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
           "<row r=\"1\"><c r=\"B1\"><v>" + std::to_string(dia) + "</v></c></row>"
           "<row r=\"2\"><c r=\"B2\"><f>Dia*PI()</f></c><c r=\"C2\"><f>IQ_DAILY/1000</f></c></row></sheetData></worksheet>";
  };
  const std::string file = MakeZip({
      {"_rels/.rels",
       "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", workbook}, {"xl/_rels/workbook.xml.rels", rels},
      {"xl/worksheets/sheet1.xml", sheet(20)}, {"xl/worksheets/sheet2.xml", sheet(50)}});
  Book b;
  ReadXlsx(b, file);
  const double pi = 3.14159265358979;
  // The same text Dia*PI() gives 20 * pi on Lathe1 through the workbook's name and 50 * pi on
  // Lathe2 through its own. The tolerance covers the fifteen digits of pi used here.
  EXPECT_NEAR(b.Data(0).Find(2, 2)->value.number, 20 * pi, 1e-9);
  EXPECT_NEAR(b.Data(1).Find(2, 2)->value.number, 50 * pi, 1e-9);
  // IQ_DAILY is a number and not a reference: 500000 / 1000 = 500.
  EXPECT_EQ(b.Data(1).Find(2, 3)->value, Value::Num(500));
  // Follows the cells it names, and goes with its sheet.
  auto back = RoundTrip(b);
  // LocalNames lists names bound to a sheet; the two workbook-wide names are reached through
  // DefinedName. The size is asserted because the next lines index the list.
  ASSERT_EQ(back->LocalNames().size(), 1u);
  EXPECT_EQ(back->LocalNames()[0].sheetIndex, 1);
  EXPECT_EQ(back->LocalNames()[0].formula, "Lathe2!$B$1");
  EXPECT_EQ(back->DefinedName("Dia"), "Lathe1!$B$1");
  EXPECT_EQ(back->DefinedName("IQ_DAILY"), "500000");
  const std::string xml = ReadZip(WriteXlsx(b)).at("xl/workbook.xml");
  EXPECT_NE(xml.find("<definedName name=\"Dia\" localSheetId=\"1\">Lathe2!$B$1</definedName>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<definedName name=\"IQ_DAILY\">500000</definedName>"), std::string::npos) << xml;
  // Inserts a row at the top of Lathe2. Its B1 becomes B2 and its B2 becomes B3, so the local name
  // and the formula cell both move by one row while the result stays the same.
  back->SetSheet(2);
  back->SetSelection(1, 1, 1, kMaxCol);
  ASSERT_EQ(back->EditInsert(3), kOk);
  EXPECT_EQ(back->LocalNames()[0].formula, "Lathe2!$B$2");
  EXPECT_NEAR(back->Data(1).Find(3, 2)->value.number, 50 * pi, 1e-9);
  // Lathe2 is still the active sheet and is the one deleted. Its local name has to go with it, or
  // it would point to a sheet that no longer exists.
  ASSERT_EQ(back->EditDeleteSheets(), kOk);
  EXPECT_TRUE(back->LocalNames().empty());
  // Lathe1 uses the workbook's Dia, so neither the inserted row nor the deleted sheet may change
  // its result.
  EXPECT_NEAR(back->Data(0).Find(2, 2)->value.number, 20 * pi, 1e-9);
}

// What Save does not write back is counted kind by kind as the file is read.
TEST(Xlsx, WhatSaveDropsIsCountedByKind) {
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  // One item of each pair tests the other: the list validation is dropped while the custom one is
  // kept, and one link goes outside through a relationship while the other names a place in the
  // workbook.
  const std::string after =
      "<dataValidations count=\"2\"><dataValidation type=\"list\" sqref=\"C1\"><formula1>\"a,b\"</formula1></dataValidation>"
      "<dataValidation type=\"custom\" sqref=\"C2\"><formula1>C2&gt;0</formula1></dataValidation></dataValidations>"
      "<hyperlinks><hyperlink ref=\"A1\" r:id=\"rId9\"/><hyperlink ref=\"A2\" location=\"Data!B1\"/></hyperlinks>"
      "<drawing r:id=\"rId1\"/>";
  // Targets are relative to the sheet's folder, hence the "../". The pivot tables, slicer and
  // comments have no element in the sheet XML, so the reader can learn of them from these
  // relationships alone.
  const std::string sheetRels = "<?xml version=\"1.0\"?><Relationships " + ns + ">"
      "<Relationship Id=\"rId1\" Type=\"" + rel + "drawing\" Target=\"../drawings/drawing1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"" + rel + "pivotTable\" Target=\"../pivotTables/pivotTable1.xml\"/>"
      "<Relationship Id=\"rId3\" Type=\"" + rel + "pivotTable\" Target=\"../pivotTables/pivotTable2.xml\"/>"
      "<Relationship Id=\"rId4\" Type=\"http://schemas.microsoft.com/office/2007/relationships/slicer\" Target=\"../slicers/slicer1.xml\"/>"
      "<Relationship Id=\"rId5\" Type=\"http://schemas.microsoft.com/office/2017/10/relationships/threadedComment\" Target=\"../threadedComments/t1.xml\"/>"
      "<Relationship Id=\"rId9\" Type=\"" + rel + "hyperlink\" Target=\"http://example.com\" TargetMode=\"External\"/></Relationships>";
  const std::string xdr = "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                          "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                          "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  // Wraps any drawing content in an anchor at one fixed cell range; the position does not matter
  // to this test.
  auto anchor = [](const std::string& body) {
    return "<xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
           "<xdr:to><xdr:col>4</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>9</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>" + body +
           "<xdr:clientData/></xdr:twoCellAnchor>";
  };
  // The id is looked up in the drawing's relationships, not in the sheet's. Both files have an
  // rId1: the sheet's leads to the drawing, the drawing's to a chart.
  auto chartFrame = [](const std::string& id) {
    return "<xdr:graphicFrame><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"Chart\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>"
           "<xdr:xfrm/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
           "<c:chart r:id=\"" + id + "\"/></a:graphicData></a:graphic></xdr:graphicFrame>";
  };
  const std::string pic = "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"3\" name=\"Photo\"/><xdr:cNvPicPr/></xdr:nvPicPr></xdr:pic>";
  const std::string drawing = "<?xml version=\"1.0\"?><xdr:wsDr " + xdr + ">" + anchor(pic) + anchor(pic) +
                              anchor(chartFrame("rId1")) + anchor(chartFrame("rId2")) + "</xdr:wsDr>";
  const std::string drawingRels = "<?xml version=\"1.0\"?><Relationships " + ns + ">"
      "<Relationship Id=\"rId1\" Type=\"" + rel + "chart\" Target=\"../charts/chart1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"" + rel + "chart\" Target=\"../charts/chart2.xml\"/></Relationships>";
  // The argument names the plot element and thereby the kind of chart; the rest is the same for
  // both charts, so the kind alone decides whether one is counted.
  auto chart = [](const std::string& plot) {
    return "<?xml version=\"1.0\"?><c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart><c:plotArea><c:" +
           plot + "><c:ser><c:val><c:numRef><c:f>Data!$A$1:$A$3</c:f></c:numRef></c:val></c:ser></c:" + plot +
           "></c:plotArea></c:chart></c:chartSpace>";
  };
  const std::string file = Package(
      "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v>2</v></c></row><row r=\"3\"><c r=\"A3\"><v>3</v></c></row>",
      {{"xl/worksheets/_rels/sheet1.xml.rels", sheetRels},
       {"xl/drawings/drawing1.xml", drawing},
       {"xl/drawings/_rels/drawing1.xml.rels", drawingRels},
       {"xl/charts/chart1.xml", chart("lineChart")},
       {"xl/charts/chart2.xml", chart("scatterChart")},
       {"xl/pivotTables/pivotTable1.xml", "<pivotTableDefinition/>"},
       {"xl/pivotTables/pivotTable2.xml", "<pivotTableDefinition/>"},
       {"xl/slicers/slicer1.xml", "<slicers><slicer name=\"a\"/></slicers>"},
       {"xl/threadedComments/t1.xml", "<ThreadedComments><threadedComment ref=\"A1\"/><threadedComment ref=\"A2\"/></ThreadedComments>"}},
      "<workbookProtection/>", after);
  Book b;
  ReadXlsx(b, file);
  std::vector<std::pair<std::string, int>> got;
  // Takes the singular wording for a count of one and the plural otherwise, so the comparison
  // covers the words shown to the user too.
  for (const auto& k : b.DroppedAtSave()) got.emplace_back(k.count == 1 ? k.one : k.many, k.count);
  // The comparison fixes the order of the kinds as well as the counts. The two comments sit in a
  // single part, so they are counted one by one and not per part; the two pivot tables are a part
  // each.
  const std::vector<std::pair<std::string, int>> want = {
      {"pictures", 2}, {"chart of another kind", 1}, {"pivot tables", 2}, {"slicer", 1},
      {"comments", 2}, {"data validation", 1}};
  EXPECT_EQ(got, want);
  // The line chart and the custom rule are ours; a workbook of ours drops nothing.
  EXPECT_EQ(b.Data(0).objects.size(), 2u);
  // After one save the file holds just what this program can write, so a second load finds nothing
  // to report.
  EXPECT_TRUE(RoundTrip(b)->DroppedAtSave().empty());
  // The hyperlinks are kept: written back, and moved with their cells.
  b.SetSelection(1, 1, 1, kMaxCol);
  ASSERT_EQ(b.EditInsert(3), kOk);
  const auto parts = ReadZip(WriteXlsx(b));
  const std::string& sheetXml = parts.at("xl/worksheets/sheet1.xml");
  // The cells that carry the links moved from A1 and A2 to A2 and A3, while the location text
  // "Data!B1" stays as it was. The outside link, rId9 in the source file, is numbered anew as
  // rId2.
  EXPECT_NE(sheetXml.find("<hyperlinks><hyperlink ref=\"A2\" r:id=\"rId2\"/><hyperlink ref=\"A3\" location=\"Data!B1\"/></hyperlinks>"),
            std::string::npos) << sheetXml;
  const std::string& rels = parts.at("xl/worksheets/_rels/sheet1.xml.rels");
  EXPECT_NE(rels.find("Target=\"../drawings/drawing1.xml\""), std::string::npos) << rels;
  // The id must match the one in the sheet XML, and the External mode keeps the address from being
  // looked up as a part of the package.
  EXPECT_NE(rels.find("Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
                      "Target=\"http://example.com\" TargetMode=\"External\""), std::string::npos) << rels;
  auto back = RoundTrip(b);
  ASSERT_EQ(back->Data(0).hyperlinks.size(), 2u);
  EXPECT_EQ(back->Data(0).hyperlinks[0].target, "http://example.com");
  EXPECT_EQ(back->Data(0).hyperlinks[1].location, "Data!B1");
}

// Mended: a password on one sheet of another program's workbook locked every
// sheet, and Save wrote it into all of them.
TEST(Xlsx, ASheetsOwnProtectionStaysOnThatSheetAlone) {
  Book b;
  b.EditInsertSheets();  // two sheets; the second gets the file's protection
  // Gives each sheet a cell of its own.
  for (int sheet : {1, 2}) b.SetSheet(sheet), b.SetNumberRC(1, 1, sheet);
  auto parts = ReadZip(WriteXlsx(b));
  std::string& second = parts.at("xl/worksheets/sheet2.xml");
  // The same string is searched for after saving, so the password attribute has to come back
  // character for character.
  const std::string protection = "<sheetProtection password=\"CF1A\" sheet=\"1\"/>";
  // The 12 is the length of "</sheetData>", so the element lands directly behind it, where the
  // format's element order allows it.
  second.insert(second.find("</sheetData>") + 12, protection);
  Book r;
  // MakeZip takes a list of name and content pairs, so the edited map is copied into one.
  ReadXlsx(r, MakeZip({parts.begin(), parts.end()}));
  // EnableProtection is the switch for the whole workbook and must stay off; ActiveSheetProtected
  // below answers for one sheet.
  EXPECT_FALSE(r.EnableProtection());
  r.SetSheet(1);
  EXPECT_FALSE(r.ActiveSheetProtected());
  // A10 is an untouched cell, and such cells are locked by default. It accepts the number here
  // because the sheet is not protected, and refuses the same call on sheet 2.
  EXPECT_EQ(r.SetNumberRC(10, 1, 5), kOk);
  r.SetSheet(2);
  EXPECT_TRUE(r.ActiveSheetProtected());
  EXPECT_EQ(r.SetNumberRC(10, 1, 5), kLockedCell);
  const auto saved = ReadZip(WriteXlsx(r));
  EXPECT_EQ(saved.at("xl/worksheets/sheet1.xml").find("sheetProtection"), std::string::npos);
  EXPECT_NE(saved.at("xl/worksheets/sheet2.xml").find(protection), std::string::npos) << saved.at("xl/worksheets/sheet2.xml");
}

// Mended: a hidden sheet that was the active one at Save came back shown.
TEST(Xlsx, AHiddenSheetActiveAtSaveStaysHidden) {
  Book b;
  b.EditInsertSheets();
  // Data(1) is the second sheet. It is hidden through its data directly and then made active,
  // which gives the combination that is to be saved.
  b.Data(1).state = "hidden";
  b.SetSheet(2);
  b.SetNumberRC(2, 1, 7);
  auto back = RoundTrip(b);
  EXPECT_EQ(back->Data(1).state, "hidden");
  EXPECT_EQ(back->Data(0).state, "");
  // The active sheet moves to the visible one, as reopening on sheet 2 would mean showing it. The
  // 7 checked next proves that the hidden sheet's contents were still loaded.
  EXPECT_EQ(back->Sheet(), 1);
  EXPECT_EQ(back->Data(1).Find(2, 1)->value, Value::Num(7));
}

TEST(Xlsx, FormulasOverAKeptFormulaSayNameAlsoInManualMode) {
  Book b;
  CalcSettings manual;
  manual.automatic = false;
  b.SetCalcSettings(manual);
  b.SetNumberRC(1, 1, 1);
  b.SetFormulaRC(1, 2, "=A1+1");
  // In manual mode nothing is calculated by itself, so B1 needs this call to get the value 2 that
  // the file will cache.
  b.Recalc();
  ASSERT_EQ(b.NumberRC(1, 2), 2);  // cached as 2 in the file
  // The key is row and column, so this is A1. It is put in behind the model's back, with no
  // recalculation, so that B1 still has its old 2 when the book is saved.
  b.Data(0).keptFormulas[{1, 1}] = "FOO(1)";
  Book r;
  ReadXlsx(r, WriteXlsx(b));
  EXPECT_FALSE(r.Calc().automatic);
  EXPECT_EQ(r.ValueRC(1, 1), Value::Err(ErrorValue::Name));
  // The cached 2 would be misleading next to a cell that has no value. The error has to reach B1
  // at load even though manual mode would otherwise leave B1 as stored.
  EXPECT_EQ(r.ValueRC(1, 2), Value::Err(ErrorValue::Name));
}

TEST(Xlsx, RefusesWhatItCannotReadFully) {
  // All the damaged cases are built around the same package, and this intact one is loaded at the
  // end. That shows the refusals come from the damage and not from the package itself.
  std::string good = Package("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
  // A zip file keeps its directory at the end, so the first half has lost it.
  std::string truncated = good.substr(0, good.size() / 2);
  std::string corrupt = good;
  // damage the compressed data of the first entry
  for (size_t i = 40; i < 60 && i < corrupt.size(); ++i) corrupt[i] ^= 0x5A;
  struct Case { const char* name; std::string bytes; };
  // The limits of the model are row 16384 and column IV, the 256th. Row 16385 and column IW are
  // each one step over, while XFD1048576 is a valid address in the file format but far outside
  // this model. The shared string case asks for entry 3 without a string table, and "1,5" is
  // refused because numbers in the file use a decimal point.
  const Case cases[] = {
      {"row beyond 16384", Package("<row r=\"16385\"><c r=\"A16385\"><v>1</v></c></row>")},
      {"column beyond IV", Package("<row r=\"1\"><c r=\"IW1\"><v>1</v></c></row>")},
      {"cell far beyond", Package("<row r=\"1\"><c r=\"XFD1048576\"><v>1</v></c></row>")},
      {"truncated zip", truncated},
      {"corrupt zip", corrupt},
      {"malformed XML", Package("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")},
      {"not a workbook", MakeZip({{"hello.txt", "hi"}})},
      {"missing shared string", Package("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>")},
      {"bad number", Package("<row r=\"1\"><c r=\"A1\"><v>1,5</v></c></row>")},
      {"missing sheet part", MakeZip({{"_rels/.rels", ReadZip(good).at("_rels/.rels")}, {"xl/workbook.xml", ReadZip(good).at("xl/workbook.xml")},
                                      {"xl/_rels/workbook.xml.rels", ReadZip(good).at("xl/_rels/workbook.xml.rels")}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Book for each case keeps what one failed load may have left behind from affecting the
    // next.
    Book b;
    EXPECT_THROW(ReadXlsx(b, c.bytes), FileError);
  }
  Book ok;
  EXPECT_NO_THROW(ReadXlsx(ok, good));
}

TEST(Xlsx, RefusesAPartOver256MegabytesWithoutReadingIt) {
  // 257 MB of blanks deflate to a few hundred kilobytes.
  std::string big(257u * 1024 * 1024, ' ');
  // No relationship leads to this part. It is refused all the same, so the size limit applies to
  // every part of the package and not just to those the workbook uses.
  std::string zip = Package("", {{"xl/media/big.bin", big}});
  // The source text is no longer needed once it is packed. clear alone keeps the memory reserved,
  // so shrink_to_fit asks for its release before the load begins.
  big.clear();
  big.shrink_to_fit();
  Book b;
  // Caught by hand and not with EXPECT_THROW, because the message is checked too: it has to tell
  // the user the limit.
  try {
    ReadXlsx(b, zip);
    FAIL() << "loaded";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("256 MB"), std::string::npos) << e.what();
  }
}

TEST(Xlsx, ReadFileLoadsNothingFromARefusedFile) {
  TempFolder dir;
  // A1 is valid and comes first, so the reader has already accepted a cell when it meets row
  // 99999.
  WriteBytes(dir / "bad.xlsx", Package("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"A99999\"><v>2</v></c></row>"));
  FileType t = FileType::Text;
  std::unique_ptr<Book> b;
  // The exception leaves ReadFile before the assignment happens, so the pointer stays null; the
  // type must also keep the value it had before the call.
  EXPECT_THROW(b = ReadFile(dir / "bad.xlsx", t), FileError);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(t, FileType::Text);
}

}  // namespace
}  // namespace qbx::spreadsheet::files

namespace qbx::spreadsheet::files {
namespace {

TEST(Xlsx, DrawingObjectsComeBackExactly) {
  Book b;
  b.EditInsertSheets();
  // Works on the second sheet, so a reader that attached objects to the wrong sheet would be
  // caught by the check that the first has none.
  auto& objects = b.Data(1).objects;
  DrawingObject line;
  line.type = ObjectType::Line;
  line.x = 100; line.y = 200; line.width = 3000; line.height = 1500;
  line.name = "Line 1"; line.lineStyle = 2; line.lineColor = 0x0000FF; line.lineWeight = 30; line.lineFlipped = true;
  DrawingObject poly;
  poly.type = ObjectType::Polygon;
  poly.x = 500; poly.y = 500; poly.width = 1000; poly.height = 800;
  // The name has characters that need escaping, this time in the part with the objects.
  poly.name = "Poly & <2>"; poly.pattern = 3; poly.patternFg = 0x00FF00; poly.patternBg = 0x123456;
  // The points are relative to the polygon's own corner and not to the sheet: they reach from 0 to
  // its width of 1000 and its height of 800.
  poly.points = {{0, 0}, {1000, 400}, {200, 800}};
  DrawingObject box;
  box.type = ObjectType::CheckBox;
  box.caption = "Coolant on"; box.linkedCell = "C3"; box.name = "Check 3";
  DrawingObject list;
  list.type = ObjectType::DropDown;
  list.linkedCell = "D1"; list.itemRange = "F1:F4";
  DrawingObject chart;
  chart.type = ObjectType::Chart;
  chart.sourceRange = "A1:B10"; chart.width = 4000; chart.height = 3000;
  objects = {line, poly, box, list, chart};
  Book back;
  ReadXlsx(back, WriteXlsx(b));
  EXPECT_EQ(back.Data(1).objects, objects);  // type, place, size, name, styles, points, options, order
  EXPECT_TRUE(back.Data(0).objects.empty());
  // an unknown type is refused
  auto parts = ReadZip(WriteXlsx(b));
  // The objects are saved in full in this program's own part, which is where the exact values
  // compared above are kept.
  std::string own = parts.at("customXml/qbxSettings.xml");
  // Asserted first, because replacing at a position that was not found would throw and hide the
  // real reason for the failure.
  size_t at = own.find("type=\"8\"");
  ASSERT_NE(at, std::string::npos);
  // The 8 is the length of type="8". The replacement is just as long, so the rest of the XML is
  // untouched and the type is the one thing wrong with it.
  own.replace(at, 8, "type=\"6\"");
  parts["customXml/qbxSettings.xml"] = own;
  std::vector<std::pair<std::string, std::string>> list2(parts.begin(), parts.end());
  Book refused;
  EXPECT_THROW(ReadXlsx(refused, MakeZip(list2)), FileError);
}

// A row inserted above linked objects: the saved workbook names the cells
// the values moved to, as it does for validation rules.
TEST(Xlsx, LinkedCellsAreSavedWhereTheirCellsMoved) {
  Book b;
  DrawingObject box;
  box.type = ObjectType::CheckBox;
  box.linkedCell = "G2";
  DrawingObject list;
  list.type = ObjectType::DropDown;
  list.linkedCell = "G3";
  list.itemRange = "H2:H4";
  b.Data(0).objects = {box, list};
  // Selects the whole first row, so the insert moves every cell below it down by one: G2 to G3, G3
  // to G4, and H2:H4 to H3:H5.
  b.SetSelection(1, 1, 1, kMaxCol);
  ASSERT_EQ(b.EditInsert(3), kOk);
  const std::string own = ReadZip(WriteXlsx(b)).at("customXml/qbxSettings.xml");
  EXPECT_NE(own.find("linkedCell=\"G3\""), std::string::npos) << own;
  // Both attributes are searched for in one string, which ties the range to the right object and
  // also fixes the order in which they are written.
  EXPECT_NE(own.find("linkedCell=\"G4\" itemRange=\"H3:H5\""), std::string::npos) << own;
  Book back;
  ReadXlsx(back, WriteXlsx(b));
  ASSERT_EQ(back.Data(0).objects.size(), 2u);
  EXPECT_EQ(back.Data(0).objects[1].itemRange, "H3:H5");
}

}  // namespace
}  // namespace qbx::spreadsheet::files

namespace qbx::spreadsheet::files {
namespace {

// Left open on purpose: the caller adds its relationships and the closing tag.
constexpr char kRelsHead[] = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
// Declares the four prefixes used by the drawing fragments below; without them the fragments would
// not be well-formed with namespaces. It is closed by the caller as well.
constexpr char kDrawingHead[] =
    "<?xml version=\"1.0\"?><xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">";

// A sheet of another program with a drawing part (and a chart part).
std::string WithDrawing(const std::string& drawing, const std::string& chart = "") {
  std::vector<std::pair<std::string, std::string>> extra = {
      {"xl/worksheets/_rels/sheet1.xml.rels",
       std::string(kRelsHead) + "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing\" "
                                "Target=\"../drawings/drawing1.xml\"/></Relationships>"},
      {"xl/drawings/drawing1.xml", std::string(kDrawingHead) + drawing + "</xdr:wsDr>"},
  };
  // Without a chart the drawing gets no relationships part at all. The "missing chart" case uses
  // this: its frame names rId1, and nothing answers to that id.
  if (!chart.empty()) {
    extra.emplace_back("xl/drawings/_rels/drawing1.xml.rels",
                       std::string(kRelsHead) + "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart\" "
                                                "Target=\"../charts/chart1.xml\"/></Relationships>");
    extra.emplace_back("xl/charts/chart1.xml", chart);
  }
  // Package puts its argument between the sheetData tags. The text therefore closes sheetData
  // early, places the drawing element behind it, and opens an empty sheetData again to match the
  // closing tag that Package adds.
  return Package("<row r=\"2\"><c r=\"B2\"><v>1</v></c></row></sheetData>"
                 "<drawing xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:id=\"rId1\"/><sheetData>",
                 extra);
}

// Builds one corner of an anchor. Column and row count from 0 and the offsets are in EMU; with the
// tag "to" the same function gives the opposite corner.
std::string From(int col, int row, long long colOff = 0, long long rowOff = 0, const char* tag = "from") {
  return "<xdr:" + std::string(tag) + "><xdr:col>" + std::to_string(col) + "</xdr:col><xdr:colOff>" + std::to_string(colOff) +
         "</xdr:colOff><xdr:row>" + std::to_string(row) + "</xdr:row><xdr:rowOff>" + std::to_string(rowOff) + "</xdr:rowOff></xdr:" + tag + ">";
}

// Twips are 635 EMU; a default column is 1200 twips wide, a default row 255 high.
TEST(Xlsx, ReadsOtherProgramsShapesAndCharts) {
  std::string drawing =
      // a rectangle between cells, red, with a green dashed outline of one point
      "<xdr:twoCellAnchor>" + From(1, 2) + From(3, 6, 0, 0, "to") +
      "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"Frame\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>"
      "<a:prstGeom prst=\"roundRect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"
      "<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill><a:prstDash val=\"dash\"/></a:ln></xdr:spPr>"
      "<xdr:txBody><a:p><a:r><a:t>ignored text</a:t></a:r></a:p></xdr:txBody></xdr:sp><xdr:clientData/></xdr:twoCellAnchor>"
      // an oval at a cell with its size, no fill
      "<xdr:oneCellAnchor>" + From(0, 0, 635000) + "<xdr:ext cx=\"635000\" cy=\"317500\"/>"
      "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"3\" name=\"Mark\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>"
      "<a:prstGeom prst=\"ellipse\"/><a:noFill/></xdr:spPr></xdr:sp><xdr:clientData/></xdr:oneCellAnchor>"
      // a connector turned over: a line from bottom left to top right
      "<xdr:twoCellAnchor>" + From(0, 10) + From(2, 12, 0, 0, "to") +
      "<xdr:cxnSp><xdr:nvCxnSpPr><xdr:cNvPr id=\"4\" name=\"Arrow\"/><xdr:cNvCxnSpPr/></xdr:nvCxnSpPr><xdr:spPr>"
      "<a:xfrm flipV=\"1\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></a:xfrm><a:prstGeom prst=\"straightConnector1\"/>"
      "<a:ln><a:noFill/></a:ln></xdr:spPr></xdr:cxnSp><xdr:clientData/></xdr:twoCellAnchor>"
      // a free-form triangle in its own path units
      "<xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"952500\" cy=\"952500\"/>"
      "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"5\" name=\"Wedge\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:custGeom><a:pathLst>"
      "<a:path w=\"100\" h=\"100\"><a:moveTo><a:pt x=\"0\" y=\"100\"/></a:moveTo><a:lnTo><a:pt x=\"50\" y=\"0\"/></a:lnTo>"
      "<a:lnTo><a:pt x=\"100\" y=\"100\"/></a:lnTo><a:close/></a:path></a:pathLst></a:custGeom></xdr:spPr></xdr:sp>"
      "<xdr:clientData/></xdr:absoluteAnchor>"
      // a shape with its own frame: placed by the frame, not by the cells
      "<xdr:twoCellAnchor editAs=\"absolute\">" + From(0, 0) + From(1, 1, 0, 0, "to") +
      "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"8\" name=\"Placed\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>"
      "<a:xfrm><a:off x=\"635000\" y=\"317500\"/><a:ext cx=\"1270000\" cy=\"635000\"/></a:xfrm><a:prstGeom prst=\"rect\"/>"
      "</xdr:spPr></xdr:sp><xdr:clientData/></xdr:twoCellAnchor>"
      // a group at twice its members' scale: an oval in it, and a picture
      "<xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"0\" cy=\"0\"/><xdr:grpSp><xdr:nvGrpSpPr/><xdr:grpSpPr><a:xfrm>"
      "<a:off x=\"1270000\" y=\"0\"/><a:ext cx=\"1270000\" cy=\"635000\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"635000\" cy=\"317500\"/>"
      "</a:xfrm></xdr:grpSpPr><xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"9\" name=\"Grouped\"/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
      "<a:ext cx=\"317500\" cy=\"317500\"/></a:xfrm><a:prstGeom prst=\"ellipse\"/></xdr:spPr></xdr:sp><xdr:pic/></xdr:grpSp>"
      "<xdr:clientData/></xdr:absoluteAnchor>"
      // a picture: no sheet object stands for it
      "<xdr:oneCellAnchor>" + From(5, 5) + "<xdr:ext cx=\"635\" cy=\"635\"/><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"6\" name=\"Logo\"/>"
      "</xdr:nvPicPr></xdr:pic><xdr:clientData/></xdr:oneCellAnchor>"
      // a chart of two columns
      "<xdr:twoCellAnchor>" + From(4, 0) + From(8, 10, 0, 0, "to") +
      "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"7\" name=\"Trend\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>"
      "<xdr:xfrm/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
      "<c:chart r:id=\"rId1\"/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor>";
  // Two series over neighbouring columns, one sheet name quoted and the other not, and the first
  // with a title cell. The reader has to turn them into a single source range.
  std::string chart =
      "<?xml version=\"1.0\"?><c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart><c:plotArea>"
      "<c:lineChart><c:ser><c:idx val=\"0\"/><c:tx><c:strRef><c:f>Data!$B$1</c:f></c:strRef></c:tx>"
      "<c:val><c:numRef><c:f>'Data'!$B$2:$B$9</c:f></c:numRef></c:val></c:ser>"
      "<c:ser><c:idx val=\"1\"/><c:val><c:numRef><c:f>Data!$C$2:$C$9</c:f><c:numCache/></c:numRef></c:val></c:ser></c:lineChart>"
      "</c:plotArea></c:chart></c:chartSpace>";
  Book b;
  ReadXlsx(b, WithDrawing(drawing, chart));
  const auto& got = b.Data(0).objects;
  // There are eight anchors. The picture on its own gives no object and the group gives one for
  // its oval but none for its picture, which leaves seven, in the order of the drawing.
  ASSERT_EQ(got.size(), 7u);
  struct Want { ObjectType type; const char* name; int32_t x, y, w, h; };
  // Frame goes from column 1, row 2 to column 3, row 6: x is 1200, y is 2 * 255 = 510, the width 2
  // * 1200 and the height 4 * 255. Mark is 635000 / 635 = 1000 twips in. Grouped is 317500 / 635 =
  // 500 wide, doubled to 1000, because the group shows 635000 units of its members as 1270000.
  const Want want[] = {
      {ObjectType::Rectangle, "Frame", 1200, 510, 2400, 1020},
      {ObjectType::Oval, "Mark", 1000, 0, 1000, 500},
      {ObjectType::Line, "Arrow", 0, 2550, 2400, 510},
      {ObjectType::Polygon, "Wedge", 0, 0, 1500, 1500},
      {ObjectType::Rectangle, "Placed", 1000, 500, 2000, 1000},
      {ObjectType::Oval, "Grouped", 2000, 0, 1000, 1000},
      {ObjectType::Chart, "Trend", 4800, 0, 4800, 2550},
  };
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(got[i].type, want[i].type);
    EXPECT_EQ(got[i].name, want[i].name);
    // The extra parentheses are needed: the macro would otherwise take the commas inside the
    // braces as separators of its arguments.
    EXPECT_EQ((std::array{got[i].x, got[i].y, got[i].width, got[i].height}), (std::array{want[i].x, want[i].y, want[i].w, want[i].h}));
  }
  EXPECT_EQ(got[0].pattern, 1);
  EXPECT_EQ(got[0].patternFg, 0x0000FFu);  // red as 0x00BBGGRR
  // The dash becomes line style 2, and the width of 12700 EMU is 12700 / 635 = 20 twips, one
  // point. Green reads the same in either byte order, so the order is tested by the red fill
  // above.
  EXPECT_EQ((std::array<int, 3>{got[0].lineStyle, static_cast<int>(got[0].lineColor), got[0].lineWeight}), (std::array<int, 3>{2, 0x00FF00, 20}));
  EXPECT_EQ(got[1].pattern, 0);
  // A vertical flip is kept as a flag on the line, while its box keeps a positive width and
  // height.
  EXPECT_TRUE(got[2].lineFlipped);
  EXPECT_EQ(got[2].lineStyle, 0);
  // The path is 100 by 100 units and the shape 1500 twips square, so each coordinate is multiplied
  // by 15: (50, 0) becomes (750, 0) and (0, 100) becomes (0, 1500).
  EXPECT_EQ(got[3].points, (std::vector<std::pair<int32_t, int32_t>>{{0, 1500}, {750, 0}, {1500, 1500}}));
  // The value ranges B2:B9 and C2:C9 are joined into one block. The title cell B1 is not part of
  // it.
  EXPECT_EQ(got[6].sourceRange, "B2:C9");

  // refused, with nothing loaded
  struct Bad { const char* what; std::string bytes; };
  // The first case lacks its closing anchor tag, the second names a chart that has no
  // relationship, and the third starts at column 300, past the 256 columns of the model.
  const Bad bad[] = {
      {"malformed drawing", WithDrawing("<xdr:twoCellAnchor>" + From(1, 1))},
      {"missing chart", WithDrawing("<xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"6350\" cy=\"6350\"/><xdr:graphicFrame>"
                                    "<a:graphic><a:graphicData><c:chart r:id=\"rId1\"/></a:graphicData></a:graphic></xdr:graphicFrame>"
                                    "</xdr:absoluteAnchor>")},
      {"anchored beyond column IV", WithDrawing("<xdr:oneCellAnchor>" + From(300, 0) + "<xdr:ext cx=\"635\" cy=\"635\"/><xdr:sp><xdr:spPr>"
                                                "<a:prstGeom prst=\"rect\"/></xdr:spPr></xdr:sp></xdr:oneCellAnchor>")},
  };
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.what);
    Book refused;
    EXPECT_THROW(ReadXlsx(refused, c.bytes), FileError);
  }
}

// Our shapes and chart as another program sees them (our own part left out,
// as a program re-saving the file would): they come back from DrawingML.
TEST(Xlsx, OurShapesReadFromDrawingMLAlone) {
  Book b;
  auto& objects = b.Data(0).objects;
  DrawingObject line;
  line.type = ObjectType::Line; line.x = 150; line.y = 300; line.width = 3000; line.height = 1500;
  // DrawingML gives a line no fill, so pattern is set to the 0 it will be read as; the objects are
  // compared as a whole and any other value would fail. The chart below is treated the same way.
  line.name = "Line 1"; line.lineStyle = 3; line.lineColor = 0x0000FF; line.lineWeight = 30; line.lineFlipped = true; line.pattern = 0;
  DrawingObject oval;
  oval.type = ObjectType::Oval; oval.x = 1200; oval.y = 255; oval.width = 900; oval.height = 600;
  // A plain fill in DrawingML has a single colour, which comes back in both pattern colours, so
  // both are set alike here.
  oval.name = "Mark"; oval.patternFg = oval.patternBg = 0x00FF00;
  DrawingObject poly;
  poly.type = ObjectType::Polygon; poly.x = 500; poly.y = 500; poly.width = 1000; poly.height = 800;
  poly.name = "Poly"; poly.points = {{0, 0}, {1000, 400}, {200, 800}};
  DrawingObject chart;
  chart.type = ObjectType::Chart; chart.name = "Chart 4"; chart.pattern = 0;
  chart.sourceRange = "A1:B10"; chart.x = 6000; chart.width = 4000; chart.height = 3000;
  objects = {line, oval, poly, chart};
  auto parts = ReadZip(WriteXlsx(b));
  // Expecting exactly one removed part makes sure the name still fits. If nothing were removed,
  // the reader would take the objects from that part and the DrawingML would go untested.
  ASSERT_EQ(parts.erase("customXml/qbxSettings.xml"), 1u);
  Book back;
  ReadXlsx(back, MakeZip(std::vector<std::pair<std::string, std::string>>(parts.begin(), parts.end())));
  // An exact match also means that the change from twips to EMU and cell offsets and back loses
  // nothing, even for the line at 150, 300, which does not start on a cell corner.
  EXPECT_EQ(back.Data(0).objects, objects);
}

}  // namespace
}  // namespace qbx::spreadsheet::files
