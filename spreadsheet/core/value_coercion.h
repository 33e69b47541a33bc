#pragma once
// How operators and functions read a value as a number, text or logical, and
// how two values compare: numbers < text < logicals, text without regard to case.
#include <string>
#include <string_view>

#include "spreadsheet/core/value.h"

namespace qbx::spreadsheet {

// A number as text in a formula ("0.333333333333333", "1E+20"): 15 significant digits.
std::string NumberToText(double d);

// Each conversion returns false and puts the error value in err when the
// value cannot be read as asked.
inline bool ToNumber(const Value& v, double& out, Value& err) {
  switch (v.type) {
    case ValueType::Number: case ValueType::Logical: out = v.number; return true;
    case ValueType::Empty: out = 0; return true;
    case ValueType::Text:
      if (ParseNumber(v.text, out)) return true;
      {
        std::string_view t = v.text;
        if (!t.empty() && t.back() == '%' && ParseNumber(t.substr(0, t.size() - 1), out)) { out /= 100; return true; }
      }
      err = Value::Err(ErrorValue::Value);
      return false;
    case ValueType::Error: err = v; return false;
  }
  return false;
}

inline bool ToText(const Value& v, std::string& out, Value& err) {
  switch (v.type) {
    case ValueType::Number: out = NumberToText(v.number); return true;
    case ValueType::Logical: out = v.number != 0 ? "TRUE" : "FALSE"; return true;
    case ValueType::Empty: out.clear(); return true;
    case ValueType::Text: out = v.text; return true;
    case ValueType::Error: err = v; return false;
  }
  return false;
}

inline bool ToBool(const Value& v, bool& out, Value& err) {
  switch (v.type) {
    case ValueType::Number: case ValueType::Logical: out = v.number != 0; return true;
    case ValueType::Empty: out = false; return true;
    case ValueType::Text:
      if (CompareNoCase(v.text, "TRUE") == 0) { out = true; return true; }
      if (CompareNoCase(v.text, "FALSE") == 0) { out = false; return true; }
      err = Value::Err(ErrorValue::Value);
      return false;
    case ValueType::Error: err = v; return false;
  }
  return false;
}

// Order of kinds when comparing: numbers < text < logicals.
inline int KindRank(const Value& v) { return v.IsText() ? 1 : v.IsLogical() ? 2 : 0; }

// <0, 0, >0; an empty value compares as the other side's kind of nothing.
inline int CompareValues(const Value& a0, const Value& b0) {
  Value a = a0, b = b0;
  if (a.IsEmpty()) a = b.IsText() ? Value::Str("") : b.IsLogical() ? Value::Bool(false) : Value::Num(0);
  if (b.IsEmpty()) b = a.IsText() ? Value::Str("") : a.IsLogical() ? Value::Bool(false) : Value::Num(0);
  int ka = KindRank(a), kb = KindRank(b);
  if (ka != kb) return ka < kb ? -1 : 1;
  if (ka == 1) return CompareNoCase(a.text, b.text);
  return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

}  // namespace qbx::spreadsheet
