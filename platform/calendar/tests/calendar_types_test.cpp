/*
 * Checks the category table, the validation of events and resources, and the overdue rule for
 * tasks. The validation tests look at whether an error comes back, not at its wording.
 */
#include "platform/calendar/core/calendar_types.h"

#include <gtest/gtest.h>

namespace qbx::calendar {
namespace {

TEST(CalendarTypesTest, TenCategoriesWithTheirColoursAndNames) {
  const std::uint32_t colours[] = {0x000080, 0xFF0000, 0xFFFF00, 0x00FF00, 0x800080,
                                   0x008080, 0xFF00FF, 0x808000, 0x00FFFF, 0x800000};
  for (int i = 0; i < kCategoryCount; ++i) {
    EXPECT_EQ(Categories()[i].rgb, colours[i]);
    EXPECT_EQ(std::string(Categories()[i].description), "Category " + std::to_string(i));
  }
  // Numbers outside the table take the nearest end: -3 gives category 0 and 42 gives category 9.
  EXPECT_EQ(CategoryOf(-3).rgb, 0x000080u);
  EXPECT_EQ(CategoryOf(42).rgb, 0x800000u);
}

TEST(CalendarTypesTest, EventsEndingBeforeTheyStartOrWithBadFieldsAreRefused) {
  Event ok;
  ok.start = {{2026, 5, 4}, 9, 0, 0};
  // An event may end at the moment it starts; one minute less is the first case refused below.
  ok.end = ok.start;
  EXPECT_FALSE(Validate(ok).has_value());
  // Each case spoils a fresh copy of the valid event, so a refusal comes from that change. April
  // 31 still lies before the end in May, which keeps the order of the times out of that case.
  struct Case {
    const char* name;
    void (*spoil)(Event&);
  } cases[] = {
      {"end before start", [](Event& e) { e.end = AddMinutes(e.start, -1); }},
      {"bad start", [](Event& e) { e.start.date.day = 31; e.start.date.month = 4; }},
      {"bad end", [](Event& e) { e.end.hour = 25; }},
      {"category", [](Event& e) { e.category = 10; }},
      {"advance", [](Event& e) { e.alarmAdvanceMinutes = -5; }},
  };
  for (const Case& c : cases) {
    Event e = ok;
    c.spoil(e);
    EXPECT_TRUE(Validate(e).has_value()) << c.name;
  }
}

TEST(CalendarTypesTest, AResourceWithoutADescriptionIsRefused) {
  for (const char* blank : {"", " ", "\t \r\n"}) {
    EXPECT_TRUE(Validate(Resource{1, blank, "notes"}).has_value()) << '"' << blank << '"';
  }
  EXPECT_FALSE(Validate(Resource{1, "Lathe 1", ""}).has_value());
}

TEST(CalendarTypesTest, OverdueOnlyWhenOpenAndDueBeforeToday) {
  Task t;
  const Date today{2026, 6, 10};
  // A task without a due date is not overdue, and neither is one due today.
  EXPECT_FALSE(IsOverdue(t, today));
  t.dueDate = Date{2026, 6, 10};
  EXPECT_FALSE(IsOverdue(t, today));
  t.dueDate = Date{2026, 6, 9};
  EXPECT_TRUE(IsOverdue(t, today));
  t.complete = true;
  EXPECT_FALSE(IsOverdue(t, today));
}

}  // namespace
}  // namespace qbx::calendar
