/*
 * Builds the tool path dialogs as models and keeps four of them between uses. Each slot function
 * holds one dialog in a static optional, which stays empty until the matching accessor finds it so
 * and calls the builder. The accessor returns a reference into the slot, so changes made through
 * it last until the slot is reset; a reference kept past that point dangles. Control names tie the
 * parts together: a name given in a builder is looked up again by the functions further down.
 */
#include "geometry/core/toolpath_dialogs.h"

#include <optional>

#include "geometry/core/drawing_state.h"
#include "platform/format/picture_format.h"

namespace qbx::geometry {

namespace {

using Kind = DialogControl::Kind;

DialogControl Field(const char* name, const char* text) {
  DialogControl c = MakeControl(name, Kind::Field, "", text);
  c.expression = true;
  return c;
}
DialogControl Option(const char* name, const char* caption, int group, bool checked = false) {
  DialogControl c = MakeControl(name, Kind::Option, caption);
  c.group = group;
  c.checked = checked;
  return c;
}
DialogControl Frame(const char* name, const char* caption) {
  return MakeControl(name, Kind::Frame, caption);
}
DialogControl Button(const char* name, const char* caption) {
  return MakeControl(name, Kind::Button, caption);
}

bool Lathe() { return TheChoices().LatheMode; }

// The captions and enabling given here are only a start: ToolPathSettingsDialog sets those that
// depend on the machine before it hands the model out.
DialogModel BuildSettings() {
  DialogModel m;
  m.name = "Tpathset";
  m.caption = "Tool Path Settings";
  m.helpContext = kToolPathSettingsHelp;
  m.okButton = "BBok";
  m.cancelButton = "Bcancel";
  m.controls = {
      Frame("Frame3D1", "Tool Diameter"),       Field("TTD", "0.5"),
      Frame("Frame3D2", "Stock Allowance"),     Field("TStock", "0.0"),
      Frame("Frame3D3", "Feed Rate"),           Field("Tfeed", "5.0"),
      Frame("Frame3D4", "-Z- Cutting Depth"),   Field("tzdepth", "-0.5"),
      Frame("Frame3D5", "-Z- Clearance Plane"), Field("Tzclear", "0.1"),
      Frame("Frame3D6", "Tool Image Display"),
      Option("Bton", "On", kToolImageGroup, true),
      Option("BToff", "Off", kToolImageGroup),
      Frame("Frame3D7", "Machining Mode"),
      Option("Brapid", "Rapid", kMachiningGroup),
      Option("Blinear", "Linear", kMachiningGroup, true),
      Frame("Frame3D8", "Lathe Tool Compensation"),
      Option("Bnone", "None", kCompensationGroup, true),
      Option("Bod", "OD", kCompensationGroup),
      Option("BID", "ID", kCompensationGroup),
      Option("Bodb", "OD (back turn)", kCompensationGroup),
      Option("Bidb", "ID (back turn)", kCompensationGroup),
      Button("BBok", "&Ok"),                    Button("Bcancel", "C&ancel"),
      Button("SSCommand1", "&Help"),
  };
  return m;
}

DialogModel BuildZAxis(const DrawingState& state) {
  DialogModel m;
  m.name = "Zaxiscontrol";
  m.caption = "-Z- Axis Control";
  m.helpContext = kZAxisHelp;
  m.okButton = "Bok";
  m.cancelButton = "Bcancel";
  m.controls = {
      Frame("Frame3D1", "Current -Z- Position"),
      MakeControl("Label1", Kind::Label, ""),
      Button("Bspindleup", "Spindle - UP"),
      Button("BspindleDown", "Spindle - DOWN"),
      Button("Bok", "&OK"),
      Button("Bcancel", "C&ancel"),
      Button("SSCommand1", "&Help"),
  };
  // Must come after the controls are in place, because it looks up Label1, which is created empty
  // above.
  RefreshSpindleLabel(m, state);
  return m;
}

DialogModel BuildTangentToOne() {
  DialogModel m;
  m.name = "tanto1";
  m.caption = "Tool Motion - Tangent to 1";
  m.helpContext = kTangentToOneHelp;
  // The drawing's X is the lathe's Z and the drawing's Y the lathe's X, so the two options keep
  // their names and only the captions differ.
  const bool lathe = Lathe();
  m.controls = {
      Frame("Frame3D1", "Tool Movement Direction"),
      Option("Bparx", lathe ? "Parallel to -Z-" : "Parallel to -X-", kDirectionGroup),
      Option("Bpary", lathe ? "Parallel to -X-" : "Parallel to -Y-", kDirectionGroup),
      Option("Bperpto", "Perpendicular", kDirectionGroup, true),
      Frame("Frame3D2", "Machining Mode"),
      Option("Brapid", "Rapid", kMachiningGroup),
      Option("Blinear", "Linear", kMachiningGroup, true),
      Button("Bok", "&Ok"),
      Button("Bcancel", "C&ancel"),
      Button("SSCommand1", "&Help"),
  };
  return m;
}

// No option starts checked, which agrees with method starting at 0, and the Arad text agrees with
// the default radius of 0.25. Change each pair together.
DrillSelectedDialogState BuildDrillSelected() {
  DrillSelectedDialogState d;
  DialogModel& m = d.model;
  m.name = "DrillSEL";
  m.caption = "Drill Selected Points/Arcs";
  m.helpContext = kDrillSelectedHelp;
  m.okButton = "Bok";
  // Esc and the close box unload the dialog; its Cancel button only hides it.
  m.cancelButton = kCloseBox;
  m.controls = {
      Frame("Frame3D1", "Selection Method"),
      Option("Bo1", "All Points", kSelectionGroup),
      Option("Bo2", "All Arcs", kSelectionGroup),
      Option("Bo3", "All Points && Arcs", kSelectionGroup),
      Option("Bo4", "All Arcs of Radius", kSelectionGroup),
      Field("Arad", "0.25"),
      Button("Bok", "&Ok"),
      Button("Bcancel", "&Cancel"),
      Button("SSCommand1", "&Help"),
  };
  return d;
}

std::optional<DialogModel>& SettingsSlot() {
  static std::optional<DialogModel> model;
  return model;
}
std::optional<DialogModel>& ZAxisSlot() {
  static std::optional<DialogModel> model;
  return model;
}
std::optional<DialogModel>& TangentSlot() {
  static std::optional<DialogModel> model;
  return model;
}
std::optional<DrillSelectedDialogState>& DrillSlot() {
  static std::optional<DrillSelectedDialogState> state;
  return state;
}

// The position in this array is the choice number: 0 is Bnone, 2 is BID, 4 is Bidb. Both
// conversions below depend on the order.
constexpr const char* kCompensationOptions[] = {"Bnone", "Bod", "BID", "Bodb", "Bidb"};

}  // namespace

DialogModel& ToolPathSettingsDialog() {
  std::optional<DialogModel>& slot = SettingsSlot();
  if (!slot) slot = BuildSettings();
  // The machine may have changed since the dialog was loaded: its captions
  // and enabling always follow the current one.
  const bool lathe = Lathe();
  DialogModel& m = *slot;
  m.At("Frame3D1").caption = lathe ? "Tool Radius" : "Tool Diameter";
  // Only captions and enabling are set on each call, so typed texts and chosen options survive a
  // change of machine. The depth and clearance controls are enabled for the mill, the compensation
  // controls for the lathe.
  for (const char* name : {"Frame3D4", "tzdepth", "Frame3D5", "Tzclear"}) m.At(name).enabled = !lathe;
  m.At("Frame3D8").enabled = lathe;
  for (const char* name : kCompensationOptions) m.At(name).enabled = lathe;
  return m;
}

const char* CompensationOption(int choice) {
  // Keeps the index inside the array: -1 and 7 both give Bidb.
  if (choice < 0 || choice > 4) choice = 4;
  return kCompensationOptions[choice];
}

int16_t CompensationChoice(const DialogModel& settings) {
  const std::string chosen = settings.ChosenOption(kCompensationGroup);
  // Stops before index 4, since Bidb and an unmatched name share the return below. With BID
  // chosen, the third comparison matches and gives 2.
  for (int16_t i = 0; i < 4; ++i) {
    if (chosen == kCompensationOptions[i]) return i;
  }
  return 4;
}

// The state is used only by the call that builds the dialog. Later the label keeps its text until
// RefreshSpindleLabel is called.
DialogModel& ZAxisDialog(const DrawingState& state) {
  std::optional<DialogModel>& slot = ZAxisSlot();
  if (!slot) slot = BuildZAxis(state);
  return *slot;
}

void RefreshSpindleLabel(DialogModel& zaxis, const DrawingState& state) {
  // The number picture shows at least one digit on each side of the point and at most five
  // decimals, so a ZClear of 0.1 with the spindle up reads "Spindle UP, Z = 0.1".
  zaxis.At("Label1").caption =
      state.SpindleUp != 0 ? "Spindle UP, Z = " + format::FormatNumber(state.ZClear, "##0.0####")
                           : "Spindle DOWN, Z = " + format::FormatNumber(state.ZDepth, "##0.0####");
}

DialogModel& TangentToOneDialog() {
  std::optional<DialogModel>& slot = TangentSlot();
  if (!slot) slot = BuildTangentToOne();
  return *slot;
}

DialogModel CuttingModeDialog() {
  // Building this model changes the shared choices, so call it only when the dialog is about to be
  // shown.
  TheChoices().CutMode = 1;
  DialogModel m;
  m.name = "GetCmode";
  m.caption = "Select the Cutting Mode";
  m.okButton = "";
  m.cancelButton = "";
  m.controls = {Button("Bcw", "&Cw"), Button("Bccw", "Cc&w"), Button("Blinear", "&Linear"),
                Button("Brapid", "&Rapid")};
  return m;
}

// The radius and method live beside the model and go back to their defaults together with it.
DrillSelectedDialogState& DrillSelectedDialog() {
  std::optional<DrillSelectedDialogState>& slot = DrillSlot();
  if (!slot) slot = BuildDrillSelected();
  return *slot;
}

void UnloadDrillSelectedDialog() { DrillSlot().reset(); }

void ResetToolPathDialogs() {
  SettingsSlot().reset();
  ZAxisSlot().reset();
  TangentSlot().reset();
  DrillSlot().reset();
}

}  // namespace qbx::geometry
