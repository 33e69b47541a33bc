#pragma once
// Paints print formats: each element of a format in its rectangle of the
// printable area, turned by its rotation, with the current resource's data
// for one date. Lists (tasks, contacts) that do not fit their rectangle go
// on over further pages of the same date, so nothing is cut off. A store that
// cannot be read throws StoreError out of counting and painting: no page is
// printed with records missing.
#include <QRectF>

#include <functional>
#include <map>
#include <vector>

#include "platform/calendar/core/calendar_store.h"
#include "platform/calendar/core/print_format.h"

class QPainter;
class QPagedPaintDevice;

namespace qbx::calendar {

struct PrintData {
  CalendarStore* store = nullptr;  // null prints no events, tasks or contacts
  RecordId resourceId = kNoRecord;
};

// "Friday, March 01" and "March 2019".
std::string DayHeadingText(const Date& date);
std::string MonthHeadingText(int year, int month);

class PageRenderer {
 public:
  PageRenderer(const PrintFormat& format, const PrinterSettings& settings, PrintData data);

  // How many pages the date needs on a printable area of that size (1 or more).
  int PagesFor(QPainter& painter, const QRectF& area, const Date& date);
  // Paints page (0-based) of the date: the first page holds every element,
  // further pages only the lists that go on.
  void Paint(QPainter& painter, const QRectF& area, const Date& date, int page);

 private:
  struct ListLines {
    std::vector<std::string> lines;
  };
  QRectF ElementRect(const PrintElement& element, const QRectF& area) const;
  // The element's own rectangle after turning (width and height swapped for
  // quarter turns), centred on the origin.
  static QRectF LocalRect(const PrintElement& element, const QRectF& rect);
  void PaintElement(QPainter& p, const PrintElement& element, const QRectF& rect,
                    const Date& date, int page);
  void PaintDayView(QPainter& p, const QRectF& r, const Date& date);
  void PaintWeekView(QPainter& p, const QRectF& r, const Date& date);
  void PaintMonthView(QPainter& p, const QRectF& r, const Date& date);
  void PaintCalendar(QPainter& p, const QRectF& r, const Date& date);
  void PaintShape(QPainter& p, const QRectF& r, const PrintElement& element);
  void PaintCaption(QPainter& p, const QRectF& r, const PrintElement& element);
  void PaintList(QPainter& p, const QRectF& r, const char* title,
                 const std::vector<std::string>& lines, int page);
  int ListRowsPerPage(QPainter& p, const QRectF& local) const;
  std::vector<std::string> ListLinesOf(ItemType type, const Date& date);
  // The lines of a list, read once per report: tasks and contacts do not
  // change with the date.
  const std::vector<std::string>& CachedListLines(ItemType type, const Date& date);
  std::vector<Event> EventsOf(const Date& from, int days);

  PrintFormat format_;
  PrinterSettings settings_;
  PrintData data_;
  std::map<ItemType, std::vector<std::string>> listLines_;
};

// Told before each page is painted: its index (from 0) and the report's
// page count; false stops the report before that page.
using PageProgress = std::function<bool(int page, int pages)>;

// The pages the report of the format for every date needs on device, counted
// without painting on it (so nothing is printed yet).
int CountReportPages(QPagedPaintDevice& device, const PrintFormat& format,
                     const PrinterSettings& settings, PrintData data,
                     const std::vector<Date>& dates);

// Prints the format for every date on device through painter (begun on it):
// pages of one date after another, a new page before each but the first.
// Returns the number of pages painted.
int PaintReport(QPainter& painter, QPagedPaintDevice& device, const PrintFormat& format,
                const PrinterSettings& settings, PrintData data, const std::vector<Date>& dates,
                const PageProgress& progress = {});

}  // namespace qbx::calendar
