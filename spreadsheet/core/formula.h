#pragma once
// Formulas: the parsed form, the parser and the canonical text.
//
// A formula is a flat tree of nodes. References are stored relative to the
// cell that holds the formula: a relative row or column holds the offset from
// that cell, an absolute one ("$") the row or column itself. Copying a formula
// to another cell therefore needs no change to it; only a copy whose relative
// references would leave the sheet is turned into #REF! by Relocate.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/core/value.h"

namespace qbx::spreadsheet {

constexpr int kMaxRow = 16384;
constexpr int kMaxCol = 256;
constexpr size_t kMaxFormulaLength = 8192;
constexpr size_t kMaxTextLength = 32767;  // characters of a text value
constexpr int kMaxFormulaDepth = 100;   // brackets, functions and signs inside each other
constexpr int kMaxTreeDepth = 1000;     // operators chained one after the other

struct RefCoord {
  int32_t row = 0;  // offset from the host row, or the row itself when rowAbs
  int32_t col = 0;
  bool rowAbs = false;
  bool colAbs = false;
  int AbsRow(int hostRow) const { return rowAbs ? row : hostRow + row; }
  int AbsCol(int hostCol) const { return colAbs ? col : hostCol + col; }
  static RefCoord Make(int absRow, int absCol, bool rAbs, bool cAbs, int hostRow, int hostCol) {
    return RefCoord{rAbs ? absRow : absRow - hostRow, cAbs ? absCol : absCol - hostCol, rAbs, cAbs};
  }
};

enum class NodeKind : uint8_t { Number, String, Logical, Error, Ref, Area, Name, Func, Unary, Binary, Paren, Missing };
enum class OpCode : uint8_t { Neg, Plus, Percent, Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Gt, Le, Ge };
enum class AreaKind : uint8_t { Cells, WholeColumns, WholeRows };

struct Node {
  NodeKind kind = NodeKind::Number;
  OpCode op = OpCode::Add;
  AreaKind areaKind = AreaKind::Cells;
  ErrorValue error = ErrorValue::Null;
  uint16_t fn = 0;       // function id (see functions.h)
  uint16_t argc = 0;     // children count
  uint32_t args = 0;     // first child in Formula::args
  uint32_t str = 0;      // index into Formula::strings (String, Name, unknown function)
  uint32_t sheetId = 0;  // 0: the formula's own sheet
  double number = 0;     // Number; Logical as 1/0
  RefCoord a, b;         // Ref uses a; Area a (top left) and b (bottom right)
};

struct Formula {
  std::vector<Node> nodes;
  std::vector<uint32_t> args;
  std::vector<std::string> strings;
  uint32_t root = 0;
  bool isVolatile = false;  // holds TODAY or NOW

  const Node& Arg(const Node& n, int i) const { return nodes[args[n.args + i]]; }
  uint32_t ArgIndex(const Node& n, int i) const { return args[n.args + i]; }
};

// Sheet names and ids for the parser and the printer.
struct SheetNames {
  std::function<uint32_t(std::string_view)> idOf;    // 0 when no such sheet
  std::function<std::string(uint32_t)> nameOf;       // "" when gone
};

struct ParseResult {
  std::shared_ptr<Formula> formula;  // null on failure
  int code = 0;                      // ResultCode on failure
  std::string message;               // what is wrong and where
};

// Parses formula text (without the leading "=") for the cell (hostRow,
// hostCol), both from 1.
ParseResult ParseFormula(std::string_view text, int hostRow, int hostCol, const SheetNames& sheets);

// The canonical text of a formula held by (hostRow, hostCol), without "=".
std::string FormulaText(const Formula& f, int hostRow, int hostCol, const SheetNames& sheets);

// Makes a copy of f for use at (hostRow, hostCol): every reference that would
// lie off the sheet there becomes #REF!. Returns f itself when nothing changes.
std::shared_ptr<const Formula> Relocate(const std::shared_ptr<const Formula>& f, int hostRow, int hostCol);

// Column letters: 1 -> "A", 27 -> "AA". Cell text "B3", "$B$3".
std::string ColumnName(int col);
std::string CellName(int row, int col, bool rowAbs = false, bool colAbs = false);

// Writes a number the way a formula shows it ("1E+20", "0.5").
std::string FormulaNumberText(double d);

}  // namespace qbx::spreadsheet
