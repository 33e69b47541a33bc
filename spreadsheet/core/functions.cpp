/*
 * Ties each built-in function's name to its Fn value, argument limits, volatility and body through
 * one constant table. GetFunctionInfo goes from an Fn to its row by direct indexing. FindFunction
 * goes from a name to an Fn by binary search over a separate array of Fn values sorted by name,
 * built on the first lookup, so the table itself can stay in the order of the enum. Sorting and
 * searching share the same case-blind comparison, which the search depends on.
 */
#include "spreadsheet/core/functions.h"

#include <algorithm>
#include <array>

#include "spreadsheet/core/builtin_functions.h"
#include "spreadsheet/core/value.h"

namespace qbx::spreadsheet {

namespace {
using namespace builtin;
// Code that checks an argument count against maxArgs must test for this value first, since every
// count is greater than -1.
constexpr int kAny = -1;
// In the order of Fn: a formula keeps a function as its index here.
const FunctionInfo kInfos[] = {
    {"SUM", 1, kAny, false, Sum},              {"AVERAGE", 1, kAny, false, Average},
    {"MIN", 1, kAny, false, Min},              {"MAX", 1, kAny, false, Max},
    {"COUNT", 1, kAny, false, Count},          {"COUNTA", 1, kAny, false, CountA},
    {"MEDIAN", 1, kAny, false, Median},        {"STDEV", 1, kAny, false, StDev},
    {"STDEVP", 1, kAny, false, StDevP},        {"VAR", 1, kAny, false, Var},
    {"VARP", 1, kAny, false, VarP},            {"PRODUCT", 1, kAny, false, Product},
    {"ABS", 1, 1, false, Abs},                 {"INT", 1, 1, false, Int},
    {"TRUNC", 1, 2, false, Trunc},             {"ROUND", 2, 2, false, Round},
    {"ROUNDUP", 2, 2, false, RoundUp},         {"ROUNDDOWN", 2, 2, false, RoundDown},
    {"MOD", 2, 2, false, Mod},                 {"SQRT", 1, 1, false, Sqrt},
    {"POWER", 2, 2, false, Power},             {"EXP", 1, 1, false, Exp},
    {"LN", 1, 1, false, Ln},                   {"LOG", 1, 2, false, Log},
    {"LOG10", 1, 1, false, Log10},             {"PI", 0, 0, false, Pi},
    {"SIN", 1, 1, false, Sin},                 {"COS", 1, 1, false, Cos},
    {"TAN", 1, 1, false, Tan},                 {"ASIN", 1, 1, false, Asin},
    {"ACOS", 1, 1, false, Acos},               {"ATAN", 1, 1, false, Atan},
    {"ATAN2", 2, 2, false, Atan2},             {"DEGREES", 1, 1, false, Degrees},
    {"RADIANS", 1, 1, false, Radians},         {"SIGN", 1, 1, false, Sign},
    {"FACT", 1, 1, false, Fact},               {"CEILING", 2, 2, false, Ceiling},
    {"FLOOR", 2, 2, false, Floor},             {"IF", 2, 3, false, If},
    {"AND", 1, kAny, false, And},              {"OR", 1, kAny, false, Or},
    {"NOT", 1, 1, false, Not},                 {"TRUE", 0, 0, false, TrueValue},
    {"FALSE", 0, 0, false, FalseValue},        {"ISBLANK", 1, 1, false, IsBlank},
    {"ISNUMBER", 1, 1, false, IsNumber},       {"ISTEXT", 1, 1, false, IsText},
    {"ISERROR", 1, 1, false, IsError},         {"NA", 0, 0, false, NotAvailable},
    {"LEN", 1, 1, false, Len},                 {"LEFT", 1, 2, false, Left},
    {"RIGHT", 1, 2, false, Right},             {"MID", 3, 3, false, Mid},
    {"UPPER", 1, 1, false, Upper},             {"LOWER", 1, 1, false, Lower},
    {"TRIM", 1, 1, false, Trim},               {"CONCATENATE", 1, kAny, false, Concatenate},
    {"VALUE", 1, 1, false, NumberOfText},      {"TEXT", 2, 2, false, TextOfNumber},
    {"FIXED", 1, 3, false, Fixed},             {"CHOOSE", 2, kAny, false, Choose},
    {"INDEX", 2, 3, false, Index},             {"MATCH", 2, 3, false, Match},
    {"VLOOKUP", 3, 4, false, VLookup},         {"HLOOKUP", 3, 4, false, HLookup},
    {"DATE", 3, 3, false, Date},               {"TODAY", 0, 0, true, Today},
    {"NOW", 0, 0, true, Now},                  {"YEAR", 1, 1, false, Year},
    {"MONTH", 1, 1, false, Month},             {"DAY", 1, 1, false, Day},
    {"PROPER", 1, 1, false, Proper},
};
constexpr size_t kCount = static_cast<size_t>(Fn::Count_);
// This catches a row or an Fn value added without its partner, but not a wrong order: with the LN
// and LOG rows swapped it would still compile, and each would run the other's body.
static_assert(sizeof(kInfos) / sizeof(kInfos[0]) == kCount);

// The functions in the order of their names, for a binary search.
using NameOrder = std::array<Fn, kCount>;
// Sorts indexes instead of rows, so the positions that formulas keep stay valid.
NameOrder SortedByName() {
  NameOrder order;
  for (size_t i = 0; i < kCount; ++i) order[i] = static_cast<Fn>(i);
  std::sort(order.begin(), order.end(), [](Fn a, Fn b) {
    return CompareNoCase(GetFunctionInfo(a).name, GetFunctionInfo(b).name) < 0;
  });
  return order;
}
}  // namespace

// There is no range check: f must be a real function, so callers rule out Fn::Unknown (0xFFFF)
// first.
const FunctionInfo& GetFunctionInfo(Fn f) { return kInfos[static_cast<int>(f)]; }

Fn FindFunction(std::string_view name) {
  // Built once, on the first call; the language makes this initialization thread-safe.
  static const NameOrder byName = SortedByName();
  auto it = std::lower_bound(byName.begin(), byName.end(), name, [](Fn f, std::string_view n) {
    return CompareNoCase(GetFunctionInfo(f).name, n) < 0;
  });
  // lower_bound gives the first name not less than the one sought, so equality still has to be
  // tested: "sumx" lands on TAN and yields Unknown. A name after the last one, such as "zzz",
  // gives end, which must not be dereferenced.
  if (it != byName.end() && CompareNoCase(GetFunctionInfo(*it).name, name) == 0) return *it;
  return Fn::Unknown;
}

}  // namespace qbx::spreadsheet
