// Reads formula text into the node tree of formula.h.
#include <charconv>
#include <algorithm>
#include <cstring>

#include "spreadsheet/core/formula.h"
#include "spreadsheet/core/functions.h"
#include "spreadsheet/core/result_codes.h"

namespace qbx::spreadsheet {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Includes '$' so that "$A$1" is gathered as one word. Only ASCII letters count, so a sheet name
// with other characters or blanks must be quoted.
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '$' || c == '\\'; }

// Letters then digits ("A0", "IW1", "AAA5"): a cell reference off the sheet.
bool LooksLikeCell(std::string_view w) {
  size_t i = 0;
  while (i < w.size() && IsLetter(w[i])) ++i;
  // Four or more letters, as in "RATE5", leave an ordinary name, while "TAX1" has the shape of a
  // cell and is refused.
  if (i == 0 || i > 3 || i == w.size()) return false;
  for (size_t j = i; j < w.size(); ++j) if (!IsDigit(w[j])) return false;
  return true;
}

// Thrown by Parser::Fail and caught in ParseFormula, so it never reaches a caller of the parser.
struct ParseFailure {
  int code;
  std::string message;
};

// Recursive descent parser with one method for each level of precedence, loosest first:
// comparison, "&", plus and minus, times and divide, power, percent, sign, then primary. Each
// level reads its operands from the next tighter one and returns the index of the node it built.
// All methods advance the shared position pos_; the Try and Scan methods may fail softly, the
// others report errors by throwing. An instance is good for one Run.
class Parser {
 public:
  Parser(std::string_view text, int row, int col, const SheetNames& sheets)
      : s_(text), row_(row), col_(col), sheets_(sheets), f_(std::make_shared<Formula>()) {}

  std::shared_ptr<Formula> Run() {
    SkipBlanks();
    if (pos_ >= s_.size()) Fail("The formula is empty.");
    f_->root = ParseComparison();
    SkipBlanks();
    // A complete expression followed by leftover text, such as "1 2", is an error.
    if (pos_ < s_.size()) Fail("Unexpected \"" + std::string(1, s_[pos_]) + "\" at position " + std::to_string(pos_ + 1) + ".");
    return f_;
  }

 private:
  [[noreturn]] void Fail(std::string msg, int code = kBadFormula) { throw ParseFailure{code, std::move(msg)}; }

