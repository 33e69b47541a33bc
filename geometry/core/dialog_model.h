#pragma once
// The state of one of the geometry window's dialogs as plain data: its
// controls with their captions, texts, enabled and visible flags and option
// choices. Commands configure a model, hand it to the window seam to show,
// and read the user's answers back from it; the window binds a real dialog to
// the model, the scripted window types queued answers into it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qbx::geometry {

struct DialogControl {
  enum class Kind { Field, Option, Check, Button, Label, Frame };
  std::string name;  // the control name ("Text1", "Babs", "Frame3D1")
  Kind kind = Kind::Field;
  std::string caption;
  std::string text;  // a field's text
  bool enabled = true;
  bool visible = true;
  bool checked = false;     // options and check boxes
  int group = 0;            // options of one group exclude each other
  bool expression = false;  // a field evaluated as an expression when left
};

struct DialogModel {
  std::string name;     // the form's name ("Ecoords")
  std::string caption;  // its title
  int helpContext = 0;
  std::string okButton = "Bok";
  std::string cancelButton = "Bcancel";
  std::vector<DialogControl> controls;
  // Run when OK is pressed, after the fields were checked: false keeps the
  // dialog open (the check has told the user why). A refusing check may name
  // the field at fault in refusedField: the dialog selects it for a new entry.
  std::function<bool(DialogModel& model)> acceptOk;
  std::string refusedField;

  DialogControl* Find(std::string_view control);
  const DialogControl* Find(std::string_view control) const;
  // The control of that name; throws std::out_of_range when there is none.
  DialogControl& At(std::string_view control);
  const DialogControl& At(std::string_view control) const;
  // Checks an option and clears the other options of its group.
  void Choose(std::string_view option);
  // The checked option of a group, or an empty text.
  std::string ChosenOption(int group) const;
};

// A control as a model lists it; the flags not given keep their defaults.
DialogControl MakeControl(std::string name, DialogControl::Kind kind, std::string caption,
                          std::string text = {}, bool expression = false, bool enabled = true,
                          bool checked = false, int group = 0);

// What closed a dialog: the name of the button pressed. The close box and
// Esc answer the model's cancel button.
struct DialogResult {
  std::string button;
  bool IsOk(const DialogModel& model) const { return button == model.okButton; }
};

}  // namespace qbx::geometry
