#pragma once
// Print formats: named page layouts, each a list of elements placed on the
// printable area in per cent of its width and height, and the printer
// settings they print with. A report prints one format for every day of a
// range of dates, stepping by the format's day increment.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/calendar/core/date_time.h"

namespace qbx::calendar {

enum class ItemType {
  DayView = 0,
  WeekView,
  MonthView,
  Calendar,
  Shape,
  Caption,
  Tasks,
  Contacts,
};
inline constexpr int kItemTypeCount = 8;

// Turns of an element counter-clockwise, in degrees: 0, 90, 180 or 270.
enum class Rotation { R0 = 0, R90 = 90, R180 = 180, R270 = 270 };

enum class ShapeKind { Rectangle = 0, Ellipse = 1 };
enum class DayUnit { Day = 0, Week = 1, Month = 2, Year = 3 };

struct CaptionFont {
  std::string family = "MS Sans Serif";
  int pixelSize = 11;
  bool bold = false;
  bool italic = false;
  bool operator==(const CaptionFont&) const = default;
};

struct PrintElement {
  std::string name = "Element 1";
  ItemType itemType = ItemType::DayView;
  Rotation rotation = Rotation::R0;
  // Per cent of the printable area's width and height.
  double left = 0, top = 0, width = 100, height = 100;
  ShapeKind shape = ShapeKind::Rectangle;
  int penWidth = 1;
  std::string caption;
  CaptionFont font;
  int dayOffset = 0;  // days after the printed date
  bool operator==(const PrintElement&) const = default;
};

struct PrintFormat {
  std::string name;
  int dayIncrement = 0;
  DayUnit dayUnit = DayUnit::Day;
  std::vector<PrintElement> elements;
  bool operator==(const PrintFormat&) const = default;
};

struct PrinterSettings {
  int dayStartHour = 7;
  int dayEndHour = 6;
  int granularityMinutes = 30;
  // Margins in pixels of the page.
  int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
};

// The hours a printed day view covers: from the day start to the day end,
// or to midnight (24) when the day end is not after the start.
struct PrintedHours {
  int start = 7;
  int end = 24;
};
PrintedHours PrintedDayHours(const PrinterSettings& settings);

// The name of an item type without the two-letter prefix: "DayView" ..
// "Contacts".
const char* ItemTypeName(ItemType type);
// Whether value names an item type (0..7) or a rotation (0, 90, 180, 270).
bool IsItemType(int value);
bool IsRotation(int value);

// The sixteen formats the planner is designed with.
std::vector<PrintFormat> DesignPrintFormats();
// Appends the generated test formats: for each item type a portrait and a
// landscape (turned 270) format with one element of that type.
void AddTestPrintFormats(std::vector<PrintFormat>& formats);

// The index of the first format named exactly name (letter case counts), or
// -1 when none is.
int FindPrintFormat(const std::vector<PrintFormat>& formats, const std::string& name);

// The dates a report prints: from first to last, stepping by the format's
// day increment in its unit; an increment of 0 or less steps one day.
// Empty when first is after last.
std::vector<Date> ReportDates(const Date& first, const Date& last, const PrintFormat& format);

// The choice of the report setup: a range of dates and a format name. No
// dates until the first confirmed setup.
struct ReportData {
  std::optional<Date> startDate;
  std::optional<Date> endDate;
  std::string formatName;
};

}  // namespace qbx::calendar
