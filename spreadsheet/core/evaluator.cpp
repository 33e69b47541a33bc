#include "spreadsheet/core/evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "spreadsheet/core/functions.h"
#include "spreadsheet/core/number_format.h"
#include "spreadsheet/core/serial_date.h"
#include "spreadsheet/core/sheet_data.h"

namespace sheet {

std::string NumberToText(double d) {
  if (d == 0) return "0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  for (auto& c : s) if (c == 'e') c = 'E';
  return s;
}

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

Value NumOrErr(double d) { return Value::Num(d); }
Value Err(ErrorValue e) { return Value::Err(e); }

bool ToNumber(const Value& v, double& out, Value& err) {
  switch (v.type) {
    case ValueType::Number: case ValueType::Logical: out = v.number; return true;
    case ValueType::Empty: out = 0; return true;
    case ValueType::Text:
      if (ParseNumber(v.text, out)) return true;
      {
        std::string_view t = v.text;
        if (!t.empty() && t.back() == '%' && ParseNumber(t.substr(0, t.size() - 1), out)) { out /= 100; return true; }
      }
      err = Err(ErrorValue::Value);
      return false;
    case ValueType::Error: err = v; return false;
  }
  return false;
}

bool ToText(const Value& v, std::string& out, Value& err) {
  switch (v.type) {
    case ValueType::Number: out = NumberToText(v.number); return true;
    case ValueType::Logical: out = v.number != 0 ? "TRUE" : "FALSE"; return true;
    case ValueType::Empty: out.clear(); return true;
    case ValueType::Text: out = v.text; return true;
    case ValueType::Error: err = v; return false;
  }
  return false;
}

bool ToBool(const Value& v, bool& out, Value& err) {
  switch (v.type) {
    case ValueType::Number: case ValueType::Logical: out = v.number != 0; return true;
    case ValueType::Empty: out = false; return true;
    case ValueType::Text:
      if (CompareNoCase(v.text, "TRUE") == 0) { out = true; return true; }
      if (CompareNoCase(v.text, "FALSE") == 0) { out = false; return true; }
      err = Err(ErrorValue::Value);
      return false;
    case ValueType::Error: err = v; return false;
  }
  return false;
}

// Order of kinds when comparing: numbers < text < logicals.
int KindRank(const Value& v) { return v.IsText() ? 1 : v.IsLogical() ? 2 : 0; }

int CompareValues(const Value& a0, const Value& b0) {
  Value a = a0, b = b0;
  if (a.IsEmpty()) a = b.IsText() ? Value::Str("") : b.IsLogical() ? Value::Bool(false) : Value::Num(0);
  if (b.IsEmpty()) b = a.IsText() ? Value::Str("") : a.IsLogical() ? Value::Bool(false) : Value::Num(0);
  int ka = KindRank(a), kb = KindRank(b);
  if (ka != kb) return ka < kb ? -1 : 1;
  if (ka == 1) return CompareNoCase(a.text, b.text);
  return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

std::string Trim(const std::string& s) {
  std::string out;
  bool space = false;
  for (char c : s) {
    if (c == ' ') { space = !out.empty(); continue; }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

}  // namespace

const Value& Evaluator::CellValue(int sheet, int row, int col) const {
  static const Value kEmpty;
  if (row < 1 || row > kMaxRow || col < 1 || col > kMaxCol) return kEmpty;
  const Cell* c = book_.Data(sheet).Find(row, col);
  return c ? c->value : kEmpty;
}

template <class F>
void Evaluator::ForEachInArea(const AreaRef& a, F&& f) const {
  const SheetData& s = book_.Data(a.sheet);
  for (int c = a.c1; c <= a.c2; ++c) {
    const auto& m = s.cols[c];
    if (m.empty()) continue;
    for (auto it = m.lower_bound(a.r1); it != m.end() && it->first <= a.r2; ++it) {
      if (!it->second.value.IsEmpty()) f(it->second.value, it->first, c);
    }
  }
}

Value Evaluator::Deref(const Operand& o) const {
  if (!o.isArea) return o.v;
  if (o.area.r1 == o.area.r2 && o.area.c1 == o.area.c2) return CellValue(o.area.sheet, o.area.r1, o.area.c1);
  return Err(ErrorValue::Value);
}

Value Evaluator::Scalar(const Ctx& c, uint32_t node) { return Deref(Eval(c, node)); }

Value Evaluator::Evaluate(const sheet::Formula& f, int sheet, int row, int col) {
  Ctx c{&f, sheet, row, col};
  Value v = Scalar(c, f.root);
  if (v.IsEmpty()) v = Value::Num(0);
  if (v.IsNumber() && !std::isfinite(v.number)) v = Err(ErrorValue::Num);
  return v;
}

void Evaluator::CollectAreas(const sheet::Formula& f, int sheet, int row, int col, std::vector<AreaRef>& out, int depth) const {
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
      const auto* name = book_.FindName(f.strings[n.str]);
      if (name) {
        int s = book_.SheetIndexOfId(name->sheetId);
        if (s >= 0) CollectAreas(*name->formula, s, 1, 1, out, depth + 1);
      }
    }
  }
}

Operand Evaluator::Eval(const Ctx& c, uint32_t index) {
  const sheet::Formula& f = *c.f;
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
    case NodeKind::Name: {
      const auto* name = book_.FindName(f.strings[n.str]);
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

// Calls f(number) for every number the arguments hold: direct arguments
// (numbers, logicals, numeric text) and the numbers of ranges (text, logicals
// and empty cells in ranges are skipped). Returns false on an error, in err.
template <class F>
bool Evaluator::ForEachNumber(const Ctx& c, const Node& n, Value& err, F&& f) {
  for (int i = 0; i < n.argc; ++i) {
    Operand o = Eval(c, c.f->ArgIndex(n, i));
    if (o.isArea) {
      bool bad = false;
      ForEachInArea(o.area, [&](const Value& v, int, int) {
        if (bad) return;
        if (v.IsError()) { err = v; bad = true; }
        else if (v.IsNumber()) f(v.number);
      });
      if (bad) return false;
    } else {
      if (c.f->Arg(n, i).kind == NodeKind::Missing) { f(0.0); continue; }
      double d;
      if (!ToNumber(o.v, d, err)) return false;
      f(d);
    }
  }
  return true;
}

Value Evaluator::CallFunction(const Ctx& c, const Node& n) {
  const sheet::Formula& f = *c.f;
  Fn fn = static_cast<Fn>(n.fn);
  if (fn == Fn::Unknown) return Err(ErrorValue::Name);
  Value err;
  auto arg = [&](int i) { return Scalar(c, f.ArgIndex(n, i)); };
  auto has = [&](int i) { return i < n.argc && f.Arg(n, i).kind != NodeKind::Missing; };
  auto num = [&](int i, double& d) {
    Value v = arg(i);
    return ToNumber(v, d, err);
  };
  auto text = [&](int i, std::string& s) { return ToText(arg(i), s, err); };

  switch (fn) {
    case Fn::SUM: { double s = 0; if (!ForEachNumber(c, n, err, [&](double d) { s += d; })) return err; return NumOrErr(s); }
    case Fn::PRODUCT: {
      double p = 1; int k = 0;
      if (!ForEachNumber(c, n, err, [&](double d) { p *= d; ++k; })) return err;
      return NumOrErr(k ? p : 0);
    }
    case Fn::AVERAGE: {
      double s = 0; int k = 0;
      if (!ForEachNumber(c, n, err, [&](double d) { s += d; ++k; })) return err;
      return k ? NumOrErr(s / k) : Err(ErrorValue::Div0);
    }
    case Fn::MIN: case Fn::MAX: {
      bool any = false; double m = 0;
      bool isMin = fn == Fn::MIN;
      if (!ForEachNumber(c, n, err, [&](double d) { if (!any || (isMin ? d < m : d > m)) m = d; any = true; })) return err;
      return NumOrErr(any ? m : 0);
    }
    case Fn::MEDIAN: case Fn::STDEV: case Fn::STDEVP: case Fn::VAR: case Fn::VARP: {
      std::vector<double> xs;
      if (!ForEachNumber(c, n, err, [&](double d) { xs.push_back(d); })) return err;
      if (fn == Fn::MEDIAN) {
        if (xs.empty()) return Err(ErrorValue::Num);
        std::sort(xs.begin(), xs.end());
        size_t k = xs.size();
        return NumOrErr(k % 2 ? xs[k / 2] : (xs[k / 2 - 1] + xs[k / 2]) / 2);
      }
      bool sample = fn == Fn::STDEV || fn == Fn::VAR;
      size_t k = xs.size();
      if (k == 0 || (sample && k < 2)) return Err(ErrorValue::Div0);
      double mean = 0;
      for (double x : xs) mean += x;
      mean /= static_cast<double>(k);
      double ss = 0;
      for (double x : xs) ss += (x - mean) * (x - mean);
      double var = ss / static_cast<double>(sample ? k - 1 : k);
      return NumOrErr(fn == Fn::STDEV || fn == Fn::STDEVP ? std::sqrt(var) : var);
    }
    case Fn::COUNT: case Fn::COUNTA: {
      double k = 0;
      for (int i = 0; i < n.argc; ++i) {
        Operand o = Eval(c, f.ArgIndex(n, i));
        if (o.isArea) {
          ForEachInArea(o.area, [&](const Value& v, int, int) {
            if (fn == Fn::COUNTA || v.IsNumber()) ++k;
          });
        } else if (fn == Fn::COUNTA) {
          if (f.Arg(n, i).kind != NodeKind::Missing) ++k;
        } else {
          double d; Value e;
          if (!o.v.IsError() && !o.v.IsEmpty() && ToNumber(o.v, d, e)) ++k;
        }
      }
      return Value::Num(k);
    }
    case Fn::ABS: { double d; if (!num(0, d)) return err; return NumOrErr(std::fabs(d)); }
    case Fn::INT: { double d; if (!num(0, d)) return err; return NumOrErr(std::floor(d)); }
    case Fn::TRUNC: case Fn::ROUND: case Fn::ROUNDUP: case Fn::ROUNDDOWN: {
      double d, digits = 0;
      if (!num(0, d)) return err;
      if (has(1) && !num(1, digits)) return err;
      int k = static_cast<int>(std::trunc(std::clamp(digits, -400.0, 400.0)));
      int mode = fn == Fn::ROUND ? 0 : fn == Fn::ROUNDUP ? 1 : -1;
      return NumOrErr(RoundDecimal(d, k, mode));
    }
    case Fn::MOD: {
      double a, b;
      if (!num(0, a) || !num(1, b)) return err;
      if (b == 0) return Err(ErrorValue::Div0);
      double r = a - b * std::floor(a / b);
      if (r != 0 && (r < 0) != (b < 0)) r += b;
      return NumOrErr(r);
    }
    case Fn::SQRT: { double d; if (!num(0, d)) return err; return d < 0 ? Err(ErrorValue::Num) : NumOrErr(std::sqrt(d)); }
    case Fn::POWER: {
      double x, y;
      if (!num(0, x) || !num(1, y)) return err;
      if (x == 0 && y == 0) return Err(ErrorValue::Num);
      if (x == 0 && y < 0) return Err(ErrorValue::Div0);
      return NumOrErr(std::pow(x, y));
    }
    case Fn::EXP: { double d; if (!num(0, d)) return err; return NumOrErr(std::exp(d)); }
    case Fn::LN: { double d; if (!num(0, d)) return err; return d <= 0 ? Err(ErrorValue::Num) : NumOrErr(std::log(d)); }
    case Fn::LOG10: { double d; if (!num(0, d)) return err; return d <= 0 ? Err(ErrorValue::Num) : NumOrErr(std::log10(d)); }
    case Fn::LOG: {
      double d, base = 10;
      if (!num(0, d)) return err;
      if (has(1) && !num(1, base)) return err;
      if (d <= 0 || base <= 0) return Err(ErrorValue::Num);
      if (base == 1) return Err(ErrorValue::Div0);
      return NumOrErr(base == 10 ? std::log10(d) : std::log(d) / std::log(base));
    }
    case Fn::PI: return Value::Num(std::numbers::pi);
    case Fn::SIN: case Fn::COS: case Fn::TAN: case Fn::ATAN: case Fn::DEGREES: case Fn::RADIANS: case Fn::SIGN: {
      double d; if (!num(0, d)) return err;
      switch (fn) {
        case Fn::SIN: return NumOrErr(std::sin(d));
        case Fn::COS: return NumOrErr(std::cos(d));
        case Fn::TAN: return NumOrErr(std::tan(d));
        case Fn::ATAN: return NumOrErr(std::atan(d));
        case Fn::DEGREES: return NumOrErr(d * 180.0 / std::numbers::pi);
        case Fn::RADIANS: return NumOrErr(d * std::numbers::pi / 180.0);
        default: return Value::Num(d > 0 ? 1 : d < 0 ? -1 : 0);
      }
    }
    case Fn::ASIN: case Fn::ACOS: {
      double d; if (!num(0, d)) return err;
      if (d < -1 || d > 1) return Err(ErrorValue::Num);
      return NumOrErr(fn == Fn::ASIN ? std::asin(d) : std::acos(d));
    }
    case Fn::ATAN2: {
      double x, y;
      if (!num(0, x) || !num(1, y)) return err;
      if (x == 0 && y == 0) return Err(ErrorValue::Div0);
      return NumOrErr(std::atan2(y, x));
    }
    case Fn::FACT: {
      double d; if (!num(0, d)) return err;
      d = std::trunc(d);
      if (d < 0 || d > 170) return Err(ErrorValue::Num);
      double p = 1;
      for (int i = 2; i <= static_cast<int>(d); ++i) p *= i;
      return NumOrErr(p);
    }
    case Fn::CEILING: case Fn::FLOOR: {
      double x, s;
      if (!num(0, x) || !num(1, s)) return err;
      if (s == 0) return Value::Num(0);
      if (x > 0 && s < 0) return Err(ErrorValue::Num);
      double q = x / s;
      double rq = RoundDecimal(q, 0, 0);
      if (std::fabs(q - rq) < 1e-12 * std::max(1.0, std::fabs(q))) q = rq;  // no drift from binary division
      double k = fn == Fn::CEILING ? (x < 0 && s > 0 ? std::trunc(q) : std::ceil(q))
                                   : (x < 0 && s > 0 ? std::floor(q) : std::floor(q));
      if (fn == Fn::CEILING && x < 0 && s < 0) k = std::ceil(q);
      if (fn == Fn::FLOOR && x < 0 && s < 0) k = std::floor(q);
      return NumOrErr(RoundDecimal(k * s, 15, 0));
    }
    case Fn::IF: {
      Value cond = arg(0);
      bool b;
      if (!ToBool(cond, b, err)) return err;
      if (b) return has(1) ? arg(1) : Value::Num(0);
      if (n.argc < 3) return Value::Bool(false);
      return has(2) ? arg(2) : Value::Num(0);
    }
    case Fn::AND: case Fn::OR: {
      bool any = false, acc = fn == Fn::AND;
      for (int i = 0; i < n.argc; ++i) {
        Operand o = Eval(c, f.ArgIndex(n, i));
        if (o.isArea) {
          bool bad = false;
          ForEachInArea(o.area, [&](const Value& v, int, int) {
            if (bad) return;
            if (v.IsError()) { err = v; bad = true; return; }
            if (v.IsNumber() || v.IsLogical()) {
              any = true;
              if (fn == Fn::AND) acc = acc && v.number != 0; else acc = acc || v.number != 0;
            }
          });
          if (bad) return err;
        } else {
          bool b;
          if (!ToBool(o.v, b, err)) return err;
          any = true;
          if (fn == Fn::AND) acc = acc && b; else acc = acc || b;
        }
      }
      return any ? Value::Bool(acc) : Err(ErrorValue::Value);
    }
    case Fn::NOT: { bool b; if (!ToBool(arg(0), b, err)) return err; return Value::Bool(!b); }
    case Fn::TRUE: return Value::Bool(true);
    case Fn::FALSE: return Value::Bool(false);
    case Fn::ISBLANK: case Fn::ISNUMBER: case Fn::ISTEXT: case Fn::ISERROR: {
      Operand o = Eval(c, f.ArgIndex(n, 0));
      Value v = Deref(o);
      if (!o.isArea && v.IsEmpty()) v = Value::Num(0);  // a missing argument is no blank cell
      switch (fn) {
        case Fn::ISBLANK: return Value::Bool(o.isArea && v.IsEmpty());
        case Fn::ISNUMBER: return Value::Bool(v.IsNumber());
        case Fn::ISTEXT: return Value::Bool(v.IsText());
        default: return Value::Bool(v.IsError());
      }
    }
    case Fn::NA: return Err(ErrorValue::NA);
    case Fn::LEN: { std::string s; if (!text(0, s)) return err; return Value::Num(static_cast<double>(s.size())); }
    case Fn::LEFT: case Fn::RIGHT: {
      std::string s; double k = 1;
      if (!text(0, s)) return err;
      if (has(1) && !num(1, k)) return err;
      if (k < 0) return Err(ErrorValue::Value);
      size_t m = static_cast<size_t>(std::min<double>(k, static_cast<double>(s.size())));
      return Value::Str(fn == Fn::LEFT ? s.substr(0, m) : s.substr(s.size() - m));
    }
    case Fn::MID: {
      std::string s; double start, k;
      if (!text(0, s) || !num(1, start) || !num(2, k)) return err;
      start = std::trunc(start); k = std::trunc(k);
      if (start < 1 || k < 0) return Err(ErrorValue::Value);
      if (start > static_cast<double>(s.size())) return Value::Str("");
      return Value::Str(s.substr(static_cast<size_t>(start) - 1, static_cast<size_t>(std::min<double>(k, 1e9))));
    }
    case Fn::UPPER: { std::string s; if (!text(0, s)) return err; return Value::Str(ToUpper(s)); }
    case Fn::LOWER: { std::string s; if (!text(0, s)) return err; return Value::Str(ToLower(s)); }
    case Fn::TRIM: { std::string s; if (!text(0, s)) return err; return Value::Str(Trim(s)); }
    case Fn::CONCATENATE: {
      std::string out;
      for (int i = 0; i < n.argc; ++i) {
        std::string s;
        if (!text(i, s)) return err;
        out += s;
        if (out.size() > kMaxTextLength) return Err(ErrorValue::Value);
      }
      return Value::Str(out);
    }
    case Fn::VALUE: {
      Value v = arg(0);
      if (v.IsError()) return v;
      if (v.IsNumber()) return v;
      if (v.IsLogical()) return Err(ErrorValue::Value);
      std::string s; if (!ToText(v, s, err)) return err;
      if (s.empty()) return Value::Num(0);
      double d;
      if (!ToNumber(Value::Str(s), d, err)) return err;
      return NumOrErr(d);
    }
    case Fn::TEXT: {
      Value v = arg(0);
      if (v.IsError()) return v;
      std::string code;
      if (!text(1, code)) return err;
      auto nf = NumberFormat::Parse(code);
      if (!nf) return Err(ErrorValue::Value);
      if (v.IsText()) { double d; Value e; if (ToNumber(v, d, e)) v = Value::Num(d); }
      return Value::Str(nf->Render(v).text);
    }
    case Fn::FIXED: {
      double d, decimals = 2; bool noCommas = false;
      if (!num(0, d)) return err;
      if (has(1) && !num(1, decimals)) return err;
      if (has(2) && !ToBool(arg(2), noCommas, err)) return err;
      int k = static_cast<int>(std::trunc(std::clamp(decimals, -308.0, 127.0)));
      if (k > 127) return Err(ErrorValue::Value);
      double r = RoundDecimal(d, k, 0);
      std::string code = noCommas ? "0" : "#,##0";
      if (k > 0) code += "." + std::string(static_cast<size_t>(std::min(k, 30)), '0');
      auto nf = NumberFormat::Parse(code);
      return Value::Str(nf->Render(Value::Num(r)).text);
    }
    case Fn::CHOOSE: {
      double d; if (!num(0, d)) return err;
      int k = static_cast<int>(std::trunc(std::clamp(d, -1e9, 1e9)));  // any huge index is out of range
      if (k < 1 || k >= n.argc) return Err(ErrorValue::Value);
      return arg(k);
    }
    case Fn::INDEX: {
      Operand o = Eval(c, f.ArgIndex(n, 0));
      if (!o.isArea) { if (o.v.IsError()) return o.v; return Err(ErrorValue::Value); }
      double rr = 0, cc = 0;
      if (has(1) && !num(1, rr)) return err;
      if (has(2) && !num(2, cc)) return err;
      int h = o.area.r2 - o.area.r1 + 1, w = o.area.c2 - o.area.c1 + 1;
      int ri = static_cast<int>(rr), ci = static_cast<int>(cc);
      if (n.argc == 2 && h == 1 && w > 1) { ci = ri; ri = 1; }
      if (ri < 0 || ci < 0 || ri > h || ci > w) return Err(ErrorValue::Ref);
      if (ri == 0 && h == 1) ri = 1;
      if (ci == 0 && w == 1) ci = 1;
      if (ri == 0 || ci == 0) return Err(ErrorValue::Value);
      const Value& v = CellValue(o.area.sheet, o.area.r1 + ri - 1, o.area.c1 + ci - 1);
      return v.IsEmpty() ? Value::Num(0) : v;
    }
    case Fn::MATCH: case Fn::VLOOKUP: case Fn::HLOOKUP: {
      Value key = arg(0);
      if (key.IsError()) return key;
      Operand o = Eval(c, f.ArgIndex(n, 1));
      if (!o.isArea) { if (o.v.IsError()) return o.v; return Err(ErrorValue::NA); }
      int mode = 1;  // MATCH: 1 largest <=, 0 exact, -1 smallest >=
      int index = 1;
      if (fn == Fn::MATCH) {
        double m = 1;
        if (has(2) && !num(2, m)) return err;
        mode = m > 0 ? 1 : m < 0 ? -1 : 0;
      } else {
        double k;
        if (!num(2, k)) return err;
        index = static_cast<int>(std::trunc(std::clamp(k, -1e9, 1e9)));  // any huge index is out of range
        bool approx = true;
        if (has(3) && !ToBool(arg(3), approx, err)) return err;
        mode = approx ? 1 : 0;
        int extent = fn == Fn::VLOOKUP ? o.area.c2 - o.area.c1 + 1 : o.area.r2 - o.area.r1 + 1;
        if (index < 1) return Err(ErrorValue::Value);
        if (index > extent) return Err(ErrorValue::Ref);
      }
      // The line searched: first column (VLOOKUP), first row (HLOOKUP), or a
      // one-row / one-column range (MATCH).
      bool down = fn == Fn::VLOOKUP || (fn == Fn::MATCH && o.area.c1 == o.area.c2);
      if (fn == Fn::MATCH && o.area.c1 != o.area.c2 && o.area.r1 != o.area.r2) return Err(ErrorValue::NA);
      int count = down ? o.area.r2 - o.area.r1 + 1 : o.area.c2 - o.area.c1 + 1;
      if (key.IsEmpty()) key = Value::Num(0);
      int found = -1;
      // Down a column the used cells are walked in order; across a row each
      // cell is looked up.
      const auto& column = book_.Data(o.area.sheet).cols[o.area.c1];
      auto walk = column.lower_bound(o.area.r1);
      for (int i = 0; i < count; ++i) {
        const Value* pv;
        if (down) {
          if (walk == column.end() || walk->first > o.area.r2) break;
          i = walk->first - o.area.r1;
          pv = &walk->second.value;
          ++walk;
        } else {
          pv = &CellValue(o.area.sheet, o.area.r1, o.area.c1 + i);
        }
        const Value& v = *pv;
        if (v.IsEmpty() || v.IsError()) continue;
        bool sameKind = KindRank(v) == KindRank(key);
        if (mode == 0) {
          if (sameKind && CompareValues(v, key) == 0) { found = i; break; }
        } else if (sameKind) {
          int cmp = CompareValues(v, key);
          if (mode == 1) { if (cmp <= 0) found = i; else break; }
          else { if (cmp >= 0) found = i; else break; }
        }
      }
      if (found < 0) return Err(ErrorValue::NA);
      if (fn == Fn::MATCH) return Value::Num(found + 1);
      const Value& r = fn == Fn::VLOOKUP ? CellValue(o.area.sheet, o.area.r1 + found, o.area.c1 + index - 1)
                                         : CellValue(o.area.sheet, o.area.r1 + index - 1, o.area.c1 + found);
      return r.IsEmpty() ? Value::Num(0) : r;
    }
    case Fn::DATE: {
      double y, m, d;
      if (!num(0, y) || !num(1, m) || !num(2, d)) return err;
      y = std::trunc(y); m = std::trunc(m); d = std::trunc(d);
      if (y < 0 || y >= 10000) return Err(ErrorValue::Num);
      if (y < 1900) y += 1900;
      if (std::fabs(m) > 1e6 || std::fabs(d) > 1e8) return Err(ErrorValue::Num);
      double s = SerialFromDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
      if (s < 0 || s > 2958465) return Err(ErrorValue::Num);
      return Value::Num(s);
    }
    case Fn::TODAY: return Value::Num(std::floor(NowSerial()));
    case Fn::NOW: return Value::Num(NowSerial());
    case Fn::YEAR: case Fn::MONTH: case Fn::DAY: {
      double d; if (!num(0, d)) return err;
      if (d < 0 || d > 2958465.99999999) return Err(ErrorValue::Num);
      CivilDate cd = DateFromSerial(static_cast<long long>(std::floor(d)));
      return Value::Num(fn == Fn::YEAR ? cd.year : fn == Fn::MONTH ? cd.month : cd.day);
    }
    default: break;
  }
  return Err(ErrorValue::Name);
}

}  // namespace sheet