  void SkipBlanks() { while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) ++pos_; }
  bool Peek(char c) { SkipBlanks(); return pos_ < s_.size() && s_[pos_] == c; }
  bool Accept(char c) { if (Peek(c)) { ++pos_; return true; } return false; }

  // Guards the call stack against deep recursion. A bracket or function costs two levels, its own
  // and that of the ParseUnary call inside it. Fail throws without calling Leave, which does no
  // harm because the parser is then abandoned.
  void Enter() { if (++depth_ > kMaxFormulaDepth) Fail("The formula is nested too deeply.", kFormulaTooDeep); }
  void Leave() { --depth_; }

  // Nodes are appended once their children exist, so a child's index is always lower than its
  // parent's; the depth pass in ParseFormula depends on this.
  uint32_t Add(Node n) { f_->nodes.push_back(n); return static_cast<uint32_t>(f_->nodes.size() - 1); }
  // The children of a node must lie side by side in args, so callers gather the indexes first and
  // add them in one go. For "1+2*3" the numbers are nodes 0 to 2, the product is node 3 with args
  // {1, 2}, and the sum is node 4 with args {0, 3}.
  uint32_t AddWithArgs(Node n, const std::vector<uint32_t>& kids) {
    n.args = static_cast<uint32_t>(f_->args.size());
    n.argc = static_cast<uint16_t>(kids.size());
    f_->args.insert(f_->args.end(), kids.begin(), kids.end());
    return Add(n);
  }
  uint32_t Binary(OpCode op, uint32_t l, uint32_t r) { Node n; n.kind = NodeKind::Binary; n.op = op; return AddWithArgs(n, {l, r}); }
  uint32_t Unary(OpCode op, uint32_t x) { Node n; n.kind = NodeKind::Unary; n.op = op; return AddWithArgs(n, {x}); }

  uint32_t ParseComparison() {
    uint32_t l = ParseConcat();
    for (;;) {
      SkipBlanks();
      if (pos_ >= s_.size()) return l;
      OpCode op;
      std::string_view rest = s_.substr(pos_);
      // Two-character operators are tested first; otherwise "<=" would be read as "<" and the "="
      // would fail as the start of an operand.
      if (rest.starts_with("<=")) { op = OpCode::Le; pos_ += 2; }
      else if (rest.starts_with(">=")) { op = OpCode::Ge; pos_ += 2; }
      else if (rest.starts_with("<>")) { op = OpCode::Ne; pos_ += 2; }
      else if (rest[0] == '<') { op = OpCode::Lt; ++pos_; }
      else if (rest[0] == '>') { op = OpCode::Gt; ++pos_; }
      else if (rest[0] == '=') { op = OpCode::Eq; ++pos_; }
      else return l;
      l = Binary(op, l, ParseConcat());
    }
  }
  uint32_t ParseConcat() {
    uint32_t l = ParseAdditive();
    while (Accept('&')) l = Binary(OpCode::Concat, l, ParseAdditive());
    return l;
  }
  uint32_t ParseAdditive() {
    // Looping, rather than recursing on the right side, makes operators group to the left: 10-4-3
    // is (10-4)-3 = 3. The other binary levels work the same way.
    uint32_t l = ParseMultiplicative();
    for (;;) {
      if (Accept('+')) l = Binary(OpCode::Add, l, ParseMultiplicative());
      else if (Accept('-')) l = Binary(OpCode::Sub, l, ParseMultiplicative());
      else return l;
    }
  }
  uint32_t ParseMultiplicative() {
    uint32_t l = ParsePower();
    for (;;) {
      if (Accept('*')) l = Binary(OpCode::Mul, l, ParsePower());
      else if (Accept('/')) l = Binary(OpCode::Div, l, ParsePower());
      else return l;
    }
  }
  uint32_t ParsePower() {
    // The sign binds tighter than the power, so -2^2 is (-2)^2 = 4, and 2^3^2 is (2^3)^2 = 64.
    uint32_t l = ParsePercent();
    while (Accept('^')) l = Binary(OpCode::Pow, l, ParsePercent());
    return l;
  }
  uint32_t ParsePercent() {
    // Percent applies after the sign and may repeat: -5% is the percent of -5, and 5%% is 0.0005.
    uint32_t x = ParseUnary();
    while (Accept('%')) x = Unary(OpCode::Percent, x);
    return x;
  }
  uint32_t ParseUnary() {
    Enter();
    uint32_t r;
    if (Accept('-')) r = Unary(OpCode::Neg, ParseUnary());
    else if (Accept('+')) r = Unary(OpCode::Plus, ParseUnary());
    else r = ParsePrimary();
    Leave();
    return r;
  }

  uint32_t ParsePrimary() {
    SkipBlanks();
    if (pos_ >= s_.size()) Fail("The formula ends too early.");
    char c = s_[pos_];
    if (c == '(') {
      ++pos_;
      Enter();
      uint32_t inner = ParseComparison();
      Leave();
      if (!Accept(')')) Fail("A \")\" is missing.");
      // Brackets get a node of their own although they don't change the value; Eval simply passes
      // through it.
      Node n; n.kind = NodeKind::Paren;
      return AddWithArgs(n, {inner});
    }
    if (c == '"') return ParseString();
    if (c == '#') return ParseErrorLiteral();
    if (c == '\'') {
      uint32_t id = ParseQuotedSheet();
      return ParseReferenceAfterSheet(id);
    }
    if (IsDigit(c) || c == '.') {
      // Tried before a number, or the "3" of "3:5" would be taken as a number and the ":" left
      // over.
      if (uint32_t r; TryRowRange(0, r)) return r;
      return ParseNumberLiteral();
    }
    if (c == '$' || IsLetter(c) || c == '_' || c == '\\') {
      if (uint32_t r; TryRowRange(0, r)) return r;
      // The word is read ahead only to see what follows it. A "!" makes it a sheet name; otherwise
      // pos_ goes back and a reference is tried before a function, a logical and finally a name.
      size_t start = pos_;
      while (pos_ < s_.size() && IsNameChar(s_[pos_])) ++pos_;
      std::string_view word = s_.substr(start, pos_ - start);
      if (pos_ < s_.size() && s_[pos_] == '!') {
        ++pos_;
        uint32_t id = sheets_.idOf ? sheets_.idOf(word) : 0;
        if (id == 0) Fail("There is no sheet named \"" + std::string(word) + "\".");
        return ParseReferenceAfterSheet(id);
      }
      pos_ = start;
      if (uint32_t r; TryCellOrColumnRange(0, r)) return r;
      pos_ = start + word.size();
      SkipBlanks();
      if (pos_ < s_.size() && s_[pos_] == '(') return ParseFunction(word);
      // Reached only without a following "(", so TRUE is a constant here while TRUE() goes to
      // ParseFunction.
      if (CompareNoCase(word, "TRUE") == 0 || CompareNoCase(word, "FALSE") == 0) {
        Node n; n.kind = NodeKind::Logical; n.number = CompareNoCase(word, "TRUE") == 0 ? 1 : 0;
        return Add(n);
      }
      if (LooksLikeCell(word)) Fail("\"" + std::string(word) + "\" lies off the sheet (columns A to IV, rows 1 to 16384).");
      if (word.find('$') != std::string_view::npos || IsDigit(word[0])) Fail("\"" + std::string(word) + "\" is not a valid reference or name.");
      // The name is not looked up now; one that does not exist parses well and gives #NAME? when
      // evaluated.
      Node n; n.kind = NodeKind::Name; n.str = AddString(std::string(word));
      return Add(n);
    }
    Fail("Unexpected \"" + std::string(1, c) + "\" at position " + std::to_string(pos_ + 1) + ".");
  }

  uint32_t AddString(std::string s) {
    f_->strings.push_back(std::move(s));
    return static_cast<uint32_t>(f_->strings.size() - 1);
  }

  uint32_t ParseString() {
    ++pos_;
    std::string out;
    for (;;) {
      if (pos_ >= s_.size()) Fail("A closing double quote is missing.");
      char c = s_[pos_++];
      if (c == '"') {
        // A doubled quote stands for one quote inside the text: "a""b" is a"b.
        if (pos_ < s_.size() && s_[pos_] == '"') { out += '"'; ++pos_; continue; }
        break;
      }
      out += c;
    }
    Node n; n.kind = NodeKind::String; n.str = AddString(std::move(out));
    return Add(n);
  }

  uint32_t ParseErrorLiteral() {
    static constexpr std::string_view kTexts[] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"};
    // No text in the list is the beginning of another, so their order does not matter.
    for (auto t : kTexts) {
      if (s_.size() - pos_ >= t.size() && CompareNoCase(s_.substr(pos_, t.size()), t) == 0) {
        pos_ += t.size();
        Node n; n.kind = NodeKind::Error; ParseError(t, n.error);
        return Add(n);
      }
    }
    Fail("Unknown error value at position " + std::to_string(pos_ + 1) + ".");
  }

  uint32_t ParseNumberLiteral() {
    size_t start = pos_;
    while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '.') { ++pos_; while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_; }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      // An "e" counts as an exponent only if a digit follows, after an optional sign. Otherwise
      // pos_ returns to the "e", and the letter check below rejects input such as "1E".
      size_t save = pos_++;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (pos_ < s_.size() && IsDigit(s_[pos_])) { while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_; }
      else pos_ = save;
    }
    double v;
    if (!ParseNumber(s_.substr(start, pos_ - start), v)) Fail("\"" + std::string(s_.substr(start, pos_ - start)) + "\" is not a valid number.");
    if (pos_ < s_.size() && (IsLetter(s_[pos_]) || s_[pos_] == '_')) Fail("Unexpected \"" + std::string(1, s_[pos_]) + "\" after a number.");
    Node n; n.kind = NodeKind::Number; n.number = v;
    return Add(n);
  }

  // Expects pos_ on the opening quote and leaves it just after the "!". A doubled quote stands for
  // one, so 'It''s'!A1 names the sheet It's. The sheet must already exist, as the node keeps its
  // id and not its name.
  uint32_t ParseQuotedSheet() {
    ++pos_;
    std::string name;
    for (;;) {
      if (pos_ >= s_.size()) Fail("A closing quote of a sheet name is missing.");
      char c = s_[pos_++];
      if (c == '\'') {
        if (pos_ < s_.size() && s_[pos_] == '\'') { name += '\''; ++pos_; continue; }
        break;
      }
      name += c;
    }
    if (pos_ >= s_.size() || s_[pos_] != '!') Fail("A \"!\" must follow a quoted sheet name.");
    ++pos_;
    uint32_t id = sheets_.idOf ? sheets_.idOf(name) : 0;
    if (id == 0) Fail("There is no sheet named \"" + name + "\".");
    return id;
  }

  uint32_t ParseReferenceAfterSheet(uint32_t sheetId) {
    // One sheet id serves both corners of a range, so the second corner cannot carry a sheet name.
    uint32_t r;
    if (TryRowRange(sheetId, r) || TryCellOrColumnRange(sheetId, r)) return r;
    Fail("A cell reference must follow the sheet name.");
  }

  // "$"? letters "$"? digits; returns false without moving when absent.
  bool ScanCell(int& row, int& col, bool& rowAbs, bool& colAbs, bool needRow = true) {
    size_t p = pos_;
    colAbs = p < s_.size() && s_[p] == '$';
    if (colAbs) ++p;
    size_t ls = p;
    while (p < s_.size() && IsLetter(s_[p]) && p - ls < 3) ++p;
    size_t letters = p - ls;
    // Columns end at IV, so three letters can never name one.
    if (letters == 0 || letters > 2 || (p < s_.size() && IsLetter(s_[p]))) return false;
    col = 0;
    // Counts in base 26 with A as 1: "IV" gives 9 * 26 + 22 = 256, the last column.
    for (size_t i = ls; i < p; ++i) col = col * 26 + (ToUpper(std::string_view(&s_[i], 1))[0] - 'A' + 1);
    rowAbs = p < s_.size() && s_[p] == '$';
    size_t q = rowAbs ? p + 1 : p;
    // At most six digits are taken, which cannot overflow an int; a seventh is caught below as a
    // name character.
    size_t ds = q;
    while (q < s_.size() && IsDigit(s_[q]) && q - ds < 6) ++q;
    // Letters without digits count only when the caller wants a whole column, and a "$" with no
    // row after it is refused even then.
    if (q == ds) {
      if (needRow || rowAbs) return false;
      row = 0;
      if (col > kMaxCol) return false;
      pos_ = p;
      return true;
    }
    if (q < s_.size() && (IsNameChar(s_[q]) && s_[q] != '$')) return false;  // "A1B", "A1_x": a name
    if (q < s_.size() && s_[q] == '(') return false;                        // LOG10(
    row = 0;
    std::from_chars(&s_[ds], &s_[q], row);
    if (row < 1 || row > kMaxRow || col > kMaxCol) return false;
    // A full cell is no column, so "A1" cannot be an end of a range like "A:C".
    if (!needRow) return false;
    pos_ = q;
    return true;
  }

  bool TryCellOrColumnRange(uint32_t sheetId, uint32_t& out) {
    size_t start = pos_;
    int r1, c1; bool ra1, ca1;
    if (ScanCell(r1, c1, ra1, ca1)) {
      Node n; n.sheetId = sheetId;
      n.a = RefCoord::Make(r1, c1, ra1, ca1, row_, col_);
      if (pos_ < s_.size() && s_[pos_] == ':') {
        size_t colon = pos_;
        ++pos_;
        int r2, c2; bool ra2, ca2;
        if (ScanCell(r2, c2, ra2, ca2)) {
          // Puts the top left corner first. Each "$" flag moves with its own coordinate, as rows
          // and columns are swapped separately: "B5:A$2" becomes "A$2:B5".
          if (r2 < r1) { std::swap(r1, r2); std::swap(ra1, ra2); }
          if (c2 < c1) { std::swap(c1, c2); std::swap(ca1, ca2); }
          n.kind = NodeKind::Area;
          n.a = RefCoord::Make(r1, c1, ra1, ca1, row_, col_);
          n.b = RefCoord::Make(r2, c2, ra2, ca2, row_, col_);
          out = Add(n);
          return true;
        }
        // The second corner is not a cell, as in "A1:C". The ":" is given back, and as no operator
        // matches it, the parse ends in an error.
        pos_ = colon;
      }
      n.kind = NodeKind::Ref;
      out = Add(n);
      return true;
    }
    pos_ = start;
    // Whole columns: "A:C", "$B:$B".
    if (ScanCell(r1, c1, ra1, ca1, false) && pos_ < s_.size() && s_[pos_] == ':') {
      ++pos_;
      int r2, c2; bool ra2, ca2;
      if (ScanCell(r2, c2, ra2, ca2, false)) {
        if (c2 < c1) { std::swap(c1, c2); std::swap(ca1, ca2); }
        Node n; n.kind = NodeKind::Area; n.areaKind = AreaKind::WholeColumns; n.sheetId = sheetId;
        // Rows 1 to 16384 are stored as absolute, so a copy to another row still covers the whole
        // column; only a column without "$" shifts.
        n.a = RefCoord::Make(1, c1, true, ca1, row_, col_);
        n.b = RefCoord::Make(kMaxRow, c2, true, ca2, row_, col_);
        out = Add(n);
        return true;
      }
    }
    // Also undoes a lone "A", which ScanCell accepted as a column but which no ":" followed;
    // ParsePrimary then reads it as a word.
    pos_ = start;
    return false;
  }

  bool ScanRowNumber(int& row, bool& abs) {
    size_t p = pos_;
    abs = p < s_.size() && s_[p] == '$';
    if (abs) ++p;
    size_t ds = p;
    while (p < s_.size() && IsDigit(s_[p]) && p - ds < 6) ++p;
    // A name character after the digits, including the point of "3.5", means this is not a row
    // number.
    if (p == ds || (p < s_.size() && (IsNameChar(s_[p]) || s_[p] == '.'))) return false;
    row = 0;
    std::from_chars(&s_[ds], &s_[p], row);
    if (row < 1 || row > kMaxRow) return false;
    pos_ = p;
    return true;
  }

  // Whole rows: "3:5", "$3:$3".
  bool TryRowRange(uint32_t sheetId, uint32_t& out) {
    size_t start = pos_;
    int r1, r2; bool a1, a2;
    if (ScanRowNumber(r1, a1) && pos_ < s_.size() && s_[pos_] == ':') {
      ++pos_;
      if (ScanRowNumber(r2, a2)) {
        if (r2 < r1) { std::swap(r1, r2); std::swap(a1, a2); }
        Node n; n.kind = NodeKind::Area; n.areaKind = AreaKind::WholeRows; n.sheetId = sheetId;
        // The mirror of whole columns: columns 1 to 256 are absolute, and only the rows can be
        // relative.
        n.a = RefCoord::Make(r1, 1, a1, true, row_, col_);
        n.b = RefCoord::Make(r2, kMaxCol, a2, true, row_, col_);
        out = Add(n);
        return true;
      }
    }
    pos_ = start;
    return false;
  }

  // Called with pos_ on the "(". An unknown function is no parse error: its name is kept in
  // capitals and its arguments are parsed as usual, without a check of their count.
  uint32_t ParseFunction(std::string_view name) {
    ++pos_;  // "("
    Enter();
    Node n; n.kind = NodeKind::Func;
    Fn fn = FindFunction(name);
    n.fn = static_cast<uint16_t>(fn);
    if (fn == Fn::Unknown) n.str = AddString(ToUpper(name));
    else if (GetFunctionInfo(fn).isVolatile) f_->isVolatile = true;
    std::vector<uint32_t> kids;
    if (!Accept(')')) {
      for (;;) {
        // An empty place becomes a Missing node and counts as an argument: "IF(A1,,2)" has three
        // and "IF(A1,)" two, while "TODAY()" took the branch above and has none.
        if (Peek(',') || Peek(')')) { Node m; m.kind = NodeKind::Missing; kids.push_back(Add(m)); }
        else kids.push_back(ParseComparison());
        if (Accept(',')) continue;
        if (Accept(')')) break;
        Fail("A \")\" or \",\" is missing in " + ToUpper(name) + ".");
      }
    }
    Leave();
    if (kids.size() > 255) Fail("Too many arguments for " + ToUpper(name) + ".");
    if (fn != Fn::Unknown) {
      const auto& info = GetFunctionInfo(fn);
      int argc = static_cast<int>(kids.size());
      // A negative maxArgs means there is no upper limit.
      if (argc < info.minArgs || (info.maxArgs >= 0 && argc > info.maxArgs)) {
        Fail(std::string(info.name) + " takes " +
             (info.maxArgs < 0 ? "at least " + std::to_string(info.minArgs)
              : info.minArgs == info.maxArgs ? std::to_string(info.minArgs)
              : std::to_string(info.minArgs) + " to " + std::to_string(info.maxArgs)) + " argument(s).");
      }
    }
    return AddWithArgs(n, kids);
  }

  // The text and sheets_ are only borrowed, so both must outlive the parser; the finished formula
  // holds its own strings.
  std::string_view s_;
  size_t pos_ = 0;
  int depth_ = 0;
  int row_, col_;
  const SheetNames& sheets_;
  std::shared_ptr<Formula> f_;
};

}  // namespace

