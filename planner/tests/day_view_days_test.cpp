// The day view over seven days with events that start before, end at a
// midnight, last no time or run over several days: each shows, is selected
// and is deleted only on the days it covers.
#include <QSlider>

#include "platform/calendar/ui/calendar_link.h"
#include "platform/calendar/ui/day_view.h"
#include "platform/calendar/ui/month_view.h"
#include "planner/tests/planner_window_fixture.h"

namespace qbx::planner {
namespace {

using calendar::DateTime;
using calendar::Event;
using shell::MessageAnswer;
using shell::testing::Child;
using shell::testing::WhenModal;

Event Stored(SqliteStore& store, const char* title, DateTime start, DateTime end,
             bool allDay = false) {
  Event e;
  e.resourceId = 1;
  e.description = title;
  e.start = start;
  e.end = end;
  e.allDay = allDay;
  e.id = store.AddEvent(e);
  return e;
}

class DayViewDaysTest : public testing::PlannerWindowTest {};

TEST_F(DayViewDaysTest, EventsShowAndAreDeletedOnlyOnTheDaysTheyCover) {
  Seed({"cell 1"});
  struct Case {
    Event event;
    std::vector<int> days;  // of the seven shown from Sunday 12/13
  };
  std::vector<Case> cases;
  {
    SqliteStore store(File());
    cases = {
        {Stored(store, "Spindle PM - vendor on site", {{2026, 12, 14}}, {{2026, 12, 16}}, true),
         {1, 2}},
        {Stored(store, "Lights-out run 4471-A", {{2026, 12, 16}, 22}, {{2026, 12, 18}, 6}),
         {3, 4, 5}},
        {Stored(store, "Ended before", {{2026, 12, 12}, 20}, {{2026, 12, 12}, 23}), {}},
        {Stored(store, "Ends at midnight", {{2026, 12, 18}, 20}, {{2026, 12, 19}}), {5}},
        {Stored(store, "No length", {{2026, 12, 17}, 9}, {{2026, 12, 17}, 9}), {4}},
    };
  }
  auto form = Open();
  auto* day = Child<calendar::DayView>(form.get(), "VpDayView1");
  Child<QSlider>(form.get(), "TrackBar1")->setValue(7);
  form->Link().SetDate(QDate(2026, 12, 13));
  day->resize(700, 600);
  day->ScrollToHour(0);
  for (const Case& c : cases) {
    EXPECT_EQ(day->DaysShowing(c.event.id), c.days) << c.event.description;
  }
  auto* month = Child<calendar::MonthView>(form.get(), "VpMonthView1");
  for (int d = 12; d <= 19; ++d) {
    EXPECT_EQ(month->HasEvents({2026, 12, d}), d == 12 || (d >= 14 && d <= 18)) << d;
  }

  // The empty 12:00 am slot of Saturday 12/19: nothing is selected, Delete
  // asks nothing and deletes nothing, a double click adds a new event there.
  const QPoint saturdayMidnight = day->SlotPoint(6, 0, 0);
  QTest::mouseClick(day->viewport(), Qt::LeftButton, {}, saturdayMidnight);
  EXPECT_EQ(day->SelectedEvent(), calendar::kNoRecord);
  QTest::keyClick(day, Qt::Key_Delete);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(Query("SELECT COUNT(*) FROM Events"), "(5,)");
  QString opened;
  WhenModal([&](QWidget* dialog) {
    opened = Child<QLineEdit>(dialog, "EditDescription")->text() + "|" +
             Child<QLineEdit>(dialog, "EditStartDate")->text() + " " +
             Child<QLineEdit>(dialog, "EditStartTime")->text();
    static_cast<QDialog*>(dialog)->reject();
  });
  QTest::mouseDClick(day->viewport(), Qt::LeftButton, {}, saturdayMidnight);
  EXPECT_EQ(opened, "|12/19/2026 12:00 AM");
  // Under an all-day event the slots are empty too: the event sits in the band.
  QTest::mouseClick(day->viewport(), Qt::LeftButton, {}, day->SlotPoint(1, 0, 0));
  EXPECT_EQ(day->SelectedEvent(), calendar::kNoRecord);

  // Delete names the event with its own times.
  const Event& run = cases[1].event;
  QTest::mouseClick(day->viewport(), Qt::LeftButton, {}, day->EventRect(run.id).center());
  ASSERT_EQ(day->SelectedEvent(), run.id);
  prompter_.QueueMessage(MessageAnswer::No);
  QTest::keyClick(day, Qt::Key_Delete);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0],
            "Delete \"Lights-out run 4471-A\", 12/16/2026 10:00 PM to 12/18/2026 6:00 AM?");
  const Event& visit = cases[0].event;
  QTest::mouseClick(day->viewport(), Qt::LeftButton, {}, day->EventRect(visit.id).center());
  ASSERT_EQ(day->SelectedEvent(), visit.id);
  prompter_.QueueMessage(MessageAnswer::Yes);
  QTest::keyClick(day, Qt::Key_Delete);
  EXPECT_EQ(Messages().back(),
            "Delete \"Spindle PM - vendor on site\", 12/14/2026 to 12/15/2026, all day?");
  EXPECT_EQ(Query("SELECT COUNT(*) FROM Events WHERE RecordID = " + QString::number(visit.id)),
            "(0,)");
  EXPECT_EQ(Query("SELECT COUNT(*) FROM Events"), "(4,)");
}

}  // namespace
}  // namespace qbx::planner
