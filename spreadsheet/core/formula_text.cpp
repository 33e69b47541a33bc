// The canonical text of a formula, and relocating a formula to another cell.
#include "spreadsheet/core/formula.h"

#include <charconv>
#include <cmath>

#include "spreadsheet/core/functions.h"

namespace qbx::spreadsheet {

// Letters are digits 1 to 26 with no zero, so 1 is subtracted before both the remainder and the
// division. Column 28 gives remainder 1 ("B") and leaves 1, which gives "A" in front: "AB". Column
// 26 gives "Z" and leaves 0. Zero or less gives an empty string.
std::string ColumnName(int col) {
  std::string s;
  while (col > 0) {
    int r = (col - 1) % 26;
    s.insert(s.begin(), static_cast<char>('A' + r));
    col = (col - 1) / 26;
  }
  return s;
}

std::string CellName(int row, int col, bool rowAbs, bool colAbs) {
  std::string s;
  if (colAbs) s += '$';
  s += ColumnName(col);
  if (rowAbs) s += '$';
  s += std::to_string(row);
  return s;
}

std::string FormulaNumberText(double d) {
  // Plain digits where a reader expects them ("500000", "0.0001"); an
  // exponent only for very large or very small numbers ("1E+20").
  const double a = std::fabs(d);
  // Zero is tested apart because it lies below the lower bound. NaN fails every comparison here
  // and goes on to ShortestText.
  if (a == 0 || (a >= 1e-5 && a < 1e15)) {
    // Within these bounds the shortest fixed form has at most 17 significant digits plus a few
    // zeros, a sign and a point, so it fits 64 characters and the error code of to_chars needs no
    // test.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    return std::string(buf, r.ptr);
  }
  std::string s = ShortestText(d);
  for (auto& c : s) if (c == 'e') c = 'E';
  return s;
}

namespace {

// Plain names hold only ASCII letters, digits and underscores. Any other byte, including those of
// UTF-8 letters, forces quotes.
bool NeedsQuotes(const std::string& name) {
  if (name.empty()) return true;
  if (name[0] >= '0' && name[0] <= '9') return true;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return true;
  }
  // A name that reads as a cell reference ("AB12") must be quoted too.
  size_t i = 0;
  while (i < name.size() && ((name[i] >= 'A' && name[i] <= 'Z') || (name[i] >= 'a' && name[i] <= 'z'))) ++i;
  // One to three letters followed only by digits count as a cell reference: "AB12" has i = 2 and j
  // reaches 4, the end. "ABCD1" has four letters and "AB" has no digits, so neither is quoted for
  // this reason.
  if (i >= 1 && i <= 3 && i < name.size()) {
    size_t j = i;
    while (j < name.size() && name[j] >= '0' && name[j] <= '9') ++j;
    if (j == name.size()) return true;
  }
  // Unquoted, these two would read as the logical values.
  return CompareNoCase(name, "TRUE") == 0 || CompareNoCase(name, "FALSE") == 0;
}

const char* OpText(OpCode op) {
  switch (op) {
    case OpCode::Neg: return "-";
    case OpCode::Plus: return "+";
    case OpCode::Percent: return "%";
    case OpCode::Add: return "+";
    case OpCode::Sub: return "-";
    case OpCode::Mul: return "*";
    case OpCode::Div: return "/";
    case OpCode::Pow: return "^";
    case OpCode::Concat: return "&";
    case OpCode::Eq: return "=";
    case OpCode::Ne: return "<>";
    case OpCode::Lt: return "<";
    case OpCode::Gt: return ">";
    case OpCode::Le: return "<=";
    case OpCode::Ge: return ">=";
  }
  return "?";
}

// Writes the text of one formula as seen from the cell at row, col. It holds the formula and the
// sheet names by reference, so both must outlive it.
struct Printer {
  const Formula& f;
  int row, col;
  const SheetNames& sheets;
  std::string out;

  void SheetPrefix(uint32_t id) {
    // Id 0 marks a reference written without a sheet.
    if (id == 0) return;
    std::string name = sheets.nameOf ? sheets.nameOf(id) : std::string();
    // "#REF!" already ends in the separator, so the caller's cell name follows directly:
    // "#REF!A1".
    if (name.empty()) { out += "#REF!"; return; }
    if (NeedsQuotes(name)) {
      out += '\'';
      // An apostrophe inside quotes is doubled: the sheet It's becomes 'It''s'!.
      for (char c : name) { if (c == '\'') out += '\''; out += c; }
      out += '\'';
    } else {
      out += name;
    }
    out += '!';
  }

