/*
 * Turns a parsed formula into a value by walking its node tree recursively. Evaluate sets up the
 * host cell's context and starts at the root; Eval yields either a plain value or an area not yet
 * read, and Scalar and Deref reduce that to one value where an operator needs it. CallFunction
 * hands function nodes to the bodies in the function table. Errors travel as ordinary values, and
 * for a binary operator a left error wins over a right one. CollectAreas scans the same nodes
 * without evaluating them, to list the cells a formula reads.
 */
#include "spreadsheet/core/evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "spreadsheet/core/function_call.h"
#include "spreadsheet/core/functions.h"
#include "spreadsheet/core/sheet_data.h"
#include "spreadsheet/core/value_coercion.h"

namespace qbx::spreadsheet {

std::string NumberToText(double d) {
  // Negative zero also compares equal to 0, so it never shows a minus sign.
  if (d == 0) return "0";
  char buf[64];
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3".
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  for (auto& c : s) if (c == 'e') c = 'E';
  return s;
}

// Rounds the printed 15-digit form, not the binary value. For 2.675 to 2 digits, d is
// "267500000000000", point is 1 and keep is 3; d[3] is '5', so 2.67 goes up by 0.01 to 2.68,
// although the stored double lies just below 2.675. Negative digits round left of the point: 1250
// at -2 gives 1300. The sign is set aside first, so both signs round alike by size.
double RoundDecimal(double x, int digits, int mode) {
  if (x == 0 || !std::isfinite(x)) return x;
  bool neg = x < 0;
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
  std::string_view s(buf, r.ptr - buf);
  size_t e = s.find('e');
  int exp = 0;
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
  std::string d;
  for (size_t i = 0; i < e; ++i) if (s[i] != '.') d += s[i];
  int point = exp + 1;          // digits before the decimal point
  int keep = point + digits;    // significant digits kept
  bool up = false;
  if (keep >= static_cast<int>(d.size())) {
    // nothing beyond the place: the 15-digit value itself
  } else if (keep < 0) {
    // The value is below a tenth of the rounding unit here, so rounding half can never reach it;
    // 0.04 to 0 digits gives 1 in mode 1 and otherwise 0.
    up = mode == 1;  // any non-zero digit lies beyond the place
    d.clear();
    keep = 0;
  } else {
    bool rest = d.find_first_not_of('0', keep) != std::string::npos;
    if (mode == 0) up = d[keep] >= '5';
    else if (mode == 1) up = rest;
    d.resize(keep);
  }
  // value = 0.d * 10^point, rounded at 10^-digits
  double base = 0;
  if (!d.empty()) {
    std::string t = "0." + d + "e" + std::to_string(point);
    std::from_chars(t.data(), t.data() + t.size(), base);
  }
  if (up) {
    std::string unit = "1e" + std::to_string(-digits);
    double u = 0;
    std::from_chars(unit.data(), unit.data() + unit.size(), u);
    // add in decimal: rebuild text to avoid binary error
    std::string t = NumberToText(base + u);
    double v = 0;
    for (auto& c : t) if (c == 'E') c = 'e';
    std::from_chars(t.data(), t.data() + t.size(), v);
    base = v;
  }
  return neg ? -base : base;
}

namespace {

// Lets infinity and NaN pass; Evaluate turns them into #NUM! when they are the formula's final
// value.
Value NumOrErr(double d) { return Value::Num(d); }
Value Err(ErrorValue e) { return Value::Err(e); }

}  // namespace

const Value& Evaluator::CellValue(int sheet, int row, int col) const {
  static const Value kEmpty;
  if (row < 1 || row > kMaxRow || col < 1 || col > kMaxCol) return kEmpty;
  const Cell* c = book_.Data(sheet).Find(row, col);
  return c ? c->value : kEmpty;
}

// A one-cell area stands for that cell's value; a larger one has no single value and becomes
// #VALUE!.
Value Evaluator::Deref(const Operand& o) const {
  if (!o.isArea) return o.v;
  if (o.area.r1 == o.area.r2 && o.area.c1 == o.area.c2) return CellValue(o.area.sheet, o.area.r1, o.area.c1);
  return Err(ErrorValue::Value);
}

Value Evaluator::Scalar(const Ctx& c, uint32_t node) { return Deref(Eval(c, node)); }

Value Evaluator::Evaluate(const spreadsheet::Formula& f, int sheet, int row, int col) {
  Ctx c{&f, sheet, row, col};
  Value v = Scalar(c, f.root);
  // A formula that only points at a blank cell shows 0, not blank.
  if (v.IsEmpty()) v = Value::Num(0);
  if (v.IsNumber() && !std::isfinite(v.number)) v = Err(ErrorValue::Num);
  return v;
}

// Scans the flat node list, so both branches of a condition count, and repeated areas are added
// again. Areas partly off the sheet are clipped here, whereas Eval answers #REF! for them. The
// depth limit ends names that refer to themselves.
void Evaluator::CollectAreas(const spreadsheet::Formula& f, int sheet, int row, int col, std::vector<AreaRef>& out, int depth) const {
  for (const Node& n : f.nodes) {
    if (n.kind == NodeKind::Ref || n.kind == NodeKind::Area) {
      int s = n.sheetId ? book_.SheetIndexOfId(n.sheetId) : sheet;
      if (s < 0) continue;
      AreaRef a{s, n.a.AbsRow(row), n.a.AbsCol(col), 0, 0};
      if (n.kind == NodeKind::Ref) { a.r2 = a.r1; a.c2 = a.c1; }
      else { a.r2 = n.b.AbsRow(row); a.c2 = n.b.AbsCol(col); }
      a.r1 = std::max(a.r1, 1); a.c1 = std::max(a.c1, 1);
      a.r2 = std::min(a.r2, kMaxRow); a.c2 = std::min(a.c2, kMaxCol);
      if (a.r1 <= a.r2 && a.c1 <= a.c2) out.push_back(a);
    } else if (n.kind == NodeKind::Name && depth < 16) {
      const auto* name = book_.FindName(f.strings[n.str], sheet);
      if (name) {
        int s = book_.SheetIndexOfId(name->sheetId);
        if (s >= 0) CollectAreas(*name->formula, s, 1, 1, out, depth + 1);
      }
    }
  }
}

Operand Evaluator::Eval(const Ctx& c, uint32_t index) {
  const spreadsheet::Formula& f = *c.f;
  const Node& n = f.nodes[index];
  Operand o;
  switch (n.kind) {
    case NodeKind::Number: o.v = Value::Num(n.number); return o;
    case NodeKind::String: o.v = Value::Str(f.strings[n.str]); return o;
    case NodeKind::Logical: o.v = Value::Bool(n.number != 0); return o;
    case NodeKind::Error: o.v = Err(n.error); return o;
    case NodeKind::Missing: o.v = Value(); return o;
    case NodeKind::Paren: return Eval(c, f.ArgIndex(n, 0));
    case NodeKind::Ref:
    case NodeKind::Area: {
      int s = n.sheetId ? book_.SheetIndexOfId(n.sheetId) : c.sheet;
      if (s < 0) { o.v = Err(ErrorValue::Ref); return o; }
      AreaRef a{s, n.a.AbsRow(c.row), n.a.AbsCol(c.col), 0, 0};
      if (n.kind == NodeKind::Ref) { a.r2 = a.r1; a.c2 = a.c1; }
      else { a.r2 = n.b.AbsRow(c.row); a.c2 = n.b.AbsCol(c.col); }
      if (a.r1 < 1 || a.c1 < 1 || a.r2 > kMaxRow || a.c2 > kMaxCol || a.r1 > a.r2 || a.c1 > a.c2) {
        o.v = Err(ErrorValue::Ref);
        return o;
      }
      o.isArea = true;
      o.area = a;
      return o;
    }
    // A name's formula is evaluated as if held by cell A1 of the name's own sheet. The result may
    // stay an area, so a named range can serve as a function argument. Nesting past 16 levels, as
    // with a name that refers to itself, gives #NAME?.
    case NodeKind::Name: {
      const auto* name = book_.FindName(f.strings[n.str], c.sheet);
      if (!name || nameDepth_ >= 16) { o.v = Err(ErrorValue::Name); return o; }
      int s = book_.SheetIndexOfId(name->sheetId);
      if (s < 0) { o.v = Err(ErrorValue::Ref); return o; }
      ++nameDepth_;
      Ctx inner{name->formula.get(), s, 1, 1};
      o = Eval(inner, name->formula->root);
      --nameDepth_;
      return o;
    }
    case NodeKind::Unary: {
      Value x = Scalar(c, f.ArgIndex(n, 0));
      double d; Value err;
      if (!ToNumber(x, d, err)) { o.v = err; return o; }
      // Plus changes nothing, but its operand has still been through ToNumber.
      if (n.op == OpCode::Neg) d = -d;
      else if (n.op == OpCode::Percent) d /= 100;
      o.v = NumOrErr(d);
      return o;
    }
    case NodeKind::Binary: {
      Value a = Scalar(c, f.ArgIndex(n, 0));
      Value b = Scalar(c, f.ArgIndex(n, 1));
      if (n.op == OpCode::Concat) {
        std::string x, y; Value err;
        if (!ToText(a, x, err) || !ToText(b, y, err)) { o.v = err; return o; }
        if (x.size() + y.size() > kMaxTextLength) { o.v = Err(ErrorValue::Value); return o; }
        o.v = Value::Str(x + y);
        return o;
      }
      // Relies on the comparisons being the last entries of OpCode; a new arithmetic operator must
      // go before Eq.
      if (n.op >= OpCode::Eq) {
        if (a.IsError()) { o.v = a; return o; }
        if (b.IsError()) { o.v = b; return o; }
        int cmp = CompareValues(a, b);
        bool r = false;
        switch (n.op) {
          case OpCode::Eq: r = cmp == 0; break;
          case OpCode::Ne: r = cmp != 0; break;
          case OpCode::Lt: r = cmp < 0; break;
          case OpCode::Gt: r = cmp > 0; break;
          case OpCode::Le: r = cmp <= 0; break;
          default: r = cmp >= 0; break;
        }
        o.v = Value::Bool(r);
        return o;
      }
      double x, y; Value err;
      if (!ToNumber(a, x, err) || !ToNumber(b, y, err)) { o.v = err; return o; }
      switch (n.op) {
        case OpCode::Add: o.v = NumOrErr(x + y); break;
        case OpCode::Sub: o.v = NumOrErr(x - y); break;
        case OpCode::Mul: o.v = NumOrErr(x * y); break;
        case OpCode::Div: o.v = y == 0 ? Err(ErrorValue::Div0) : NumOrErr(x / y); break;
        case OpCode::Pow:
          // 0^0 is #NUM! and 0^-1 is #DIV/0!; both must be caught before std::pow, which would
          // return 1 and infinity.
          if (x == 0 && y == 0) o.v = Err(ErrorValue::Num);
          else if (x == 0 && y < 0) o.v = Err(ErrorValue::Div0);
          else o.v = NumOrErr(std::pow(x, y));
          break;
        default: o.v = Err(ErrorValue::Value); break;
      }
      return o;
    }
    case NodeKind::Func: o.v = CallFunction(c, n); return o;
  }
  o.v = Err(ErrorValue::Value);
  return o;
}

Value Evaluator::CallFunction(const Ctx& c, const Node& n) {
  Fn fn = static_cast<Fn>(n.fn);
  // Must come before the table lookup, since ids from Count_ up are not functions.
  if (fn >= Fn::Count_) return Err(ErrorValue::Name);
  FunctionCall call(*this, c, n);
  return GetFunctionInfo(fn).body(call);
}

}  // namespace qbx::spreadsheet
