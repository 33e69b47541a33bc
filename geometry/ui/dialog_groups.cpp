/*
 * Fills the presenter table by calling the registration function of each dialog group, behind a
 * flag that makes repeated calls return at once.
 */
#include "geometry/ui/dialog_groups.h"

#include "geometry/ui/document_dialogs.h"
#include "geometry/ui/modify_inquire_presenters.h"
#include "geometry/ui/coordinate_entry_dialog.h"
#include "geometry/ui/toolpath_dialogs.h"

namespace qbx::geometry {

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
