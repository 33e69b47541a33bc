/*
 * Builds print formats and works out the hours and dates they print. The design and test lists
 * come from the same loop over the item types, portrait before landscape, so type t sits at index
 * 2t and its landscape twin at 2t + 1. DesignPrintFormats then changes some of its entries by
 * those indices. ReportDates turns a range and a format's increment into days to print; no call
 * leaves state behind for the next.
 */
#include "platform/calendar/core/print_format.h"

namespace qbx::calendar {

PrintedHours PrintedDayHours(const PrinterSettings& settings) {
  PrintedHours hours;
  hours.start = settings.dayStartHour < 0 ? 0 : (settings.dayStartHour > 23 ? 23 : settings.dayStartHour);
  // The end is tested against the clamped start, so it always comes out above it: the default
  // settings (7 and 6) give 7 to 24.
  hours.end = settings.dayEndHour > hours.start && settings.dayEndHour <= 24 ? settings.dayEndHour : 24;
  return hours;
}

const char* ItemTypeName(ItemType type) {
  // The names stand in the order of ItemType's values, since the value is the index. A value
  // outside the table gives an empty name instead of a read past its end.
  static const char* const names[kItemTypeCount] = {"DayView", "WeekView", "MonthView",
                                                    "Calendar", "Shape",   "Caption",
                                                    "Tasks",   "Contacts"};
  const int index = static_cast<int>(type);
  return index >= 0 && index < kItemTypeCount ? names[index] : "";
}

bool IsItemType(int value) { return value >= 0 && value < kItemTypeCount; }
bool IsRotation(int value) { return value == 0 || value == 90 || value == 180 || value == 270; }

namespace {
PrintFormat OneElementFormat(const std::string& name, ItemType type, Rotation rotation) {
  PrintFormat format;
  format.name = name;
  PrintElement element;
  element.itemType = type;
  element.rotation = rotation;
  format.elements.push_back(element);
  return format;
}

std::string TestName(ItemType type, bool landscape) {
  return std::string(ItemTypeName(type)) +
         (landscape ? " Format Test (landscape)" : " Format Test (portrait)");
}
}  // namespace

std::vector<PrintFormat> DesignPrintFormats() {
  std::vector<PrintFormat> formats;
  for (int t = 0; t < kItemTypeCount; ++t) {
    const auto type = static_cast<ItemType>(t);
    formats.push_back(OneElementFormat(TestName(type, false), type, Rotation::R0));
    formats.push_back(OneElementFormat(TestName(type, true), type, Rotation::R270));
  }
  // The design's landscape month format holds a shape, not a month view.
  formats[5].elements[0].itemType = ItemType::Shape;
  // Shape is type 4, so 8 and 9 are its portrait and landscape formats; 10 is the portrait of
  // Caption, type 5. A format inserted earlier or a reordered ItemType would send these settings
  // to other elements.
  PrintElement& ellipse = formats[8].elements[0];
  ellipse.shape = ShapeKind::Ellipse;
  ellipse.penWidth = 10;
  ellipse.left = 10;
  ellipse.top = 50;
  ellipse.width = 50;
  ellipse.height = 50;
  PrintElement& rectangle = formats[9].elements[0];
  rectangle.shape = ShapeKind::Rectangle;
  rectangle.penWidth = 4;
  rectangle.left = 20;
  rectangle.top = 50;
  rectangle.width = 40;
  rectangle.height = 100;
  PrintElement& hello = formats[10].elements[0];
  hello.caption = "Hello World!";
  hello.font = CaptionFont{"Arial", 21, false, true};
  hello.left = 50;
  hello.top = 50;
  return formats;
}

// The names equal those of DesignPrintFormats, so in a list that already holds the design formats
// FindPrintFormat finds those first.
void AddTestPrintFormats(std::vector<PrintFormat>& formats) {
  for (int t = 0; t < kItemTypeCount; ++t) {
    const auto type = static_cast<ItemType>(t);
    formats.push_back(OneElementFormat(TestName(type, false), type, Rotation::R0));
    formats.push_back(OneElementFormat(TestName(type, true), type, Rotation::R270));
  }
}

int FindPrintFormat(const std::vector<PrintFormat>& formats, const std::string& name) {
  for (std::size_t i = 0; i < formats.size(); ++i) {
    if (formats[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {
Date AddMonthsClamped(const Date& date, std::int64_t months) {
  // Months are counted from year 0: 1/31/2026 plus one month is 24313, which splits into year 2026
  // and month 2, and the day is cut to 28.
  std::int64_t index = static_cast<std::int64_t>(date.year) * 12 + (date.month - 1) + months;
  Date result;
  // Division rounds toward zero, so negative counts are shifted to round down: -1 gives year -1,
  // month 12.
  result.year = static_cast<int>(index >= 0 ? index / 12 : (index - 11) / 12);
  result.month = static_cast<int>(index - static_cast<std::int64_t>(result.year) * 12) + 1;
  const int last = DaysInMonth(result.year, result.month);
  result.day = date.day > last ? last : date.day;
  return result;
}
}  // namespace

std::vector<Date> ReportDates(const Date& first, const Date& last, const PrintFormat& format) {
  std::vector<Date> dates;
  if (first > last) return dates;
  const int step = format.dayIncrement > 0 ? format.dayIncrement : 1;
  // Without a positive increment the unit is dropped too, so 0 months steps by one day.
  const DayUnit unit = format.dayIncrement > 0 ? format.dayUnit : DayUnit::Day;
  // Each date is counted from the first one, so a month step from the 31st
  // keeps coming back to month ends instead of drifting.
  for (std::int64_t n = 0;; ++n) {
    Date date;
    switch (unit) {
      case DayUnit::Day: date = AddDays(first, n * step); break;
      case DayUnit::Week: date = AddDays(first, n * step * 7); break;
      case DayUnit::Month: date = AddMonthsClamped(first, n * step); break;
      // From 2/29/2024 the yearly dates fall on 2/28 until 2/29/2028.
      case DayUnit::Year: date = AddMonthsClamped(first, n * step * 12); break;
    }
    // The step is at least 1, so the dates rise and the first one past the end finishes the loop.
    if (date > last) break;
    dates.push_back(date);
  }
  return dates;
}

}  // namespace qbx::calendar