  // Iterative walk: a deep chain of operators never exhausts the stack.
  void Print(uint32_t rootIndex) {
    // step records how far a node has got: which of its operands or arguments have already been
    // pushed.
    struct Frame { uint32_t node; int step; };
    std::vector<Frame> stack{{rootIndex, 0}};
    while (!stack.empty()) {
      // push_back may move the stack's storage and leave fr dangling, so each case updates fr.step
      // before it pushes and does not touch fr afterwards.
      Frame& fr = stack.back();
      const Node& n = f.nodes[fr.node];
      switch (n.kind) {
        case NodeKind::Number: out += FormulaNumberText(n.number); stack.pop_back(); break;
        case NodeKind::Logical: out += n.number != 0 ? "TRUE" : "FALSE"; stack.pop_back(); break;
        case NodeKind::Error: out += ErrorText(n.error); stack.pop_back(); break;
        // An empty argument writes nothing, but its commas remain, as in "IF(A1,,2)".
        case NodeKind::Missing: stack.pop_back(); break;
        case NodeKind::String:
          out += '"';
          for (char c : f.strings[n.str]) { if (c == '"') out += '"'; out += c; }
          out += '"';
          stack.pop_back();
          break;
        case NodeKind::Name: out += f.strings[n.str]; stack.pop_back(); break;
        case NodeKind::Ref: {
          int r = n.a.AbsRow(row), c = n.a.AbsCol(col);
          SheetPrefix(n.sheetId);
          if (r < 1 || r > kMaxRow || c < 1 || c > kMaxCol) out += "#REF!";
          else out += CellName(r, c, n.a.rowAbs, n.a.colAbs);
          stack.pop_back();
          break;
        }
        case NodeKind::Area: {
          int r1 = n.a.AbsRow(row), c1 = n.a.AbsCol(col), r2 = n.b.AbsRow(row), c2 = n.b.AbsCol(col);
          SheetPrefix(n.sheetId);
          // The order test completes the range test: with r1 at least 1 and r1 <= r2 <= kMaxRow,
          // both rows are on the sheet, and likewise the columns.
          if (r1 < 1 || r2 > kMaxRow || c1 < 1 || c2 > kMaxCol || r1 > r2 || c1 > c2) out += "#REF!";
          else if (n.areaKind == AreaKind::WholeColumns)
            out += (n.a.colAbs ? "$" : "") + ColumnName(c1) + ":" + (n.b.colAbs ? "$" : "") + ColumnName(c2);
          else if (n.areaKind == AreaKind::WholeRows)
            out += (n.a.rowAbs ? "$" : "") + std::to_string(r1) + ":" + (n.b.rowAbs ? "$" : "") + std::to_string(r2);
          else
            out += CellName(r1, c1, n.a.rowAbs, n.a.colAbs) + ":" + CellName(r2, c2, n.b.rowAbs, n.b.colAbs);
          stack.pop_back();
          break;
        }
        // Parentheses are nodes of their own. The operator cases add none, so a tree for (1+2)*3
        // without its Paren node would print as "1+2*3".
        case NodeKind::Paren:
          if (fr.step == 0) { out += '('; fr.step = 1; stack.push_back({f.ArgIndex(n, 0), 0}); }
          else { out += ')'; stack.pop_back(); }
          break;
        case NodeKind::Unary:
          if (n.op == OpCode::Percent) {
            if (fr.step == 0) { fr.step = 1; stack.push_back({f.ArgIndex(n, 0), 0}); }
            else { out += '%'; stack.pop_back(); }
          } else {
            if (fr.step == 0) { out += OpText(n.op); fr.step = 1; stack.push_back({f.ArgIndex(n, 0), 0}); }
            else stack.pop_back();
          }
          break;
        case NodeKind::Binary:
          // Step 0 sends the left operand, step 1 writes the operator and sends the right one,
          // step 2 ends the node.
          if (fr.step == 0) { fr.step = 1; stack.push_back({f.ArgIndex(n, 0), 0}); }
          else if (fr.step == 1) { out += OpText(n.op); fr.step = 2; stack.push_back({f.ArgIndex(n, 1), 0}); }
          else stack.pop_back();
          break;
        case NodeKind::Func:
          if (fr.step == 0) {
            Fn fn = static_cast<Fn>(n.fn);
            // Unknown has no row in the function table, so it must be tested before the lookup;
            // its name comes from the formula's strings.
            out += fn == Fn::Unknown ? f.strings[n.str] : std::string(GetFunctionInfo(fn).name);
            out += '(';
          }
          // Here step is the index of the next argument. A call without arguments, such as PI,
          // goes straight to the closing parenthesis.
          if (fr.step < n.argc) {
            if (fr.step > 0) out += ',';
            uint32_t kid = f.ArgIndex(n, fr.step);
            ++fr.step;
            stack.push_back({kid, 0});
          } else {
            out += ')';
            stack.pop_back();
          }
          break;
      }
    }
  }
};

}  // namespace

// The text depends on the host cell, since references are resolved against it. No leading "=" is
// written.
std::string FormulaText(const Formula& f, int hostRow, int hostCol, const SheetNames& sheets) {
  Printer p{f, hostRow, hostCol, sheets, {}};
  p.Print(f.root);
  return p.out;
}

// References are resolved against the host cell when used, so a move needs no rewriting unless one
// falls off the sheet.
std::shared_ptr<const Formula> Relocate(const std::shared_ptr<const Formula>& f, int hostRow, int hostCol) {
  auto off = [&](const Node& n) {
    if (n.kind == NodeKind::Ref) {
      int r = n.a.AbsRow(hostRow), c = n.a.AbsCol(hostCol);
      return r < 1 || r > kMaxRow || c < 1 || c > kMaxCol;
    }
    if (n.kind == NodeKind::Area) {
      int r1 = n.a.AbsRow(hostRow), c1 = n.a.AbsCol(hostCol), r2 = n.b.AbsRow(hostRow), c2 = n.b.AbsCol(hostCol);
      return r1 < 1 || r2 > kMaxRow || c1 < 1 || c2 > kMaxCol;
    }
    return false;
  };
  bool any = false;
  for (const auto& n : f->nodes) if (off(n)) { any = true; break; }
  // The same shared object is returned, so a caller cannot count on getting a formula of its own.
  if (!any) return f;
  // Other holders may share f, so the change is made in a copy. Nodes are altered in place, which
  // keeps the indexes between them valid. The reference is lost in the copy: moving it back does
  // not restore it.
  auto copy = std::make_shared<Formula>(*f);
  for (auto& n : copy->nodes) {
    if (off(n)) { n.kind = NodeKind::Error; n.error = ErrorValue::Ref; }
  }
  return copy;
}

}  // namespace qbx::spreadsheet
