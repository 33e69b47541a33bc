/*
 * Computes the frame's restored rectangle and the Time/Date text from their arguments alone.
 */
#include "shell/core/editor_rules.h"

namespace qbx::shell {

ScreenRect RestoredFrameGeometry(double screenWidth, double screenHeight) {
  ScreenRect r;
  r.width = 0.95 * screenWidth;
  r.height = 0.75 * screenHeight;
  // Half the leftover space goes on each side: 1000 x 800 gives 950 x 600 at (25, 100).
  r.left = (screenWidth - r.width) / 2;
  r.top = (screenHeight - r.height) / 2;
  return r;
}

std::string DateTimeText(const format::DateTime& when) {
  return format::FormatDate(when, "Short Date") + " " + format::FormatDate(when, "Long Time");
}

}  // namespace qbx::shell
