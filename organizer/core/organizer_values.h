#pragma once
// The organizer's program-wide values: the shown day, the day grid's times
// and the last confirmed print range. They live for the whole run.
#include <optional>

#include "platform/format/dates.h"
#include "platform/format/picture_format.h"

namespace qbx::organizer {

struct OrganizerValues {
  // The appointment book's shown day; empty until the book opens. The
  // calendar picker sets it on OK and on a double click.
  std::optional<format::DateTime> pickedDate;
  // The day grid: rows of slotLength from dayStartTime, the last one ending
  // at dayEndTime. Set when the appointment book loads.
  format::TimeOfDay dayStartTime{7, 0, 0};
  format::TimeOfDay dayEndTime{17, 30, 0};
  format::TimeOfDay slotLength{0, 30, 0};
  // The range last confirmed in the print dialog, printFromDate <= printToDate.
  std::optional<format::DateTime> printFromDate;
  std::optional<format::DateTime> printToDate;
};

OrganizerValues& Organizer();
// Back to the values at program start (tests).
void ResetOrganizerValues();

}  // namespace qbx::organizer
