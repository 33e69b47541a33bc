// A tool window steps off the line it points at: above or below, whichever is
// nearer and fits on the screen, never across it.
#include "shell/ui/clear_of_text.h"

#include <gtest/gtest.h>

#include <QRect>

namespace qbx::shell {
namespace {

// One placement: the window's frame, the text line it must not cover, and the top left corner it
// should end at. The size is expected to stay the same.
struct ClearCase {
  const char* what;
  QRect frame;
  QRect line;
  QPoint expected;
};

TEST(PositionClearOfTest, StepsOffTheLineToTheNearerSideThatFits) {
  const QRect screen(0, 0, 1000, 800);
  // The window keeps 8 pixels from the line. In the second case the frame's top is 250 and the
  // line's is 330: going above means 330 - 8 - 100 = 222, a move of 28, while below would be 354,
  // a move of 104, so above wins.
  const ClearCase cases[] = {
      {"not over the line: stays", QRect(100, 100, 300, 100), QRect(0, 300, 1000, 16),
       QPoint(100, 100)},
      {"line in its lower part: just above", QRect(100, 250, 300, 100), QRect(0, 330, 1000, 16),
       QPoint(100, 330 - 8 - 100)},
      {"line in its upper part: just below", QRect(100, 250, 300, 100), QRect(0, 260, 1000, 16),
       QPoint(100, 276 + 8)},
      {"no room above: below", QRect(100, 20, 300, 100), QRect(0, 100, 1000, 16),
       QPoint(100, 116 + 8)},
      {"no room below: above", QRect(100, 690, 300, 100), QRect(0, 700, 1000, 16),
       QPoint(100, 700 - 8 - 100)},
      {"no room either side: the larger side, on screen", QRect(100, 300, 300, 500),
       QRect(0, 350, 1000, 16), QPoint(100, 800 - 500)},
      {"left edge kept inside the screen", QRect(900, 250, 300, 100), QRect(0, 330, 1000, 16),
       QPoint(700, 222)},
      {"nothing to avoid", QRect(100, 250, 300, 100), QRect(), QPoint(100, 250)},
  };
  for (const ClearCase& c : cases) {
    const QPoint at = PositionClearOf(c.frame, c.line, screen);
    EXPECT_EQ(at, c.expected) << c.what;
    const QRect moved(at, c.frame.size());
    // Leaves out the two cases that cannot meet these checks: the 500 high frame, which fits on
    // neither side and ends up across the line, and the empty line.
    if (c.line.isValid() && c.frame.height() < 300) {
      EXPECT_FALSE(moved.intersects(c.line)) << c.what;
      EXPECT_TRUE(screen.contains(moved)) << c.what;
    }
  }
}

}  // namespace
}  // namespace qbx::shell
