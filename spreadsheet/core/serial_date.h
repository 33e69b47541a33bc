#pragma once
// Serial day numbers: 30 December 1899 is day 0, times are fractions of a
// day. No 29 February 1900 is invented, so days from 1 March 1900 on agree
// with other spreadsheet programs.
#include <functional>

namespace qbx::spreadsheet {

struct CivilDate { int year; int month; int day; };

double SerialFromDate(int year, int month, int day);  // months and days may overflow
CivilDate DateFromSerial(long long serialDay);
int WeekdayFromSerial(long long serialDay);  // 0 Sunday .. 6 Saturday

// The clock behind TODAY and NOW: the local date and time as a serial value.
// Tests set a fixed clock; an empty function restores the system clock.
double NowSerial();
void SetClockForTesting(std::function<double()> clock);

}  // namespace qbx::spreadsheet
