#pragma once
// The tool path dialogs as models. Each is built on its first use and then
// only hidden, so the options keep their state from one use to the next;
// the drilling of selected geometry is the exception: its close box unloads
// it and its next showing starts from the defaults.
#include <cstdint>

#include "geometry/core/dialog_model.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

inline constexpr int kToolPathSettingsHelp = 69;
inline constexpr int kZAxisHelp = 72;
inline constexpr int kTangentToOneHelp = 41;
inline constexpr int kDrillSelectedHelp = 68;

// Option groups.
inline constexpr int kToolImageGroup = 1;
inline constexpr int kMachiningGroup = 2;
inline constexpr int kCompensationGroup = 3;
inline constexpr int kDirectionGroup = 1;
inline constexpr int kSelectionGroup = 1;

// "Tool Path Settings": the five fields, the tool image, the machining mode
// and the lathe compensation. Captions and enabling follow the machine.
DialogModel& ToolPathSettingsDialog();
// The compensation option of a choice 0..4 and back ("Bnone" .. "Bidb"; any
// other option state gives 4, as the dialog's OK does).
const char* CompensationOption(int choice);
int16_t CompensationChoice(const DialogModel& settings);

// "-Z- Axis Control"; its label starts from the drawing's state the first
// time.
DialogModel& ZAxisDialog(const DrawingState& state);
// Label1 from the drawing's SpindleUp, ZClear and ZDepth.
void RefreshSpindleLabel(DialogModel& zaxis, const DrawingState& state);

// "Tool Motion - Tangent to 1".
DialogModel& TangentToOneDialog();

// "Select the Cutting Mode": four buttons, no Cancel. A fresh model each time
// (loading it sets CutMode 1).
DialogModel CuttingModeDialog();

// "Drill Selected Points/Arcs" with its kept radius and method.
struct DrillSelectedDialogState {
  DialogModel model;
  float radius = 0.25f;
  int16_t method = 0;  // 0 until the first OK with an option selected
};
DrillSelectedDialogState& DrillSelectedDialog();
// The close box: the next showing starts from the defaults.
void UnloadDrillSelectedDialog();
// The name of the close box "button" of the drilling dialog.
inline constexpr const char* kCloseBox = "Form_Close";

// Forgets every tool path dialog (tests).
void ResetToolPathDialogs();

}  // namespace qbx::geometry
