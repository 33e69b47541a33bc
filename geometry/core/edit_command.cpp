/*
 * Lets the user pick entities one after another and replaces each with one built from the values
 * entered in a dialog. Points, lines and arcs go through the shared coordinate dialog, texts
 * through their own. The new entity is filled and checked completely before the old one is erased,
 * so a cancelled or refused entry leaves the drawing unchanged. Cancelling a shape ends the
 * command, while cancelling a text goes back to picking.
 */
#include "geometry/core/edit_command.h"

#include <cmath>
#include <string>
#include <utility>

#include "shell/core/numeric_helpers.h"
#include "platform/format/general_number.h"
#include "platform/format/picture_format.h"
#include "geometry/core/ecoords.h"
#include "geometry/core/inquire_commands.h"
#include "geometry/core/tables.h"
#include "geometry/core/text_box_dialogs.h"
#include "geometry/core/transform_commands.h"
#include "geometry/core/waits.h"

namespace qbx::geometry {

namespace {

// Refuses NaN as well as both infinities, which are what EcoordsValue returns for texts it cannot
// turn into a usable float.
bool AllFinite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// A text through the text properties dialog. False when the user cancelled.
void EditText(Drawing& drawing, WindowSeam& window, int slot, const Entity& old) {
  DialogModel& dialog = TextDialogModel();
  // The general form at seven digits, as Draw Text fills the dialog: never
  // an exponent, which the leading-number read would cut short.
  dialog.At("Xpos").text = format::FormatGeneral(old.X1, 7);
  dialog.At("Ypos").text = format::FormatGeneral(old.Y1, 7);
  dialog.At("Texthigh").text = format::FormatGeneral(old.R, 7);
  dialog.At("TFontname").caption = old.FontName;
  dialog.At("edittext").text = old.Text;
  if (!window.ShowDialog(dialog).IsOk(dialog)) return;
  auto value = [&](const char* field) {
    return static_cast<float>(shell::LeadingNumber(dialog.At(field).text));
  };
  Entity text;
  text.Kind = entity_kind::kText;
  text.Color = old.Color;
  text.Layer = old.Layer;
  text.X1 = value("Xpos");
  text.Y1 = value("Ypos");
  text.R = value("Texthigh");
  text.FontName = dialog.At("TFontname").caption;
  text.Text = dialog.At("edittext").text;
  if (!AllFinite({text.X1, text.Y1, text.R})) {
    window.Prompter().Message(kOutOfRange);
    return;
  }
  // The drawing changes only from here on, so any further check belongs above this line.
  EraseEntity(drawing, window, slot);
  AddEntity(drawing, window, text);
}

// Edits a point, line or arc. False when the dialog was cancelled.
bool EditShape(Drawing& drawing, WindowSeam& window, int slot, const Entity& old) {
  // In lathe mode the "-X-" fields hold the vertical value and the "-Z-"
  // fields the horizontal one, as the construction commands take them.
  const bool lathe = TheChoices().LatheMode;
  // These two choose the text for a pair of fields, and horizontal and vertical below reverse the
  // swap. A lathe point with X1 = 10 and Y1 = 4 shows 4 in field 1 and 10 in field 2;
  // horizontal(1, 2) then reads field 2 and gets 10 back.
  auto first = [&](float x, float y) { return EcoordsText(lathe ? y : x); };
  auto second = [&](float x, float y) { return EcoordsText(lathe ? x : y); };
  EcoordsTexts texts;
  texts[0] = first(old.X1, old.Y1);
  texts[1] = second(old.X1, old.Y1);
  // Empty strings clear what an earlier command left in fields 3 and 4. Lines and arcs overwrite
  // them below as needed.
  texts[2] = std::string();
  texts[3] = std::string();
  const EcoordsRow* row = &ecoords_rows::kEditPoint;
  if (old.Kind == entity_kind::kLine) {
    row = &ecoords_rows::kEditLine;
    texts[2] = first(old.X2, old.Y2);
    texts[3] = second(old.X2, old.Y2);
  } else if (old.Kind == entity_kind::kArc) {
    row = &ecoords_rows::kEditArc;
    texts[2] = EcoordsText(old.R);
    texts[4] = EcoordsText(ShownDegrees(old.A1));
    texts[5] = EcoordsText(ShownDegrees(old.A2));
  }
  // False is returned for a cancelled dialog only. Refused values return true after their message,
  // so the user can pick again.
  if (!ShowEcoords(window, *row, texts)) return false;

  auto horizontal = [&](int a, int b) { return EcoordsValue(lathe ? b : a); };
  auto vertical = [&](int a, int b) { return EcoordsValue(lathe ? a : b); };
  Entity e;
  e.Kind = old.Kind;
  e.Color = old.Color;
  e.Layer = old.Layer;
  e.X1 = horizontal(1, 2);
  e.Y1 = vertical(1, 2);
  if (old.Kind == entity_kind::kLine) {
    e.X2 = horizontal(3, 4);
    e.Y2 = vertical(3, 4);
  } else if (old.Kind == entity_kind::kArc) {
    // A radius typed as -5 is taken as 5, which leaves zero as the value for the radius check
    // below to refuse.
    e.R = std::fabs(EcoordsValue(3));
    // Angles are shown in degrees and stored in radians: 90 becomes about 1.5708. The product is
    // formed in double and narrowed once.
    e.A1 = static_cast<float>(static_cast<double>(EcoordsValue(5)) * 0.0174532925);
    e.A2 = static_cast<float>(static_cast<double>(EcoordsValue(6)) * 0.0174532925);
  }
  // All values are tested whatever the kind; those the kind does not use still hold the defaults
  // of a new Entity.
  if (!AllFinite({e.X1, e.Y1, e.R, e.X2, e.Y2, e.A1, e.A2})) {
    window.Prompter().Message(kOutOfRange);
    return true;
  }
  // Written as "not greater than 0" so that a distance that is not a number would be refused too.
  if (old.Kind == entity_kind::kLine && !(shell::PointDistance(e.X1, e.Y1, e.X2, e.Y2) > 0)) {
    window.Prompter().Message(kSameEndsError);
    return true;
  }
  if (old.Kind == entity_kind::kArc && !(e.R > 0)) {
    window.Prompter().Message(kRadiusError);
    return true;
  }
  EraseEntity(drawing, window, slot);
  AddEntity(drawing, window, e);
  return true;
}

}  // namespace

void EditEntityCommand(Drawing& drawing, WindowSeam& window) {
  window.SetPrompt("Select the Entity to Edit, press the Right Mouse Button When Done");
  int slot = 0;
  while (PickEntity(drawing, window, slot)) {
    // Taken as a copy, so the old values do not depend on the slot, which is erased during the
    // edit.
    const Entity old = std::as_const(drawing.Entities)[slot];
    if (old.Kind == entity_kind::kText) {
      EditText(drawing, window, slot, old);
    } else if (old.Kind == entity_kind::kPoint || old.Kind == entity_kind::kLine ||
               old.Kind == entity_kind::kArc) {
      if (!EditShape(drawing, window, slot, old)) break;
    }
  }
  // Both ways out of the loop, the end of picking and a cancelled shape, come through here.
  ResetPrompt(window);
}

}  // namespace qbx::geometry
