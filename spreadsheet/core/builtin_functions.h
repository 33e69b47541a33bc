#pragma once
// The bodies of the built-in functions, one family to a file; the table in
// functions.cpp ties each to its name and argument counts.
#include "spreadsheet/core/value.h"

namespace qbx::spreadsheet {

class FunctionCall;

namespace builtin {

// Sums and counts (functions_sums.cpp).
Value Sum(FunctionCall& call);
Value Product(FunctionCall& call);
Value Average(FunctionCall& call);
Value Min(FunctionCall& call);
Value Max(FunctionCall& call);
Value Median(FunctionCall& call);
Value StDev(FunctionCall& call);
Value StDevP(FunctionCall& call);
Value Var(FunctionCall& call);
Value VarP(FunctionCall& call);
Value Count(FunctionCall& call);
Value CountA(FunctionCall& call);

// Rounding and whole numbers (functions_rounding.cpp).
Value Abs(FunctionCall& call);
Value Int(FunctionCall& call);
Value Trunc(FunctionCall& call);
Value Round(FunctionCall& call);
Value RoundUp(FunctionCall& call);
Value RoundDown(FunctionCall& call);
Value Mod(FunctionCall& call);
Value Sign(FunctionCall& call);
Value Fact(FunctionCall& call);
Value Ceiling(FunctionCall& call);
Value Floor(FunctionCall& call);

// Powers, logs and trigonometry (functions_trig.cpp).
Value Sqrt(FunctionCall& call);
Value Power(FunctionCall& call);
Value Exp(FunctionCall& call);
Value Ln(FunctionCall& call);
Value Log(FunctionCall& call);
Value Log10(FunctionCall& call);
Value Pi(FunctionCall& call);
Value Sin(FunctionCall& call);
Value Cos(FunctionCall& call);
Value Tan(FunctionCall& call);
Value Asin(FunctionCall& call);
Value Acos(FunctionCall& call);
Value Atan(FunctionCall& call);
Value Atan2(FunctionCall& call);
Value Degrees(FunctionCall& call);
Value Radians(FunctionCall& call);

// Logicals and tests of a value (functions_logical.cpp).
Value If(FunctionCall& call);
Value And(FunctionCall& call);
Value Or(FunctionCall& call);
Value Not(FunctionCall& call);
Value TrueValue(FunctionCall& call);
Value FalseValue(FunctionCall& call);
Value IsBlank(FunctionCall& call);
Value IsNumber(FunctionCall& call);
Value IsText(FunctionCall& call);
Value IsError(FunctionCall& call);
Value NotAvailable(FunctionCall& call);

// Text (functions_text.cpp).
Value Len(FunctionCall& call);
Value Left(FunctionCall& call);
Value Right(FunctionCall& call);
Value Mid(FunctionCall& call);
Value Upper(FunctionCall& call);
Value Proper(FunctionCall& call);
Value Lower(FunctionCall& call);
Value Trim(FunctionCall& call);
Value Concatenate(FunctionCall& call);
Value NumberOfText(FunctionCall& call);
Value TextOfNumber(FunctionCall& call);
Value Fixed(FunctionCall& call);

// Lookups (functions_lookup.cpp).
Value Choose(FunctionCall& call);
Value Index(FunctionCall& call);
Value Match(FunctionCall& call);
Value VLookup(FunctionCall& call);
Value HLookup(FunctionCall& call);

// Dates (functions_dates.cpp).
Value Date(FunctionCall& call);
Value Today(FunctionCall& call);
Value Now(FunctionCall& call);
Value Year(FunctionCall& call);
Value Month(FunctionCall& call);
Value Day(FunctionCall& call);

}  // namespace builtin
}  // namespace qbx::spreadsheet
