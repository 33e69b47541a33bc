#include "spreadsheet/core/functions.h"

#include "spreadsheet/core/value.h"

namespace sheet {

namespace {
constexpr int kAny = -1;
const FunctionInfo kInfos[] = {
    {"SUM", 1, kAny, false},     {"AVERAGE", 1, kAny, false}, {"MIN", 1, kAny, false},
    {"MAX", 1, kAny, false},     {"COUNT", 1, kAny, false},   {"COUNTA", 1, kAny, false},
    {"MEDIAN", 1, kAny, false},  {"STDEV", 1, kAny, false},   {"STDEVP", 1, kAny, false},
    {"VAR", 1, kAny, false},     {"VARP", 1, kAny, false},    {"PRODUCT", 1, kAny, false},
    {"ABS", 1, 1, false},        {"INT", 1, 1, false},        {"TRUNC", 1, 2, false},
    {"ROUND", 2, 2, false},      {"ROUNDUP", 2, 2, false},    {"ROUNDDOWN", 2, 2, false},
    {"MOD", 2, 2, false},        {"SQRT", 1, 1, false},       {"POWER", 2, 2, false},
    {"EXP", 1, 1, false},        {"LN", 1, 1, false},         {"LOG", 1, 2, false},
    {"LOG10", 1, 1, false},      {"PI", 0, 0, false},         {"SIN", 1, 1, false},
    {"COS", 1, 1, false},        {"TAN", 1, 1, false},        {"ASIN", 1, 1, false},
    {"ACOS", 1, 1, false},       {"ATAN", 1, 1, false},       {"ATAN2", 2, 2, false},
    {"DEGREES", 1, 1, false},    {"RADIANS", 1, 1, false},    {"SIGN", 1, 1, false},
    {"FACT", 1, 1, false},       {"CEILING", 2, 2, false},    {"FLOOR", 2, 2, false},
    {"IF", 2, 3, false},         {"AND", 1, kAny, false},     {"OR", 1, kAny, false},
    {"NOT", 1, 1, false},        {"TRUE", 0, 0, false},       {"FALSE", 0, 0, false},
    {"ISBLANK", 1, 1, false},    {"ISNUMBER", 1, 1, false},   {"ISTEXT", 1, 1, false},
    {"ISERROR", 1, 1, false},    {"NA", 0, 0, false},         {"LEN", 1, 1, false},
    {"LEFT", 1, 2, false},       {"RIGHT", 1, 2, false},      {"MID", 3, 3, false},
    {"UPPER", 1, 1, false},      {"LOWER", 1, 1, false},      {"TRIM", 1, 1, false},
    {"CONCATENATE", 1, kAny, false}, {"VALUE", 1, 1, false},  {"TEXT", 2, 2, false},
    {"FIXED", 1, 3, false},      {"CHOOSE", 2, kAny, false},  {"INDEX", 2, 3, false},
    {"MATCH", 2, 3, false},      {"VLOOKUP", 3, 4, false},    {"HLOOKUP", 3, 4, false},
    {"DATE", 3, 3, false},       {"TODAY", 0, 0, true},       {"NOW", 0, 0, true},
    {"YEAR", 1, 1, false},       {"MONTH", 1, 1, false},      {"DAY", 1, 1, false},
};
static_assert(sizeof(kInfos) / sizeof(kInfos[0]) == static_cast<size_t>(Fn::Count_));
}  // namespace

const FunctionInfo& GetFunctionInfo(Fn f) { return kInfos[static_cast<int>(f)]; }

Fn FindFunction(std::string_view name) {
  for (int i = 0; i < static_cast<int>(Fn::Count_); ++i) {
    if (CompareNoCase(name, kInfos[i].name) == 0) return static_cast<Fn>(i);
  }
  return Fn::Unknown;
}

}  // namespace sheet
