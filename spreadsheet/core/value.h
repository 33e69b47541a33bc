#pragma once
// The value a cell holds or a formula yields: empty, number, text, logical or
// one of the six spreadsheet error values. A number is always finite: every
// producer turns NaN and infinities into #NUM! through Value::Num.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace qbx::spreadsheet {

enum class ErrorValue : uint8_t { Null = 0, Div0, Value, Ref, Name, Num, NA };

// "#DIV/0!", "#VALUE!", ...; ParseError returns false for an unknown text.
std::string_view ErrorText(ErrorValue e);
bool ParseError(std::string_view text, ErrorValue& out);

enum class ValueType : uint8_t { Empty = 0, Number = 1, Text = 2, Logical = 3, Error = 4 };

struct Value {
  ValueType type = ValueType::Empty;
  double number = 0;      // number, or 1/0 for a logical
  ErrorValue error = ErrorValue::Null;
  std::string text;

  static Value Num(double d) {
    if (!std::isfinite(d)) return Err(ErrorValue::Num);
    Value v; v.type = ValueType::Number; v.number = d == 0 ? 0.0 : d; return v;
  }
  static Value Str(std::string s) { Value v; v.type = ValueType::Text; v.text = std::move(s); return v; }
  static Value Bool(bool b) { Value v; v.type = ValueType::Logical; v.number = b ? 1 : 0; return v; }
  static Value Err(ErrorValue e) { Value v; v.type = ValueType::Error; v.error = e; return v; }

  bool IsEmpty() const { return type == ValueType::Empty; }
  bool IsNumber() const { return type == ValueType::Number; }
  bool IsText() const { return type == ValueType::Text; }
  bool IsLogical() const { return type == ValueType::Logical; }
  bool IsError() const { return type == ValueType::Error; }
  bool operator==(const Value& o) const {
    return type == o.type && number == o.number && error == o.error && text == o.text;
  }
};

// Shortest round-trip text of a finite double ("0.1", "1E+20" style is not
// used here: plain std::to_chars general form). Locale-free.
std::string ShortestText(double d);

// Reads a locale-free number: optional sign, digits with optional ".",
// optional exponent; the whole text must be used (leading/trailing blanks
// allowed). Returns false otherwise.
bool ParseNumber(std::string_view text, double& out);

// Upper-case / lower-case of ASCII letters; other bytes unchanged.
std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);
// Compares ignoring ASCII letter case: <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace qbx::spreadsheet
