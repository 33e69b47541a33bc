#pragma once
// The View menu's "&Spc Chart" opens the X-bar/R chart window through this
// hook; until a chart window registers itself the item says that the chart
// is not available yet.
#include <functional>

namespace qbx::spreadsheet::ui {

// Sets the opener (an empty function removes it).
void SetSpcChartOpener(std::function<void()> opener);
// The opener, empty while none is set.
const std::function<void()>& SpcChartOpener();

}  // namespace qbx::spreadsheet::ui
