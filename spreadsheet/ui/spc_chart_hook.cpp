/*
 * Keeps the one opener in a function-local static, built on first use, so registering it needs no
 * initialisation order.
 */
#include "spreadsheet/ui/spc_chart_hook.h"

namespace qbx::spreadsheet::ui {

namespace {
std::function<void()>& Opener() {
  static std::function<void()> opener;
  return opener;
}
}  // namespace

void SetSpcChartOpener(std::function<void()> opener) { Opener() = std::move(opener); }
const std::function<void()>& SpcChartOpener() { return Opener(); }

}  // namespace qbx::spreadsheet::ui
