#pragma once
// Values and field descriptions of dBASE tables.
//
// A field value is null, text (the field's bytes as stored, 8-bit, trailing
// blanks removed; memos too), a number, a day number (see format/dates.h) or
// a truth value. A blank C, N, D or M field and an unset L field read as null.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace qbx::dbf {

struct Day {
  int32_t number = 0;  // days since 30 December 1899
  bool operator==(const Day&) const = default;
};

using Value = std::variant<std::monostate, std::string, double, Day, bool>;

inline bool IsNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// The value as a user reads it: text as stored, numbers in the shortest
// form, dates "mm-dd-yyyy", truth values "True"/"False", null empty.
std::string DisplayText(const Value& v);

enum class FieldType : char {
  Character = 'C',
  Numeric = 'N',  // "F" fields are read as N
  Date = 'D',
  Logical = 'L',
  Memo = 'M',
};

struct Field {
  std::string name;      // as stored (at most 10 characters)
  FieldType type = FieldType::Character;
  char typeByte = 'C';   // the type letter as stored ("F" stays "F")
  int length = 0;
  int decimals = 0;
  size_t offset = 0;     // from the start of the record, after the deletion flag
};

// Compares two names (field or file) without regard to ASCII letter case.
bool SameName(std::string_view a, std::string_view b);

}  // namespace qbx::dbf
