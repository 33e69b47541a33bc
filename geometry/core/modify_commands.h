#pragma once
// The Modify menu's commands that delete, erase, edit and recolour entities.
#include "geometry/core/dialog_model.h"
#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

inline constexpr const char* kStdcolorsForm = "Stdcolors";

// Frees every entity after a Yes to the critical question; the tool path and
// LastEntitySlot stay.
void DeleteAllGeometryCommand(Drawing& drawing, WindowSeam& window);
// Erases the entity added last, once.
void DeleteLastGeometryCommand(Drawing& drawing, WindowSeam& window);
// Erases picked entities until a pick finds nothing.
void EraseEntitiesCommand(Drawing& drawing, WindowSeam& window);
// Asks a colour, then recolours picked entities.
void ColorCommand(Drawing& drawing, WindowSeam& window);

// The colour picker, kept for the program's life: the options
// "Option3D1(0)".."Option3D1(14)" stand for colours 1 to 15.
DialogModel& StdcolorsModel();
// The colour of the picker's chosen option, 0 when none is chosen.
int ChosenColor(const DialogModel& model);

}  // namespace qbx::geometry
