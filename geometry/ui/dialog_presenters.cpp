/*
 * Keeps one map from form names to presenters, which registration writes and lookup reads.
 */
#include "geometry/ui/dialog_presenters.h"

#include <map>

namespace qbx::geometry {

namespace {
std::map<std::string, DialogPresenter, std::less<>>& Presenters() {
  static std::map<std::string, DialogPresenter, std::less<>> presenters;
  return presenters;
}
}  // namespace

void RegisterDialogPresenter(std::string formName, DialogPresenter presenter) {
  // Registering a name again replaces its earlier presenter.
  Presenters()[std::move(formName)] = std::move(presenter);
}

const DialogPresenter* FindDialogPresenter(std::string_view formName) {
  // std::less<> allows the search without building a string; the address returned stays valid
  // while other names are added.
  const auto it = Presenters().find(formName);
  return it == Presenters().end() ? nullptr : &it->second;
}

}  // namespace qbx::geometry
