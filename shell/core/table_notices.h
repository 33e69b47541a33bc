#pragma once
// The "tables replaced" notice: the backup dialog sends it after a restore
// has put other table files in place, and every open organizer window
// receives it (and reads its table again). A window listens for as long as
// it keeps the subscription.
#include <functional>
#include <memory>

namespace qbx::shell {

class TablesReplacedSubscription {
 public:
  TablesReplacedSubscription() = default;
  explicit TablesReplacedSubscription(std::shared_ptr<std::function<void()>> listener)
      : listener_(std::move(listener)) {}
  // Ends the subscription (also when it is destroyed).
  void Reset() { listener_.reset(); }

 private:
  std::shared_ptr<std::function<void()>> listener_;
};

// Calls listener on every notice until the subscription ends.
[[nodiscard]] TablesReplacedSubscription OnTablesReplaced(std::function<void()> listener);
// Tells every listener, in the order they subscribed.
void NotifyTablesReplaced();

}  // namespace qbx::shell
