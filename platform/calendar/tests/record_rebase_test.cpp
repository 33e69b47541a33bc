#include "platform/calendar/core/record_rebase.h"

#include <gtest/gtest.h>

namespace qbx::calendar {
namespace {

// Each field goes its own way: typed here wins, left as read takes what the
// other planner stored, both the same stays.
TEST(RecordRebase, TypedFieldsWinTheRestIsTakenAsStored) {
  Event read;
  read.id = 7;
  read.description = "Setup fixture";
  read.start = {{2026, 12, 12}, 8, 30};
  read.end = {{2026, 12, 12}, 11, 0};
  Event stored = read;
  stored.description = "Setup fixture - REV B";
  stored.end = {{2026, 12, 12}, 13, 30};
  stored.category = 3;
  Event typed = read;
  typed.notes = "Torque 45 Nm";
  typed.category = 3;
  typed.end = {{2026, 12, 12}, 12, 0};
  const Event out = Rebase(read, stored, typed);
  EXPECT_EQ(out.description, "Setup fixture - REV B");
  EXPECT_EQ(out.notes, "Torque 45 Nm");
  EXPECT_EQ(out.end, (DateTime{{2026, 12, 12}, 12, 0}));  // typed over the other's
  EXPECT_EQ(out.category, 3);
  EXPECT_EQ(out.id, 7);

  Contact c;
  c.company = "Hartwell";
  c.workPhone = "555-0100";
  Contact cStored = c, cTyped = c;
  cStored.workPhone = "555-0199";
  cTyped.email = "sales@hartwell.example";
  const Contact merged = Rebase(c, cStored, cTyped);
  EXPECT_EQ(merged.workPhone, "555-0199");
  EXPECT_EQ(merged.email, "sales@hartwell.example");
}

// A task's completion day goes with its check mark, from whichever side set it.
TEST(RecordRebase, ATaskKeepsItsCompletionDayWithItsMark) {
  Task read;
  read.description = "Order collets";
  Task stored = read;
  stored.complete = true;
  stored.completedOn = Date{2026, 12, 10};
  Task typed = read;
  typed.details = "ER32, 2 sets";
  Task out = Rebase(read, stored, typed);
  EXPECT_TRUE(out.complete);
  EXPECT_EQ(out.completedOn, (Date{2026, 12, 10}));
  EXPECT_EQ(out.details, "ER32, 2 sets");

  typed = read;
  typed.complete = true;
  typed.completedOn = Date{2026, 12, 13};
  stored = read;
  stored.description = "Order collets ER40";
  out = Rebase(read, stored, typed);
  EXPECT_TRUE(out.complete);
  EXPECT_EQ(out.completedOn, (Date{2026, 12, 13}));
  EXPECT_EQ(out.description, "Order collets ER40");
}

}  // namespace
}  // namespace qbx::calendar
