// Points seen on screen: the all-day box unticked, seven-day headings, the
// print format editor's lists.
#include <QCheckBox>
#include <QListWidget>

#include "platform/calendar/ui/calendar_link.h"
#include "platform/calendar/ui/day_view.h"
#include "platform/calendar/ui/print_format_editor.h"
#include "planner/tests/planner_window_fixture.h"

namespace qbx::planner {
namespace {

using shell::testing::Child;
using shell::testing::WhenModal;

class SmallPointsTest : public testing::PlannerWindowTest {};

// An all-day event over three days, unticked in the dialog, has to turn into one hour on its first
// day. The four fields are read between the untick and the OK click, so the test sees what the
// user would see before anything is saved.
TEST_F(SmallPointsTest, UntickingAllDayMakesAnHourOnTheFirstDayShownBeforeOk) {
  Seed({"cell 1"});
  auto form = Open();
  auto* day = Child<calendar::DayView>(form.get(), "VpDayView1");
  calendar::Event visit;
  visit.resourceId = 1;
  visit.description = "Spindle PM";
  visit.start = {{2026, 12, 14}};
  visit.end = {{2026, 12, 16}};
  visit.allDay = true;
  visit.id = form->Link().Store()->AddEvent(visit);
  QStringList shown;
  // Set up before EditEvent, because the handler has to run while the dialog is open. It fills the
  // local list by reference, which is complete once EditEvent returns.
  WhenModal([&](QWidget* dialog) {
    Child<QCheckBox>(dialog, "CheckAllDay")->setChecked(false);
    for (const char* field : {"EditStartDate", "EditStartTime", "EditEndDate", "EditEndTime"}) {
      shown << Child<QLineEdit>(dialog, field)->text();
    }
    Child<QAbstractButton>(dialog, "BtnOK")->click();
  });
  day->EditEvent(visit);
  // The event ran from 12/14 to 12/16; the end date falls back to 12/14 and the hour is 7:00 to
  // 8:00 AM.
  EXPECT_EQ(shown, QStringList({"12/14/2026", "7:00 AM", "12/14/2026", "8:00 AM"}));
  EXPECT_EQ(Query("SELECT StartTime, EndTime, AllDayEvent FROM Events"),
            "('2026-12-14T07:00:00', '2026-12-14T08:00:00', 0)");
}

TEST_F(SmallPointsTest, SevenDayHeadingsShortenByWholeWords) {
  Seed({"cell 1"});
  auto form = Open();
  auto* day = Child<calendar::DayView>(form.get(), "VpDayView1");
  form->Link().SetDate(QDate(2026, 12, 19));
  // Widths are measured in the view's own font, so the cases hold whatever font the machine has.
  // Each width is its text plus 2 pixels, too narrow for the next longer form.
  const QFontMetrics metrics = day->fontMetrics();
  struct Case {
    int width;
    const char* heading;
  } cases[] = {
      {metrics.horizontalAdvance("Saturday, December 19") + 2, "Saturday, December 19"},
      {metrics.horizontalAdvance("Sat, Dec 19") + 2, "Sat, Dec 19"},
      {metrics.horizontalAdvance("Sat 19") + 2, "Sat 19"},
      {metrics.horizontalAdvance("19") + 2, "19"},
  };
  for (const Case& c : cases) EXPECT_EQ(day->FittingDayHeading(0, c.width), c.heading);
}

TEST_F(SmallPointsTest, PrintFormatEditorListsAreWideEnoughForTheirLongestName) {
  auto form = Open();
  calendar::PrintFormatEditor editor(form->Link(), form.get());
  editor.show();
  auto* list = Child<QListWidget>(&editor, "FormatList");
  // With the horizontal scroll bar switched off, a name wider than the viewport could not be
  // scrolled into view, so the width itself is checked.
  const int longest = list->fontMetrics().horizontalAdvance("DayView Format Test (landscape)");
  EXPECT_GE(list->viewport()->width(), longest + 4);
  EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

}  // namespace
}  // namespace qbx::planner
