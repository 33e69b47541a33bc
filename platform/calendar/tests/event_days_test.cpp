/*
 * Checks how an event's start and end turn into calendar days, minutes within a day, label text
 * and the rows of a printed day. The tests share no state, so their order does not matter; most
 * events come from Make, and the other records are filled in by hand. Days are expected inclusive
 * at both ends, while minutes and rows are expected to end one past the last one covered. All-day
 * events are built as stored, up to the midnight after their last day.
 */
#include "platform/calendar/core/event_days.h"

#include <gtest/gtest.h>

#include "platform/calendar/core/printed_day.h"
#include "platform/calendar/core/record_label.h"

namespace qbx::calendar {
namespace {

// Takes both times as given, without checking that the end follows the start, so a case can build
// an event of no length. Parts of a time left out count as zero: a date alone is midnight, and a
// date with 22 is 10:00 PM.
Event Make(DateTime start, DateTime end, bool allDay = false) {
  Event e;
  e.start = start;
  e.end = end;
  e.allDay = allDay;
  e.description = "x";
  return e;
}

TEST(EventDaysTest, AnEventCoversTheDaysItReachesIntoAndNoOther) {
  struct Case {
    const char* name;
    Event event;
    Date firstCovered, lastCovered;
  };
  // An end at midnight does not reach into the day it names: stored to 12/16 at 0:00, the last day
  // covered is 12/15. One minute later it does. An event of no length still covers its own day,
  // even at midnight, where the end rule alone would leave it no day at all.
  const Case cases[] = {
      {"all day, stored to midnight after", Make({{2026, 12, 14}}, {{2026, 12, 16}}, true),
       {2026, 12, 14}, {2026, 12, 15}},
      {"overnight run", Make({{2026, 12, 16}, 22}, {{2026, 12, 18}, 6}), {2026, 12, 16},
       {2026, 12, 18}},
      {"ends one minute after midnight", Make({{2026, 12, 16}, 22}, {{2026, 12, 17}, 0, 1}),
       {2026, 12, 16}, {2026, 12, 17}},
      {"no length at midnight", Make({{2026, 12, 16}}, {{2026, 12, 16}}), {2026, 12, 16},
       {2026, 12, 16}},
      {"no length at noon", Make({{2026, 12, 16}, 12}, {{2026, 12, 16}, 12}), {2026, 12, 16},
       {2026, 12, 16}},
  };
  for (const Case& c : cases) {
    // The span holds day numbers, so each end is turned back into a date before it is compared.
    const DaySpan span = DaysCovered(c.event);
    EXPECT_EQ(DateFromDayNumber(span.first), c.firstCovered) << c.name;
    EXPECT_EQ(DateFromDayNumber(span.last), c.lastCovered) << c.name;
    // Covers is asked separately from DaysCovered, right at the edges, where an answer wrong by
    // one day would show.
    EXPECT_FALSE(Covers(c.event, AddDays(c.firstCovered, -1))) << c.name;
    EXPECT_FALSE(Covers(c.event, AddDays(c.lastCovered, 1))) << c.name;
    EXPECT_TRUE(Covers(c.event, c.lastCovered)) << c.name;
  }
}

TEST(EventDaysTest, ThePartOnADayIsCutAtTheDaysMidnights) {
  const Event run = Make({{2026, 12, 16}, 22}, {{2026, 12, 18}, 6});
  struct Case {
    Date day;
    std::optional<std::pair<int, int>> part;
  };
  // The run gives minutes 1320 to 1440 on its first day, 0 to 1440 on the day between and 0 to 360
  // on its last. The days on either side have no part, which differs from a part of no length.
  const Case cases[] = {
      {{2026, 12, 15}, std::nullopt},
      {{2026, 12, 16}, std::pair{22 * 60, 1440}},
      {{2026, 12, 17}, std::pair{0, 1440}},
      {{2026, 12, 18}, std::pair{0, 6 * 60}},
      {{2026, 12, 19}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto part = PartOnDay(run, c.day);
    // Has to stop the test on a mismatch, because the expected part is dereferenced below whenever
    // a part came back.
    ASSERT_EQ(part.has_value(), c.part.has_value()) << c.day.day;
    if (part) {
      EXPECT_EQ(std::pair(part->start, part->end), *c.part) << c.day.day;
    }
  }
  // An event of no length keeps a part whose start and end are both minute 540, so it is not lost
  // from its day.
  const auto instant = PartOnDay(Make({{2026, 12, 16}, 9}, {{2026, 12, 16}, 9}), {2026, 12, 16});
  ASSERT_TRUE(instant);
  EXPECT_EQ(instant->start, 9 * 60);
  EXPECT_EQ(instant->end, 9 * 60);
}

TEST(EventDaysTest, LabelsNameTheEventByTitleAndItsOwnTimes) {
  Event run = Make({{2026, 12, 16}, 22}, {{2026, 12, 18}, 6});
  run.description = "Lights-out run 4471-A";
  EXPECT_EQ(EventSpanText(run),
            "\"Lights-out run 4471-A\", 12/16/2026 10:00 PM to 12/18/2026 6:00 AM");
  EXPECT_EQ(RecordLabel(run), "\"Lights-out run 4471-A\", 12/16/2026 10:00 PM");
  Event visit = Make({{2026, 12, 14}}, {{2026, 12, 16}}, true);
  visit.description = "Spindle PM";
  EXPECT_EQ(EventSpanText(visit), "\"Spindle PM\", 12/14/2026 to 12/15/2026, all day");
  // Stored to the next midnight, the visit lasts one day, and the label then names that day once
  // instead of a range.
  visit.end = {{2026, 12, 15}};
  EXPECT_EQ(EventSpanText(visit), "\"Spindle PM\", 12/14/2026, all day");
}

// The delete questions read as sentences and name the record by what it has.
TEST(EventDaysTest, DeleteQuestionsNameTheRecordInASentence) {
  Task task;
  task.description = "Order collet set ER32";
  Contact person;
  person.lastName = "Okafor";
  person.firstName = "Ada";
  person.company = "Okafor Tooling";
  // With no personal name to show, the label falls back to the company; the person above has both
  // and is named by last and first name only.
  Contact company;
  company.company = "Hartwell Grinding";
  Event setup = Make({{2026, 12, 12}, 8, 30}, {{2026, 12, 12}, 11});
  setup.description = "Setup fixture";
  struct Case {
    std::string label;
    const char* question;
  } cases[] = {
      {RecordLabel(task), "Delete the task \"Order collet set ER32\"?"},
      {RecordLabel(person), "Delete the contact \"Okafor, Ada\"?"},
      {RecordLabel(company), "Delete the contact \"Hartwell Grinding\"?"},
      {EventSpanText(setup),
       "Delete \"Setup fixture\", 12/12/2026 8:30 AM to 12/12/2026 11:00 AM?"},
  };
  for (const Case& c : cases) EXPECT_EQ(DeleteQuestion(c.label), c.question);
  // Alone, the label starts with a capital article; the question above has the same label with a
  // small one, as it stands inside the sentence.
  EXPECT_EQ(RecordLabel(company), "The contact \"Hartwell Grinding\"");
}

TEST(EventDaysTest, APrintedDayListsWhatLiesOutsideItsRowsWithItsOwnTimes) {
  Event run = Make({{2026, 12, 16}, 22}, {{2026, 12, 18}, 6});
  run.description = "run";
  Event early = Make({{2026, 12, 16}, 5}, {{2026, 12, 16}, 9});
  early.description = "early";
  Event late = Make({{2026, 12, 16}, 23}, {{2026, 12, 16}, 23, 30});
  late.description = "late";
  Event visit = Make({{2026, 12, 16}}, {{2026, 12, 17}}, true);
  visit.description = "visit";
  const std::vector<Event> events{visit, early, run, late};
  // Rows of 30 minutes from 7:00 to 22:00.
  const PrintedDay wednesday = ArrangePrintedDay(events, {2026, 12, 16}, 7 * 60, 22 * 60, 30);
  EXPECT_EQ(wednesday.above, (std::vector<std::string>{"All day  visit"}));
  // The run starts at 22:00, exactly where the rows end, so it is listed below them and gets no
  // box.
  EXPECT_EQ(wednesday.below,
            (std::vector<std::string>{"Later: 10:00 PM to next day  run",
                                      "Later: 11:00 PM to 11:30 PM  late"}));
  ASSERT_EQ(wednesday.boxes.size(), 1u);
  EXPECT_EQ(wednesday.boxes[0].label, "5:00 AM  early");  // cut by the first row
  EXPECT_EQ(wednesday.boxes[0].firstRow, 0);
  // The last row ends at 9:00, two hours after the first row begins, which makes four rows of 30
  // minutes: 0 to 3, with endRow one past them.
  EXPECT_EQ(wednesday.boxes[0].endRow, 4);
  const PrintedDay thursday = ArrangePrintedDay(events, {2026, 12, 17}, 7 * 60, 22 * 60, 30);
  ASSERT_EQ(thursday.boxes.size(), 1u);
  EXPECT_EQ(thursday.boxes[0].label, "continued  run");
  // The run fills all of Thursday, so its box takes every row: 15 hours of two rows each.
  EXPECT_EQ(thursday.boxes[0].endRow, 30);
  const PrintedDay friday = ArrangePrintedDay(events, {2026, 12, 18}, 7 * 60, 22 * 60, 30);
  EXPECT_TRUE(friday.boxes.empty());
  // On Friday the run is over at 6:00, before the first row at 7:00, so it moves to the list above
  // the rows.
  EXPECT_EQ(friday.above, (std::vector<std::string>{"Earlier: continued to 6:00 AM  run"}));
}

}  // namespace
}  // namespace qbx::calendar
