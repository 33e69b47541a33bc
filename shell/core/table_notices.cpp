/*
 * Holds weak references to callbacks in one list for the whole program; the returned subscription
 * owns the callback, so dropping it ends the listening.
 */
#include "shell/core/table_notices.h"

#include <vector>

namespace qbx::shell {
namespace {

std::vector<std::weak_ptr<std::function<void()>>>& Listeners() {
  static std::vector<std::weak_ptr<std::function<void()>>> listeners;
  return listeners;
}

}  // namespace

TablesReplacedSubscription OnTablesReplaced(std::function<void()> listener) {
  auto shared = std::make_shared<std::function<void()>>(std::move(listener));
  auto& all = Listeners();
  std::erase_if(all, [](const auto& w) { return w.expired(); });
  all.push_back(shared);
  return TablesReplacedSubscription(std::move(shared));
}

void NotifyTablesReplaced() {
  // A copy: a listener may subscribe or end its subscription meanwhile.
  const auto listeners = Listeners();
  // lock() keeps a callback alive while it runs, even if it resets its own subscription.
  for (const auto& weak : listeners)
    if (auto listener = weak.lock()) (*listener)();
}

}  // namespace qbx::shell
