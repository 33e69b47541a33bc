/*
 * Switches the registered boxes between their inch and millimetre first texts when the program's
 * units change, overwriting what they hold; otherwise it leaves them alone.
 */
#include "generators/ui/unit_first_values.h"

#include <QLineEdit>

#include "shell/core/program_state.h"

namespace qbx::generators {

void UnitFirstValues::Add(QLineEdit* box, const char* mm) {
  entries_.push_back({box, box->text(), QString::fromLatin1(mm)});
}

void UnitFirstValues::Follow() {
  const bool metric = shell::Program().MetricUnits;
  if (metric == metric_) return;
  metric_ = metric;
  for (const Entry& e : entries_) {
    if (e.box) e.box->setText(metric ? e.mm : e.inch);
  }
}

}  // namespace qbx::generators
