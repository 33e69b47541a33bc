#pragma once
// The Tool Path dialogs on screen, each bound to its core model: the frames
// of the model become group boxes holding the controls that follow them, the
// buttons stand in a row below. OK, Cancel and Help act as in every dialog of
// the program; any other button (the spindle buttons, the cutting modes)
// closes the dialog with its own name, and the command decides what follows.
#include <QPointer>

#include <string>

#include "geometry/core/dialog_model.h"
#include "geometry/ui/model_dialog.h"

namespace qbx::geometry {

class ToolPathDialog : public ModelDialog {
  Q_OBJECT

 public:
  // Lays out the controls of model (its first state).
  ToolPathDialog(const DialogModel& model, QWidget* parent = nullptr);

  // Present (ModelDialog) writes the user's texts and choices back after
  // any button, Cancel and the close box too.

 protected:
  void CloseBoxPressed() override;

 private:
  std::string cancelButton_;
};

// "Tool Path Settings".
class QtToolPathSettingsDialog : public ToolPathDialog {
  Q_OBJECT
 public:
  using ToolPathDialog::ToolPathDialog;
};
// "-Z- Axis Control".
class QtZAxisDialog : public ToolPathDialog {
  Q_OBJECT
 public:
  using ToolPathDialog::ToolPathDialog;
};
// "Tool Motion - Tangent to 1".
class QtTangentToOneDialog : public ToolPathDialog {
  Q_OBJECT
 public:
  using ToolPathDialog::ToolPathDialog;
};
// "Select the Cutting Mode": four buttons and no close box.
class QtCuttingModeDialog : public ToolPathDialog {
  Q_OBJECT
 public:
  explicit QtCuttingModeDialog(const DialogModel& model, QWidget* parent = nullptr);
};
// "Drill Selected Points/Arcs", modeless; its close box unloads it.
class QtDrillSelectedDialog : public ToolPathDialog {
  Q_OBJECT
 public:
  explicit QtDrillSelectedDialog(const DialogModel& model, QWidget* parent = nullptr);
};

// Registers the presenters of the five dialogs.
void RegisterToolPathDialogs();

}  // namespace qbx::geometry
