#include "geometry/ui/modify_inquire_presenters.h"

#include <string>

#include "core/program_state.h"
#include "geometry/core/inquire_commands.h"
#include "geometry/core/modify_commands.h"
#include "geometry/ui/dialog_presenters.h"
#include "ui/results_form.h"
#include "ui/stdcolors.h"

namespace qbx::geometry {

void RegisterModifyInquireDialogs() {
  RegisterDialogPresenter(kStdcolorsForm, [](DialogModel& model, QWidget*) -> DialogResult {
    // The shared picker keeps its own last choice between uses.
    const int color = shell::Stdcolors::Pick(0);
    if (shell::Program().DialogOK != -1 || color == 0) return {model.cancelButton};
    model.Choose("Option3D1(" + std::to_string(color - 1) + ")");
    return {model.okButton};
  });
  RegisterDialogPresenter(kResultsForm, [](DialogModel& model, QWidget* parent) -> DialogResult {
    shell::ResultsForm::Show(model.At("Text1").text, parent);
    return {model.okButton};
  });
}

}  // namespace qbx::geometry
