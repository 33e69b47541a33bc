#include "geometry/ui/dialog_presenters.h"

#include <map>

#include "geometry/ui/document_dialogs.h"
#include "geometry/ui/modify_inquire_presenters.h"
#include "geometry/ui/coordinate_entry_dialog.h"
#include "geometry/ui/toolpath_dialogs.h"

namespace qbx::geometry {

namespace {
std::map<std::string, DialogPresenter, std::less<>>& Presenters() {
  static std::map<std::string, DialogPresenter, std::less<>> presenters;
  return presenters;
}
}  // namespace

void RegisterDialogPresenter(std::string formName, DialogPresenter presenter) {
  Presenters()[std::move(formName)] = std::move(presenter);
}

const DialogPresenter* FindDialogPresenter(std::string_view formName) {
  const auto it = Presenters().find(formName);
  return it == Presenters().end() ? nullptr : &it->second;
}

void RegisterGeometryDialogs() {
  static bool done = false;
  if (done) return;
  done = true;
  // One line per dialog group.
  RegisterDocumentDialogs();
  RegisterModifyInquireDialogs();
  RegisterEcoordsDialog();
  RegisterToolPathDialogs();
}

}  // namespace qbx::geometry
