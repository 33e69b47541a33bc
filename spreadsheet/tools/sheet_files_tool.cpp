// sheet_files_tool: makes, reads and converts workbooks from the command line
// and dumps what a workbook holds as JSON, for the checks against other programs.
//   sheet_files_tool sample OUT.xlsx
//   sheet_files_tool dump FILE            JSON of every sheet's cells and settings
//   sheet_files_tool convert IN OUT TYPE  TYPE 1 workbook, 2 CSV, 3 text
#include <cstdio>
#include <iostream>
#include <string>

#include "spreadsheet/files/file_type.h"
#include "spreadsheet/tools/sample_book.h"
#include "spreadsheet/core/sheet_data.h"
#include "platform/files/atomic_file.h"

namespace {

using namespace qbx::spreadsheet;

std::string Json(std::string_view s) {
  std::string o = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') { o += '\\'; o += static_cast<char>(c); }
    else if (c < 0x20) { char b[8]; std::snprintf(b, sizeof b, "\\u%04x", c); o += b; }
    else o += static_cast<char>(c);
  }
  return o + "\"";
}
// Colours hold red in the lowest byte, so the bytes are written from the low end up to give
// RRGGBB: 0x123456 becomes "563412". Bits above the low 24 are ignored.
std::string Hex(uint32_t bgr) {
  char b[8];
  std::snprintf(b, sizeof b, "%02X%02X%02X", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  return Json(b);
}
std::string Bool(bool b) { return b ? "true" : "false"; }

// Numbers and logicals come out as bare JSON values, text and errors as strings. A logical is kept
// in the number field, where anything but 0 is true. An empty value becomes null.
std::string ValueJson(const Value& v) {
  switch (v.type) {
    case ValueType::Number: return ShortestText(v.number);
    case ValueType::Text: return Json(v.text);
    case ValueType::Logical: return Bool(v.number != 0);
    case ValueType::Error: return Json(ErrorText(v.error));
    default: return "null";
  }
}

// These tables are indexed directly by the codes in CellFormat, so their order must follow the
// codes, and a new code needs an entry at its own position. Entry 0 of the border table is the
// empty name for an edge without a line.
const char* kH[] = {"", "general", "left", "center", "right", "fill", "justify", "centerContinuous"};
const char* kV[] = {"", "top", "center", "bottom"};
const char* kB[] = {"", "thin", "medium", "dashed", "dotted", "thick", "double", "hair"};
const int kRot[] = {0, 255, 90, 180};

// Writes one cell's format as an object. Font height is kept in twips, twenty to a point, so 240
// is written as 12. Fill colours appear only when there is a pattern, and an edge without a style
// has null for its colour, so that unused colours do not show up as differences in a comparison.
std::string FormatJson(const CellFormat& f) {
  std::string o = "{\"number_format\":" + Json(f.numberFormat);
  o += ",\"font\":{\"name\":" + Json(f.font.name) + ",\"size\":" + ShortestText(f.font.twips / 20.0) +
       ",\"bold\":" + Bool(f.font.bold) + ",\"italic\":" + Bool(f.font.italic) + ",\"underline\":" + Bool(f.font.underline) +
       ",\"strike\":" + Bool(f.font.strikeout) + ",\"color\":" + Hex(f.font.color) + "}";
  o += ",\"fill\":{\"pattern\":" + std::to_string(f.pattern);
  if (f.pattern) o += ",\"fg\":" + Hex(f.patternFg) + ",\"bg\":" + Hex(f.patternBg);
  o += "},\"border\":[";
  for (int i = 0; i < 4; ++i) {
    if (i) o += ",";
    o += "[" + Json(kB[f.borderStyle[i]]) + "," + (f.borderStyle[i] ? Hex(f.borderColor[i]) : "null") + "]";
  }
  o += "],\"alignment\":{\"horizontal\":" + Json(kH[f.hAlign]) + ",\"vertical\":" + Json(kV[f.vAlign]) +
       ",\"wrap\":" + Bool(f.wrap) + ",\"rotation\":" + std::to_string(kRot[f.orientation]) + "}";
  o += ",\"locked\":" + Bool(f.locked) + ",\"hidden\":" + Bool(f.hidden) + "}";
  return o;
}

// Makes each sheet active in turn, because the calls that take only a row and column, and those
// for the print settings, answer for the active sheet. This is why the book is not const and why
// the sheet found at the start has to be selected again. Commas are placed by the first flags,
// which are set anew before each list.
std::string Dump(Book& b) {
  std::string o = "{\"sheets\":[";
  int active = b.Sheet();
  for (int s = 1; s <= b.NumSheets(); ++s) {
    b.SetSheet(s);
    const SheetData& d = b.Data(s - 1);
    if (s > 1) o += ",";
    o += "{\"name\":" + Json(d.name) + ",\"cells\":{";
    bool first = true;
    for (int r = 1; r <= kMaxRow && r <= b.LastRow(); ++r) {
      for (int c = 1; c <= b.LastColForRow(r); ++c) {
        const Cell* cell = d.Find(r, c);
        // A cell that carries only a format is left out, but one with a formula is kept even if
        // its value is empty.
        if (!cell || (cell->value.IsEmpty() && !cell->formula)) continue;
        if (!first) o += ",";
        first = false;
        o += Json(CellName(r, c)) + ":{\"value\":" + ValueJson(cell->value);
        // A negative type marks a formula cell. FormulaRC gives the text without its equals sign,
        // so the sign is put back here.
        if (b.TypeRC(r, c) < 0) o += ",\"formula\":" + Json("=" + b.FormulaRC(r, c));
        o += ",\"text\":" + Json(b.TextRC(r, c));
        o += ",\"format\":" + FormatJson(b.FormatRC(r, c)) + "}";
      }
    }
    o += "},\"col_widths\":{";
    first = true;
    // Widths are stored in 1/256 of a character: 5000 is written as 19.53125.
    for (const auto& [c, w] : d.colWidths) { o += (first ? "" : ",") + Json(ColumnName(c)) + ":" + ShortestText(w / 256.0); first = false; }
    o += "},\"row_heights\":{";
    first = true;
    // Heights are stored in twips, so 600 is written as 30 points; a row of height 0 is still
    // listed.
    for (const auto& [r, h] : d.rowHeights) { o += (first ? "" : ",") + Json(std::to_string(r)) + ":" + ShortestText(h / 20.0); first = false; }
    // A default height of 0 means the sheet sets none of its own, and the program's default is
    // written instead.
    o += "},\"default_row_height\":" + ShortestText((d.defaultRowHeight ? d.defaultRowHeight : qbx::spreadsheet::Book::kDefaultRowHeight) / 20.0) + ",\"merges\":[";
    first = true;
    for (const Range& m : d.merges) { o += (first ? "" : ",") + Json(RangeText(m)); first = false; }
    o += "],\"validations\":[";
    first = true;
    for (const auto& [rc, v] : d.validations) {
      b.SetSheet(s);
      o += std::string(first ? "" : ",") + "{\"cell\":" + Json(CellName(rc.first, rc.second)) + ",\"message\":" + Json(v.message) + "}";
      first = false;
    }
    o += "],\"objects\":[";
    first = true;
    for (const DrawingObject& ob : d.objects) {
      o += std::string(first ? "" : ",") + "{\"type\":" + std::to_string(static_cast<int>(ob.type)) + ",\"name\":" + Json(ob.name) +
           ",\"source\":" + Json(ob.sourceRange) + ",\"place\":[" + std::to_string(ob.x) + "," + std::to_string(ob.y) + "," +
           std::to_string(ob.width) + "," + std::to_string(ob.height) + "]}";
      first = false;
    }
    o += "],\"print_area\":" + Json(b.PrintArea()) + ",\"print_titles\":" + Json(b.PrintTitles()) + "}";
  }
  // Has to come before the view settings below are read, and leaves the book showing the sheet it
  // showed before the dump.
  b.SetSheet(active);
  o += "],\"active\":" + std::to_string(active);
  o += ",\"names\":{";
  bool first = true;
  for (const auto& n : b.DefinedNames()) { o += (first ? "" : ",") + Json(n) + ":" + Json(b.DefinedName(n)); first = false; }
  o += "},\"local_names\":[";
  first = true;
  for (const auto& n : b.LocalNames()) {
    // The index of a local name counts from 0, whereas SheetName counts from 1.
    o += std::string(first ? "" : ",") + "{\"sheet\":" + Json(b.SheetName(n.sheetIndex + 1)) + ",\"name\":" + Json(n.name) +
         ",\"formula\":" + Json(n.formula) + "}";
    first = false;
  }
  o += "],\"dropped_at_save\":{";
  first = true;
  for (const auto& k : b.DroppedAtSave()) { o += (first ? "" : ",") + Json(k.many) + ":" + std::to_string(k.count); first = false; }
  o += "},\"zoom\":" + std::to_string(b.View().scale) + ",\"show_grid_lines\":" + Bool(b.View().showGridLines);
  o += ",\"protected\":" + Bool(b.EnableProtection());
  o += ",\"date1904\":" + Bool(b.Dates() == DateSystem::k1904) + ",\"show_sheet_tabs\":" + Bool(b.View().showSheetTabs);
  o += ",\"palette\":[";
  for (int e = 1; e <= 56; ++e) o += (e > 1 ? "," : "") + Hex(b.PaletteEntry(e));
  o += "]}";
  return o;
}

}  // namespace

