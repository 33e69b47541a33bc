#pragma once
// The geometry window's dialogs by form name ("Ecoords"): each shows its real
// Qt dialog bound to a DialogModel of the core. The window's ShowDialog looks
// the presenter up here; the dialog groups (ui/dialog_groups.h) register them.
#include <functional>
#include <string>
#include <string_view>

#include "geometry/core/dialog_model.h"

class QWidget;

namespace qbx::geometry {

using DialogPresenter = std::function<DialogResult(DialogModel& model, QWidget* parent)>;

void RegisterDialogPresenter(std::string formName, DialogPresenter presenter);
// The presenter of a form name, or null.
const DialogPresenter* FindDialogPresenter(std::string_view formName);

}  // namespace qbx::geometry
