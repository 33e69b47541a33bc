/*
 * Fits one shared dialog model to each command that asks for values. A constant row names which of
 * the first four fields are used and what the lower two frames hold. ConfigureEcoords writes the
 * row onto the model, the window shows it, and RestoreEcoords takes back changed labels and
 * visibility. Texts and option choices are left alone by the restore, which is why callers can
 * read them through EcoordsValue and EcoordsAbsolute after the dialog has closed. They must do so
 * before the next command overwrites them.
 */
#include "geometry/core/ecoords.h"

#include <cmath>
#include <limits>
#include <memory>

#include "shell/core/numeric_helpers.h"
#include "platform/format/picture_format.h"

namespace qbx::geometry {

namespace {

using Kind = DialogControl::Kind;

// Every field of the dialog takes an expression.
DialogControl Control(std::string name, Kind kind, std::string caption, std::string text = {},
                      int group = 0) {
  return MakeControl(std::move(name), kind, std::move(caption), std::move(text),
                     kind == Kind::Field, true, false, group);
}

// Holds the pointer in a function-local static, so it is ready at the first call whatever the
// start-up order. A null pointer means the model is not built yet, and the reference lets
// ResetEcoordsModel return it to that state.
std::unique_ptr<DialogModel>& Instance() {
  static std::unique_ptr<DialogModel> instance;
  return instance;
}

// Field and frame numbers count from 1. The result must match a control name given in
// MakeEcoordsModel, because controls are looked up by name.
std::string FieldName(int n) { return "Text" + std::to_string(n); }
std::string FrameName(int n) { return "Frame3D" + std::to_string(n); }

// Gives the lathe wording of a frame: its own lathe caption when the row has one, else the normal
// caption with the axis swapped. "-Y- Start Coordinate" becomes "-Z- Start Coordinate", while "-X-
// Offset" stays as it is.
std::string LatheCaption(const EcoordsFrame& frame) {
  if (!frame.latheCaption.empty()) return std::string(frame.latheCaption);
  std::string caption(frame.caption);
  // Searching backwards from position 0 can match only at the very start, so a "-Y-" further into
  // the caption is not touched.
  if (caption.rfind("-Y-", 0) == 0) caption.replace(0, 3, "-Z-");
  return caption;
}

// Switches each pair as a whole and leaves the checked marks alone, so a disabled pair still
// reports its last choice.
void SetOptionsEnabled(DialogModel& m, bool coordinateMode, bool machiningMode) {
  m.At("Babs").enabled = coordinateMode;
  m.At("Binc").enabled = coordinateMode;
  m.At("Brapid").enabled = machiningMode;
  m.At("Blinear").enabled = machiningMode;
}

}  // namespace

DialogModel MakeEcoordsModel() {
  DialogModel m;
  m.name = kEcoordsForm;
  m.caption = "Enter Coordinates";
  m.helpContext = kEcoordsHelpContext;
  m.okButton = "Bok";
  m.cancelButton = "Bcancel";
  m.controls.push_back(Control("Panel3D1", Kind::Frame, ""));
  const char* captions[] = {"-X-", "-Y-", "-XX-", "-YY-"};
  // Frame n and field n belong together: at i = 3 this adds Frame3D3 with "-XX-" and Text3 with
  // "0.0".
  for (int i = 1; i <= 4; ++i) {
    m.controls.push_back(Control(FrameName(i), Kind::Frame, captions[i - 1]));
    m.controls.push_back(Control(FieldName(i), Kind::Field, "", "0.0"));
  }
  m.controls.push_back(Control("Frame3D5", Kind::Frame, "Coordinate Mode"));
  m.controls.push_back(Control("Babs", Kind::Option, "Absolute", {}, kCoordinateModeGroup));
  m.controls.push_back(Control("Binc", Kind::Option, "Incremental", {}, kCoordinateModeGroup));
  m.controls.push_back(Control("Text5", Kind::Field, "", "text5"));
  m.controls.push_back(Control("Frame3D6", Kind::Frame, "Machining Mode"));
  m.controls.push_back(Control("Brapid", Kind::Option, "Rapid", {}, kMachiningModeGroup));
  m.controls.push_back(Control("Blinear", Kind::Option, "Linear", {}, kMachiningModeGroup));
  m.controls.push_back(Control("Text6", Kind::Field, "", "Text6"));
  m.controls.push_back(Control("Bok", Kind::Button, "&Ok"));
  m.controls.push_back(Control("Bcancel", Kind::Button, "C&ancel"));
  m.controls.push_back(Control("SSCommand1", Kind::Button, "&Help"));
  // These two fields appear only for rows with AngleFields, where they take the place of the four
  // options.
  m.At("Text5").visible = false;
  m.At("Text6").visible = false;
  // The two pairs carry different group numbers, so one option of each can be selected: Absolute
  // and Linear are the first choices.
  m.Choose("Babs");
  m.Choose("Blinear");
  return m;
}

// The reference stays good until ResetEcoordsModel destroys the model, so it must not be kept
// across a reset.
DialogModel& EcoordsModel() {
  std::unique_ptr<DialogModel>& instance = Instance();
  if (!instance) instance = std::make_unique<DialogModel>(MakeEcoordsModel());
  return *instance;
}

void ResetEcoordsModel() { Instance().reset(); }

namespace ecoords_rows {
using F = EcoordsFrame;
using U = EcoordsFrame::Use;
// The default frame is Cleared with no captions, which makes ConfigureEcoords disable the field
// and blank its frame.
constexpr F kOff{};
// The frame keeps views, not copies, of both captions, so they must outlive the row. String
// literals do.
constexpr F Used(std::string_view caption, std::string_view lathe = {}) {
  return F{U::Used, caption, lathe};
}

// A frame's position in the row is its field number: here the caller reads X from field 1 and Y
// from field 2. A row that names no modes gets Disabled.
const EcoordsRow kPointCoordinates{
    "Point > Coordinates", {Used("-X- Coordinate"), Used("-Y- Coordinate"), kOff, kOff}};
const EcoordsRow kPointOnCircle{"Point > On a Circle", {Used("Angle on Circle"), kOff, kOff, kOff}};
const EcoordsRow kPointPolar{"Point > Polar Coordinates",
                             {Used("Angle"), Used("Distance"), Used("-X- Base Coordinate"),
                              Used("-Y- Base Coordinate")}};
// With EntitySelection the first option pair is borrowed, so EcoordsAbsolute returning true then
// means "All Entities" was chosen.
const EcoordsRow kMoveEntities{"Modify > Move Entities",
                               {Used("-X- Offset"), Used("-Y- Offset"), kOff, kOff},
                               EcoordsModes::EntitySelection};
const EcoordsRow kRotateEntities{"Modify > Rotate Entities",
                                 {Used("Rotation Angle"), Used("-X- Base"), Used("-Y- Base"), kOff},
                                 EcoordsModes::EntitySelection};
const EcoordsRow kScaleEntities{"Modify > Scale Entities", {Used("Scale"), kOff, kOff, kOff},
                                EcoordsModes::EntitySelection};
const EcoordsRow kMirrorEntities{"Modify > Mirror Entities",
                                 {Used("-X- Start"), Used("-Y- Start"), Used("-X- End"),
                                  Used("-Y- End")},
                                 EcoordsModes::EntitySelection};
const EcoordsRow kEditPoint{"Modify > Edit an Entity (point)",
                            {Used("-X- Coordinate"), Used("-Y- Coordinate"), kOff, kOff}};
const EcoordsRow kEditLine{"Modify > Edit an Entity (line)",
                           {Used("-X- Start Coordinate"), Used("-Y- Start Coordinate"),
                            Used("-X- End Coordinate"), Used("-Y- End Coordinate")}};
// The two angles do not use the four frames: they are entered in fields 5 and 6, and field 4 stays
// off.
const EcoordsRow kEditArc{"Modify > Edit an Entity (arc)",
                          {Used("-X- Coordinate"), Used("-Y- Coordinate"), Used("Radius"), kOff},
                          EcoordsModes::AngleFields};
const EcoordsRow kLineCoordinates{"Line > Coordinates",
                                  {Used("-X- Start Coordinate"), Used("-Y- Start Coordinate"),
                                   Used("-X- End Coordinate"), Used("-Y- End Coordinate")}};
const EcoordsRow kLineParallel{"Line > Parallel", {Used("Offset Distance"), kOff, kOff, kOff}};
const EcoordsRow kLineTangentToOne{"Line > Tangent to One",
                                   {Used("Angle of Line"), kOff, kOff, kOff}};
// The lathe caption is spelled out because this one has no leading "-Y-" for LatheCaption to turn.
const EcoordsRow kLineHorizontal{"Line > Horizontal",
                                 {Used("Vertical Distance", "Diameter"), kOff, kOff, kOff}};
const EcoordsRow kLineVertical{"Line > Vertical",
                               {Used("Horizontal Distance", "Sholder -Z- Distance"), kOff, kOff,
                                kOff}};
const EcoordsRow kLineExtend{"Line > Extend One End", {Used("Distance To Extend"), kOff, kOff, kOff}};
const EcoordsRow kCircleCoordinates{"Circle > Coordinates",
                                    {Used("-X- Coordinate"), Used("-Y- Coordinate"), Used("Radius"),
                                     kOff}};
const EcoordsRow kOffsetCircle{"Circle > Offset Circle",
                               {Used("-X- Coordinate"), Used("-Y- Coordinate"), Used("Radius"), kOff}};
const EcoordsRow kCenterPointRadius{"Circle > Center Point & Radius",
                                    {Used("-X- Coordinate"), Used("-Y- Coordinate"), Used("Radius"),
                                     kOff}};
const EcoordsRow kCircleTangentToTwo{"Circle > Tangent to Two", {Used("Radius"), kOff, kOff, kOff}};
const EcoordsRow kToolPosition{"Tool position",
                               {Used("-X- Coordinate"), Used("-Y- Coordinate"),
                                Used("-Z- Coordinate"), kOff},
                               EcoordsModes::ToolPosition};
}  // namespace ecoords_rows

// Expects a model in its first-created labelling, or one put back by RestoreEcoords. The same row
// must be passed to RestoreEcoords afterwards, since that row decides what is undone.
void ConfigureEcoords(DialogModel& m, const EcoordsRow& row, bool lathe, const EcoordsTexts& texts,
                      EcoordsOffers offers) {
  for (int i = 1; i <= 4; ++i) {
    const EcoordsFrame& f = row.frames[i - 1];
    DialogControl& frame = m.At(FrameName(i));
    DialogControl& field = m.At(FieldName(i));
    const bool used = f.use == EcoordsFrame::Use::Used;
    frame.enabled = used;
    field.enabled = used;
    if (!used) {
      // Only the caption is cleared. The field keeps its text unless the caller passes one for it.
      frame.caption.clear();
    } else if (lathe && row.modes != EcoordsModes::ToolPosition) {
      // Tool position is kept out of this branch because it has a real Z in frame 3. Turning "-Y-"
      // into "-Z-" would give frame 2 the same caption.
      frame.caption = LatheCaption(f);
    } else {
      frame.caption = std::string(f.caption);
    }
  }
  // Must follow the loop, which has just enabled frame 2 because the row marks it as used.
  if (lathe && row.modes == EcoordsModes::ToolPosition) {
    // The lathe has no Y: the second coordinate is not asked for.
    m.At("Frame3D2").enabled = false;
    m.At("Text2").enabled = false;
  }
  DialogControl& frame5 = m.At("Frame3D5");
  DialogControl& frame6 = m.At("Frame3D6");
  switch (row.modes) {
    // Captions need no change here: the frames keep their usual labels and are merely disabled.
    case EcoordsModes::Disabled:
      frame5.enabled = false;
      frame6.enabled = false;
      SetOptionsEnabled(m, false, false);
      break;
    case EcoordsModes::EntitySelection:
      frame5.enabled = true;
      frame5.caption = "Entity Selection";
      m.At("Babs").caption = "All Entities";
      m.At("Binc").caption = "User Selected";
      frame6.enabled = false;
      SetOptionsEnabled(m, true, false);
      break;
    case EcoordsModes::AngleFields:
      frame5.enabled = true;
      frame6.enabled = true;
      frame5.caption = "Start Angle";
      frame6.caption = "End Angle";
      // The options are hidden, not just disabled, because the angle fields stand in for them.
      // Their choices survive and are there again once RestoreEcoords shows them.
      for (const char* option : {"Babs", "Binc", "Brapid", "Blinear"}) m.At(option).visible = false;
      m.At("Text5").visible = true;
      m.At("Text6").visible = true;
      m.At("Text5").enabled = true;
      m.At("Text6").enabled = true;
      break;
    case EcoordsModes::ToolPosition:
      frame5.enabled = offers.coordinateMode;
      frame6.enabled = offers.machiningMode;
      frame5.caption = "Coordinate Mode";
      frame6.caption = "Machining Mode";
      SetOptionsEnabled(m, offers.coordinateMode, offers.machiningMode);
      break;
  }
  // An empty string and nullopt differ: the first empties the field, the second keeps what was
  // last typed there. Text index 0 goes to Text1 and index 5 to Text6.
  for (int i = 1; i <= 6; ++i) {
    if (texts[i - 1]) m.At(FieldName(i)).text = *texts[i - 1];
  }
}

// Undoes labels and visibility only. Enabled flags of the frames need no general restore, since
// ConfigureEcoords sets them for every row.
void RestoreEcoords(DialogModel& m, const EcoordsRow& row) {
  switch (row.modes) {
    // Disabled changes no label of the lower frames, and ToolPosition writes the same captions the
    // model was created with, so there is nothing to put back.
    case EcoordsModes::Disabled:
    case EcoordsModes::ToolPosition:
      break;
    case EcoordsModes::EntitySelection:
      m.At("Frame3D5").caption = "Coordinate Mode";
      m.At("Babs").caption = "Absolute";
      m.At("Binc").caption = "Incremental";
      break;
    case EcoordsModes::AngleFields:
      m.At("Text5").visible = false;
      m.At("Text6").visible = false;
      for (const char* option : {"Babs", "Binc", "Brapid", "Blinear"}) m.At(option).visible = true;
      m.At("Frame3D5").enabled = false;
      m.At("Frame3D6").enabled = false;
      m.At("Frame3D5").caption = "Coordinate Mode";
      m.At("Frame3D6").caption = "Machining Mode";
      break;
  }
}

bool ShowEcoords(WindowSeam& window, const EcoordsRow& row, const EcoordsTexts& texts,
                 EcoordsOffers offers, std::function<bool(DialogModel& entries)> check) {
  DialogModel& m = EcoordsModel();
  ConfigureEcoords(m, row, TheChoices().LatheMode, texts, offers);
  // The check is placed in the shared model for this one showing. It has to be cleared afterwards,
  // because it may refer to the caller's local variables, which are gone by the time the next
  // command shows the dialog.
  m.acceptOk = std::move(check);
  const DialogResult result = window.ShowDialog(m);
  m.acceptOk = nullptr;
  // Runs before the result is returned, whichever way the dialog closed. The entered texts are not
  // touched, so the caller can still read them.
  RestoreEcoords(m, row);
  return result.IsOk(m);
}

std::string EcoordsFieldName(int field) { return FieldName(field); }

float EcoordsValue(int field) { return EcoordsValue(EcoordsModel(), field); }

// Never refuses a text by itself: NaN or an infinity comes back, and the caller has to test for a
// finite value before using it.
float EcoordsValue(const DialogModel& entries, int field) {
  const double v = shell::LeadingNumber(entries.At(FieldName(field)).text);
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  // Converting a double outside the float range is undefined in C++, so both limits are tested
  // before the cast. A value of 1e39 exceeds the float maximum of about 3.4e38 and gives infinity.
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

// The pattern has one required and five optional decimals, so by the usual picture rules 3 is
// shown as "3.0" and finer digits are rounded at the sixth place.
std::string EcoordsText(double value) { return format::FormatNumber(value, kEcoordsValuePattern); }

// On a model that has not been shown yet, the first choices answer: absolute is true and rapid is
// false.
bool EcoordsAbsolute() { return EcoordsModel().At("Babs").checked; }
bool EcoordsRapid() { return EcoordsModel().At("Brapid").checked; }

}  // namespace qbx::geometry