// On failure the formula stays null and code and message tell why; on success code stays 0. A text
// of exactly 8192 characters is still accepted.
ParseResult ParseFormula(std::string_view text, int hostRow, int hostCol, const SheetNames& sheets) {
  ParseResult r;
  if (text.size() > kMaxFormulaLength) {
    r.code = kFormulaTooLong;
    r.message = "The formula is longer than 8192 characters.";
    return r;
  }
  try {
    r.formula = Parser(text, hostRow, hostCol, sheets).Run();
    // Children precede their parents in the node list: one pass finds the
    // depth, which bounds every later walk over the tree.
    std::vector<uint16_t> depth(r.formula->nodes.size(), 1);
    for (size_t i = 0; i < r.formula->nodes.size(); ++i) {
      const Node& n = r.formula->nodes[i];
      // Chains such as "1+1+1" are built by loops, which Enter does not count, yet each operator
      // deepens the tree by one. 999 chained additions reach depth 1000 and pass; one more is
      // refused. Stopping at the first node over the limit also keeps the 16-bit depths from
      // overflowing.
      for (int k = 0; k < n.argc; ++k) depth[i] = std::max<uint16_t>(depth[i], depth[r.formula->ArgIndex(n, k)] + 1);
      if (depth[i] > kMaxTreeDepth) {
        r.formula.reset();
        r.code = kFormulaTooDeep;
        r.message = "The formula is nested too deeply.";
        return r;
      }
    }
  } catch (const ParseFailure& e) {
    r.code = e.code;
    r.message = e.message;
  }
  return r;
}

}  // namespace qbx::spreadsheet
