// Text: LEN, LEFT, RIGHT, MID, UPPER, LOWER, PROPER, TRIM, CONCATENATE, VALUE, TEXT, FIXED.
#include <algorithm>
#include <cmath>
#include <string>

#include "spreadsheet/core/builtin_functions.h"
#include "spreadsheet/core/function_call.h"
#include "spreadsheet/core/number_format.h"
#include "spreadsheet/core/text_chars.h"

namespace qbx::spreadsheet::builtin {

namespace {

// Leading and trailing spaces dropped, inner runs of spaces made one.
std::string CollapseSpaces(const std::string& s) {
  // A space is only remembered, and written when the next other character arrives. Trailing spaces
  // are therefore never written, and leading ones are not remembered because `out` is still empty:
  // "  a  b " becomes "a b".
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

// The body of a one-text function: reads argument 0 and hands it to f.
template <class F>
Value OfText(FunctionCall& call, F&& f) {
  // A failed read leaves its reason in call.Error(), and f is not run.
  std::string s;
  if (!call.Text(0, s)) return call.Error();
  return f(s);
}

// LEFT and RIGHT: the first or last characters (not bytes), one when no count is given.
Value EndOfText(FunctionCall& call, bool left) {
  std::string s; double k = 1;
  if (!call.Text(0, s)) return call.Error();
  if (call.Has(1) && !call.Number(1, k)) return call.Error();
  if (k < 0) return Value::Err(ErrorValue::Value);
  const size_t n = CharCount(s);
  // Capping at the character count keeps n - m from wrapping below zero for RIGHT and keeps a huge
  // count within the range of the cast. The cast drops a fraction, so 2.9 takes two characters.
  size_t m = static_cast<size_t>(std::min<double>(k, static_cast<double>(n)));
  return Value::Str(CharSlice(s, left ? 0 : n - m, m));
}

}  // namespace

Value Len(FunctionCall& call) {
  return OfText(call, [](const std::string& s) { return Value::Num(static_cast<double>(CharCount(s))); });
}

Value Left(FunctionCall& call) { return EndOfText(call, true); }
Value Right(FunctionCall& call) { return EndOfText(call, false); }

Value Mid(FunctionCall& call) {
  std::string s; double start, k;
  if (!call.Text(0, s) || !call.Number(1, start) || !call.Number(2, k)) return call.Error();
  // Fractions go before the range checks, so a start of 0.9 becomes 0 and is refused, while a
  // length of -0.5 becomes 0 and passes.
  start = std::trunc(start); k = std::trunc(k);
  if (start < 1 || k < 0) return Value::Err(ErrorValue::Value);
  // size() counts bytes, so this is only a coarse bound that also keeps the cast below in range; a
  // start past the last character but within the byte count is left to CharSlice.
  if (start > static_cast<double>(s.size())) return Value::Str("");
  return Value::Str(CharSlice(s, static_cast<size_t>(start) - 1, static_cast<size_t>(std::min<double>(k, 1e9))));
}

Value Upper(FunctionCall& call) { return OfText(call, [](const std::string& s) { return Value::Str(UpperCaseText(s)); }); }
Value Proper(FunctionCall& call) { return OfText(call, [](const std::string& s) { return Value::Str(ProperCaseText(s)); }); }
Value Lower(FunctionCall& call) { return OfText(call, [](const std::string& s) { return Value::Str(LowerCaseText(s)); }); }
Value Trim(FunctionCall& call) { return OfText(call, [](const std::string& s) { return Value::Str(CollapseSpaces(s)); }); }

Value Concatenate(FunctionCall& call) {
  std::string out;
  for (int i = 0; i < call.Count(); ++i) {
    std::string s;
    if (!call.Text(i, s)) return call.Error();
    out += s;
    // Checked after each piece, so joining stops at the first one that passes the limit; a text of
    // exactly kMaxTextLength is still accepted.
    if (out.size() > kMaxTextLength) return Value::Err(ErrorValue::Value);
  }
  return Value::Str(out);
}

// VALUE: a text read as a number; an empty text is 0.
Value NumberOfText(FunctionCall& call) {
  Value v = call.Arg(0);
  if (v.IsError()) return v;
  // Numbers return before any conversion to text, so they lose no digits; logicals are refused
  // here because the steps below would only see their text.
  if (v.IsNumber()) return v;
  if (v.IsLogical()) return Value::Err(ErrorValue::Value);
  std::string s;
  // call.Error() is handed over as the place for the failure's reason, which the same line then
  // returns.
  if (!ToText(v, s, call.Error())) return call.Error();
  if (s.empty()) return Value::Num(0);
  double d;
  if (!ToNumber(Value::Str(s), d, call.Error())) return call.Error();
  return Value::Num(d);
}

// TEXT: a value shown in a number format.
Value TextOfNumber(FunctionCall& call) {
  Value v = call.Arg(0);
  if (v.IsError()) return v;
  std::string code;
  if (!call.Text(1, code)) return call.Error();
  auto nf = NumberFormat::Parse(code);
  if (!nf) return Value::Err(ErrorValue::Value);
  // A text that reads as a number is formatted as that number; any other text goes to Render
  // unchanged, and the failure in e is dropped on purpose.
  if (v.IsText()) { double d; Value e; if (ToNumber(v, d, e)) v = Value::Num(d); }
  return Value::Str(nf->Render(v, call.Dates()).text);
}

Value Fixed(FunctionCall& call) {
  double d, decimals = 2; bool noCommas = false;
  if (!call.Number(0, d)) return call.Error();
  if (call.Has(1) && !call.Number(1, decimals)) return call.Error();
  if (call.Has(2) && !call.Logical(2, noCommas)) return call.Error();
  int k = static_cast<int>(std::trunc(std::clamp(decimals, -308.0, 127.0)));
  if (k > 127) return Value::Err(ErrorValue::Value);
  double r = RoundDecimal(d, k, 0);
  // The rounding is done by now, so the format only lays out digits: 1234.567 with one decimal is
  // rounded to 1234.6 and shown through "#,##0.0" as 1,234.6. A k of 0 or less adds no decimal
  // part, and at most 30 decimal places are shown.
  std::string code = noCommas ? "0" : "#,##0";
  if (k > 0) code += "." + std::string(static_cast<size_t>(std::min(k, 30)), '0');
  auto nf = NumberFormat::Parse(code);
  return Value::Str(nf->Render(Value::Num(r)).text);
}

}  // namespace qbx::spreadsheet::builtin