// Exit codes are 0 for success, 1 for a file that could not be read or written, and 2 for a wrong
// command line or an unknown type. Messages go to standard error, so standard output carries
// nothing but the JSON.
int main(int argc, char** argv) {
  qbx::files::IgnoreFileSizeSignal();  // a size limit fails the write, not the program
  using namespace qbx::spreadsheet::files;
  std::string cmd = argc > 1 ? argv[1] : "";
  try {
    if (cmd == "sample" && argc == 3) {
      qbx::spreadsheet::Book b;
      qbx::spreadsheet::tools::FillSampleBook(b);
      WriteFile(b, argv[2], FileType::Workbook);
      return 0;
    }
    if (cmd == "dump" && argc == 3) {
      FileType t;
      auto b = ReadFile(argv[2], t);
      std::cout << Dump(*b) << "\n";
      return 0;
    }
    if (cmd == "convert" && argc == 5) {
      FileType t, out;
      auto b = ReadFile(argv[2], t);
      // The type code is checked before anything is written, so an unknown one leaves OUT
      // untouched. IN has been read by then, so a bad input file is reported first.
      if (!FileTypeFromCode(std::stoi(argv[4]), out)) { std::cerr << "unknown type\n"; return 2; }
      WriteFile(*b, argv[3], out);
      return 0;
    }
  } catch (const FileError& e) {
    std::cerr << "sheet_files_tool: " << e.what() << "\n";
    return 1;
  }
  std::cerr << "usage: sheet_files_tool sample OUT | dump FILE | convert IN OUT TYPE\n";
  return 2;
}
