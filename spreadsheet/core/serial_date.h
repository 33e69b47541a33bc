#pragma once
// Serial day numbers: 30 December 1899 is day 0, times are fractions of a
// day. No 29 February 1900 is invented, so days from 1 March 1900 on agree
// with other spreadsheet programs.
//
// A workbook counts its dates in one of two systems: from 30 December 1899
// (the usual one) or from 1 January 1904 (workbooks made on a Mac). The
// functions below work in the first; a workbook of the second adds
// DateSystemOffset to its numbers before it reads them as dates and subtracts
// it from a date it makes.
#include <functional>

namespace qbx::spreadsheet {

enum class DateSystem { k1900, k1904 };

// Days from the 1900 system's day 0 to the system's day 0 (1 January 1904 is
// day 1462).
constexpr double DateSystemOffset(DateSystem system) { return system == DateSystem::k1904 ? 1462 : 0; }

struct CivilDate { int year; int month; int day; };

double SerialFromDate(int year, int month, int day);  // months and days may overflow
CivilDate DateFromSerial(long long serialDay);
int WeekdayFromSerial(long long serialDay);  // 0 Sunday .. 6 Saturday

// The clock behind TODAY and NOW: the local date and time as a serial value.
// Tests set a fixed clock; an empty function restores the system clock.
double NowSerial();
void SetClockForTesting(std::function<double()> clock);

}  // namespace qbx::spreadsheet
