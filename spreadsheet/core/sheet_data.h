#pragma once
// One sheet of a workbook: a sparse cell store (one ordered map of rows per
// column, so a range is walked in time proportional to its used cells), the
// row, column and sheet level formats, sizes, validation rules, selection and
// print ranges.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/core/book.h"
#include "spreadsheet/core/drawing_object.h"

namespace qbx::spreadsheet {

inline uint64_t CellKey(uint32_t sheetId, int row, int col) {
  return (static_cast<uint64_t>(sheetId) << 32) | (static_cast<uint64_t>(row) << 9) | static_cast<uint64_t>(col);
}
inline uint32_t KeySheet(uint64_t k) { return static_cast<uint32_t>(k >> 32); }
inline int KeyRow(uint64_t k) { return static_cast<int>((k >> 9) & 0x7FFFFF); }
inline int KeyCol(uint64_t k) { return static_cast<int>(k & 0x1FF); }

struct SheetData {
  uint32_t id = 0;
  std::string name;
  std::vector<std::map<int, Cell>> cols = std::vector<std::map<int, Cell>>(kMaxCol + 1);
  std::map<int, FormatPtr> rowFormats, colFormats;
  FormatPtr sheetFormat;  // null: the default
  std::map<int, int> rowHeights, colWidths;
  int defaultRowHeight = 0;  // twips of a row without a height of its own; 0: Book::kDefaultRowHeight
  // Merged ranges of another program's file: kept, moved with their cells and
  // written back, though the grid draws their cells one by one.
  std::vector<Range> merges;
  std::map<std::pair<int, int>, ValidationRule> validations;  // (row, col)
  // Written back as another program's file had them: the sheet's state
  // ("hidden", "veryHidden"; empty: shown) and the attributes of its
  // protection (with the password's hash), while protection is on.
  std::string state;
  std::vector<std::pair<std::string, std::string>> protectionAsRead;
  // The file protected this sheet alone: its locked cells stay locked
  // whatever the workbook's own protection, and its protection is written
  // back on it only.
  bool protectedAsRead = false;
  // Hyperlinks of another program's file: the cells they sit on (moved with
  // them) and the address outside the workbook or the place in it.
  struct Hyperlink {
    Range ref;
    std::string target, location, display, tooltip;
  };
  std::vector<Hyperlink> hyperlinks;
  int row = 1, col = 1;
  int topRow = 1, leftCol = 1;  // the top-left cell of the view, as saved
  std::vector<Range> selection{Range{}};
  std::optional<Range> printArea, printTitles;
  // Formulas read from another program's file with a function or syntax the
  // engine lacks: the cell is a formula cell whose value is #NAME?, whatever
  // the file cached; the text is written back unchanged (without a value, so
  // that a program that has the function computes it) until the cell is given
  // new contents.
  std::map<std::pair<int, int>, std::string> keptFormulas;
  // Numbers read from a text file whose text differs from their plain form
  // ("0070", "1E5", "2.50"): written back as they were read while the cell
  // still holds the number the text gives.
  std::map<std::pair<int, int>, std::string> numberTexts;

  const std::string* KeptFormula(int r, int c) const {
    if (keptFormulas.empty()) return nullptr;
    auto it = keptFormulas.find({r, c});
    return it == keptFormulas.end() ? nullptr : &it->second;
  }
  // Drawing objects, back to front.
  std::vector<DrawingObject> objects;

  Cell* Find(int r, int c) {
    auto& m = cols[c];
    auto it = m.find(r);
    return it == m.end() ? nullptr : &it->second;
  }
  const Cell* Find(int r, int c) const {
    const auto& m = cols[c];
    auto it = m.find(r);
    return it == m.end() ? nullptr : &it->second;
  }
  Cell& At(int r, int c) { return cols[c][r]; }
  bool HasCells() const {
    for (const auto& m : cols) if (!m.empty()) return true;
    return false;
  }
  // Removes a record that holds neither a value nor its own format.
  void Prune(int r, int c) {
    auto& m = cols[c];
    auto it = m.find(r);
    if (it != m.end() && it->second.value.IsEmpty() && !it->second.formula && !it->second.format) m.erase(it);
  }
  const FormatPtr& InheritedFormat(int r, int c) const {
    if (auto it = rowFormats.find(r); it != rowFormats.end()) return it->second;
    if (auto it = colFormats.find(c); it != colFormats.end()) return it->second;
    return sheetFormat ? sheetFormat : DefaultFormat();
  }
  const CellFormat& FormatAt(int r, int c) const {
    const Cell* cell = Find(r, c);
    if (cell && cell->format) return *cell->format;
    return *InheritedFormat(r, c);
  }
};

}  // namespace qbx::spreadsheet
