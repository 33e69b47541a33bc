/*
 * Deletes, erases and recolours entities on the user's word. Each command asks or picks first,
 * then changes the drawing, marks it modified and puts the idle prompt back, which also happens
 * when the user declines. Recolouring shows the shared colour picker and reads the choice back by
 * option name, so the picker and its reader must build those names the same way.
 */
#include "geometry/core/modify_commands.h"

#include <string>
#include <utility>

#include "shell/core/numeric_helpers.h"
#include "geometry/core/tables.h"
#include "geometry/core/waits.h"

namespace qbx::geometry {

namespace {
constexpr int kColorGroup = 1;
// Option names count from 0 and colours from 1: colour 5 is "Option3D1(4)".
std::string ColorOption(int color) { return "Option3D1(" + std::to_string(color - 1) + ")"; }
}  // namespace

void DeleteAllGeometryCommand(Drawing& drawing, WindowSeam& window) {
  // No is passed as the default answer, and anything but Yes leaves the drawing alone.
  const shell::MessageAnswer answer = window.Prompter().Message(
      "Are you Sure you want to delete All Geometry", shell::MessageButtons::YesNo,
      shell::MessageIcon::Critical, "", shell::MessageAnswer::No);
  if (answer != shell::MessageAnswer::Yes) {
    ResetPrompt(window);
    return;
  }
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    // The slot is read through the const view first, so the non-const index is used only for slots
    // that change. Freeing sets the kind and leaves the other fields.
    if (std::as_const(drawing.Entities)[slot].Used()) drawing.Entities[slot].Kind = entity_kind::kFree;
  }
  window.Redraw();
  drawing.State.Modified = true;
  ResetPrompt(window);
}

void DeleteLastGeometryCommand(Drawing& drawing, WindowSeam& window) {
  DrawingState& s = drawing.State;
  if (s.LastEntitySlot < 1) {
    window.Prompter().Message("Last Geometry Already Deleted");
    ResetPrompt(window);
    return;
  }
  EraseEntity(drawing, window, s.LastEntitySlot);
  // With -1 here a second call stops at the test above instead of reaching an older entity.
  s.LastEntitySlot = -1;
  // Taking an entity back changes the drawing as much as adding it did.
  s.Modified = true;
  ResetPrompt(window);
}

void EraseEntitiesCommand(Drawing& drawing, WindowSeam& window) {
  window.SetPrompt("Select the Entity to Erase, press the Right Mouse Button When Done");
  int slot = 0;
  while (PickEntity(drawing, window, slot)) {
    EraseEntity(drawing, window, slot);
    drawing.State.Modified = true;
  }
  ResetPrompt(window);
}

DialogModel& StdcolorsModel() {
  // The same model is shown each time and nothing here clears it, so an earlier choice can still
  // be set when the picker opens again.
  static DialogModel model = [] {
    DialogModel m;
    m.name = kStdcolorsForm;
    m.caption = "Color Selection";
    DialogControl frame;
    frame.name = "Frame3D1";
    frame.kind = DialogControl::Kind::Frame;
    frame.caption = "Standard Colors";
    m.controls.push_back(frame);
    for (int color = 1; color <= 15; ++color) {
      DialogControl option;
      option.name = ColorOption(color);
      option.kind = DialogControl::Kind::Option;
      option.caption = "COLOR # " + shell::SignedNumberText(color);
      option.group = kColorGroup;
      m.controls.push_back(option);
    }
    return m;
  }();
  return model;
}

int ChosenColor(const DialogModel& model) {
  const std::string chosen = model.ChosenOption(kColorGroup);
  for (int color = 1; color <= 15; ++color) {
    if (chosen == ColorOption(color)) return color;
  }
  return 0;
}

void ColorCommand(Drawing& drawing, WindowSeam& window) {
  DialogModel& picker = StdcolorsModel();
  const DialogResult result = window.ShowDialog(picker);
  const bool ok = result.IsOk(picker);
  const int color = ChosenColor(picker);
  // Without a chosen colour there is nothing to recolour with.
  if (!ok || color == 0) {
    ResetPrompt(window);
    return;
  }
  window.SetPrompt("Select the Entity to Change Color, press the Right Mouse Button When Done");
  int slot = 0;
  while (PickEntity(drawing, window, slot)) {
    drawing.State.Modified = true;
    Entity& e = drawing.Entities[slot];
    // The colour is 1 to 15 at this point, so the narrowing loses nothing.
    e.Color = static_cast<int16_t>(color);
    window.DrawEntity(e);
  }
  ResetPrompt(window);
}

}  // namespace qbx::geometry
