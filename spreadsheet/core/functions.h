#pragma once
// The table of built-in functions: names, argument counts, volatility and
// the body that computes each.
#include <cstdint>
#include <string_view>

namespace qbx::spreadsheet {

enum class Fn : uint16_t {
  SUM, AVERAGE, MIN, MAX, COUNT, COUNTA, MEDIAN, STDEV, STDEVP, VAR, VARP, PRODUCT,
  ABS, INT, TRUNC, ROUND, ROUNDUP, ROUNDDOWN, MOD, SQRT, POWER, EXP, LN, LOG, LOG10, PI,
  SIN, COS, TAN, ASIN, ACOS, ATAN, ATAN2, DEGREES, RADIANS, SIGN, FACT, CEILING, FLOOR,
  IF, AND, OR, NOT, TRUE, FALSE, ISBLANK, ISNUMBER, ISTEXT, ISERROR, NA,
  LEN, LEFT, RIGHT, MID, UPPER, LOWER, TRIM, CONCATENATE, VALUE, TEXT, FIXED,
  CHOOSE, INDEX, MATCH, VLOOKUP, HLOOKUP,
  DATE, TODAY, NOW, YEAR, MONTH, DAY, PROPER,
  Count_,
  Unknown = 0xFFFF
};

struct Value;
class FunctionCall;

struct FunctionInfo {
  std::string_view name;
  int minArgs;
  int maxArgs;  // -1: any number
  bool isVolatile;
  Value (*body)(FunctionCall& call);
};

const FunctionInfo& GetFunctionInfo(Fn f);
// Fn::Unknown when the name (any letter case) is not a built-in function.
Fn FindFunction(std::string_view name);

}  // namespace qbx::spreadsheet
