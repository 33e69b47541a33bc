#pragma once
// A Qt dialog shown for a DialogModel: the model's captions, texts and flags
// go onto the dialog's children of the same object names before it shows,
// and what the user typed and chose goes back into the model after it
// closed. Frames are group boxes, fields line edits, options radio buttons,
// check boxes, buttons push buttons and labels labels.
#include "geometry/core/dialog_model.h"

class QWidget;

namespace qbx::geometry {

void ApplyModelToWidgets(const DialogModel& model, QWidget* dialog);
void ReadWidgetsIntoModel(QWidget* dialog, DialogModel& model);

}  // namespace qbx::geometry
