// The Other menu: a text entity and a box of four sides with optional corner
// arcs.
#include <array>
#include <cmath>

#include "shell/core/numeric_helpers.h"
#include "platform/format/general_number.h"
#include "geometry/core/construction_commands.h"
#include "geometry/core/construction_flow.h"
#include "geometry/core/text_box_dialogs.h"

namespace qbx::geometry {

namespace msg = construction_messages;
using namespace entity_kind;

namespace {

// Shows a dialog of the window; true when it closed by OK.
bool ShowModelDialog(WindowSeam& window, DialogModel& model) {
  return window.ShowDialog(model).IsOk(model);
}

float FieldNumber(const DialogModel& model, const char* field) {
  return NarrowToFloat(shell::LeadingNumber(model.At(field).text));
}

}  // namespace

void DrawText(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  const std::optional<Click> at = run.Position("");
  if (!at) return;
  // Only X and Y are overwritten with the click; the other fields keep what the shared model
  // holds. The position is read back after OK, so it can still be corrected in the dialog.
  DialogModel& dialog = TextDialogModel();
  // The click as the plain text of its 32-bit value: seven digits, no exponent.
  dialog.At("Xpos").text = format::FormatGeneral(at->x, 7);
  dialog.At("Ypos").text = format::FormatGeneral(at->y, 7);
  if (!ShowModelDialog(window, dialog)) return;
  run.Add(TextEntity(FieldNumber(dialog, "Xpos"), FieldNumber(dialog, "Ypos"),
                     FieldNumber(dialog, "Texthigh"), dialog.At("TFontname").caption,
                     dialog.At("edittext").text));
}

void DrawBox(Drawing& drawing, WindowSeam& window) {
  ConstructionRun run(drawing, window);
  Picked corner = run.Pick("Select Point for the Lower Left Corner of Box", {kPoint});
  if (!corner) return;
  DialogModel& dialog = BoxDialogModel();
  if (!ShowModelDialog(window, dialog)) return;
  float w = FieldNumber(dialog, "Bwidth");
  float h = FieldNumber(dialog, "Bheight");
  const float r = FieldNumber(dialog, "Bradius");
  // The field is in degrees, while the rotation and the arc ends below work in radians.
  const float a = static_cast<float>(FieldNumber(dialog, "Bangle") * kDegreesToRadians);
  if (shell::IsNearZero(w) != 0 || shell::IsNearZero(h) != 0) return run.Fail(msg::kBoxZeroSize);
  float x0 = corner.entity.X1, y0 = corner.entity.Y1;
  // A negative width extends the box to the left: with the corner at x = 5 and a width of -4, x0
  // becomes 1 and w becomes 4. A negative height extends it downwards in the same way.
  if (w < 0) {
    w = std::fabs(w);
    x0 = x0 - w;
  }
  if (h < 0) {
    h = std::fabs(h);
    y0 = y0 - h;
  }
  // Turns about x0, y0, which by now is the box's real lower left corner and may differ from the
  // picked point. The pieces are laid out upright and turned here.
  auto turned = [&](float x, float y) {
    shell::RotatePoint(x, y, x0, y0, a);
    return std::array<float, 2>{x, y};
  };
  auto side = [&](float xa, float ya, float xb, float yb) {
    const auto p = turned(xa, ya);
    const auto q = turned(xb, yb);
    return LineEntity(p[0], p[1], q[0], q[1]);
  };
  // Turning the centre is not enough for an arc: the base angle must also be added to both of its
  // end angles.
  auto corner_arc = [&](float cx, float cy, double from, double to) {
    const auto c = turned(cx, cy);
    return ArcEntity(c[0], c[1], r, static_cast<float>(a + from), static_cast<float>(a + to));
  };
  // Each side stops r short of the corners to leave room for the arcs: with height 2 and radius
  // 0.5 the left side runs from 1.5 down to 0.5 above y0. With radius 0 the sides meet.
  std::vector<Entity> pieces = {
      side(x0, y0 + h - r, x0, y0 + r),
      side(x0 + w - r, y0 + h, x0 + r, y0 + h),
      side(x0 + w, y0 + r, x0 + w, y0 + h - r),
      side(x0 + r, y0, x0 + w - r, y0),
  };
  if (r > 0) {
    pieces.push_back(corner_arc(x0 + r, y0 + h - r, 1.570796327, 3.141592654));
    pieces.push_back(corner_arc(x0 + w - r, y0 + h - r, 0.0, 1.570796327));
    pieces.push_back(corner_arc(x0 + w - r, y0 + r, 4.71238898, 6.283185307));
    pieces.push_back(corner_arc(x0 + r, y0 + r, 3.141592654, 4.71238898));
  }
  // A box goes in whole or not at all when a value is out of range.
  for (const Entity& e : pieces) {
    if (!IsFinite(e)) return run.Fail(msg::kOutOfRange);
  }
  for (const Entity& e : pieces) run.Add(e);
}

}  // namespace qbx::geometry
