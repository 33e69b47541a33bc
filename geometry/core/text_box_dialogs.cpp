/*
 * Describes the text and box dialogs as data and keeps one shared model of each. The Make
 * functions build a fresh model with the starting values; the accessors call them when no instance
 * exists yet and otherwise hand back the kept one, so edits made through the returned reference
 * persist until ResetTextBoxDialogs.
 */
#include "geometry/core/text_box_dialogs.h"

#include <memory>

#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

namespace {

using Kind = DialogControl::Kind;

// Returns the holder itself by reference, not the model, so that the accessor can fill it and the
// reset can empty it.
std::unique_ptr<DialogModel>& TextInstance() {
  static std::unique_ptr<DialogModel> instance;
  return instance;
}

std::unique_ptr<DialogModel>& BoxInstance() {
  static std::unique_ptr<DialogModel> instance;
  return instance;
}

}  // namespace

DialogModel MakeTextDialogModel() {
  DialogModel m;
  m.name = kTextDialogForm;
  m.caption = "Text Properties";
  m.helpContext = kTextDialogHelpContext;
  // The OK and Cancel entries are control names, not captions, and must match buttons added below.
  m.okButton = "Command1";
  m.cancelButton = "Command2";
  m.controls.push_back(MakeControl("Xpos", Kind::Field, "-X- Position", "", true));
  m.controls.push_back(MakeControl("Ypos", Kind::Field, "-Y- Position", "", true));
  m.controls.push_back(MakeControl("Texthigh", Kind::Field, "Text Height", "0.25", true));
  // The label beside it reads "Font Name"; its own caption is the font.
  m.controls.push_back(MakeControl("TFontname", Kind::Label, ""));
  m.controls.push_back(MakeControl("edittext", Kind::Field, "Text to be Displayed"));
  m.controls.push_back(MakeControl("Command1", Kind::Button, "&Ok"));
  m.controls.push_back(MakeControl("Command2", Kind::Button, "C&ancel"));
  m.controls.push_back(MakeControl("Command3", Kind::Button, "&Help"));
  m.controls.push_back(MakeControl("Command4", Kind::Button, "Set &Font"));
  return m;
}

DialogModel& TextDialogModel() {
  std::unique_ptr<DialogModel>& instance = TextInstance();
  if (!instance) {
    instance = std::make_unique<DialogModel>(MakeTextDialogModel());
    // The chosen font and the label are set together, and only on loading; later calls leave both
    // as they are.
    TheChoices().TextFontName = "Arial";
    instance->At("TFontname").caption = TheChoices().TextFontName;
  }
  return *instance;
}

DialogModel MakeBoxDialogModel() {
  DialogModel m;
  m.name = kBoxDialogForm;
  m.caption = "Rectangle/Box";
  m.helpContext = kBoxDialogHelpContext;
  m.okButton = "Bok";
  m.cancelButton = "Bcancel";
  m.controls.push_back(MakeControl("Bwidth", Kind::Field, "Box Width", "4.0", true));
  m.controls.push_back(MakeControl("Bheight", Kind::Field, "Box Height", "2.0", true));
  m.controls.push_back(MakeControl("Bradius", Kind::Field, "Corner Radius", "0.0", true));
  m.controls.push_back(MakeControl("Bangle", Kind::Field, "Base Angle", "0.0", true));
  m.controls.push_back(MakeControl("Bok", Kind::Button, "&Ok"));
  m.controls.push_back(MakeControl("Bcancel", Kind::Button, "C&ancel"));
  m.controls.push_back(MakeControl("SSCommand1", Kind::Button, "&Help"));
  return m;
}

DialogModel& BoxDialogModel() {
  std::unique_ptr<DialogModel>& instance = BoxInstance();
  if (!instance) instance = std::make_unique<DialogModel>(MakeBoxDialogModel());
  return *instance;
}

// References obtained earlier from the two accessors dangle after this, so fetch the models again.
// The font choice itself stays until the text dialog is next loaded.
void ResetTextBoxDialogs() {
  TextInstance().reset();
  BoxInstance().reset();
}

}  // namespace qbx::geometry
