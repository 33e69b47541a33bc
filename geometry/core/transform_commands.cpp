/*
 * Moves, rotates, mirrors and scales entities in place. A command reads its numbers from the
 * coordinate dialog, puts lathe entries into drawing axes and passes them on as TransformValues.
 * TransformEntities then computes each new record with TransformRecord and writes it back with
 * Store. TransformRecord touches neither the drawing nor the window, so a result can be refused
 * before anything changes. In these dialogs the choice read by EcoordsAbsolute means all entities
 * instead of picked ones.
 */
#include "geometry/core/transform_commands.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "shell/core/numeric_helpers.h"
#include "shell/core/program_state.h"
#include "geometry/core/ecoords.h"
#include "geometry/core/helpers.h"
#include "geometry/core/waits.h"

namespace qbx::geometry {

namespace {

constexpr double kTwoPi = 6.283185307;
constexpr double kPi = 3.141592654;

// Tests all seven numbers whatever the kind, so a bad value in a field the kind does not use also
// refuses the record.
bool Finite(const Entity& e) {
  return std::isfinite(e.X1) && std::isfinite(e.Y1) && std::isfinite(e.R) && std::isfinite(e.X2) &&
         std::isfinite(e.Y2) && std::isfinite(e.A1) && std::isfinite(e.A2);
}

const char* ModeWord(TransformMode mode) {
  switch (mode) {
    case TransformMode::Move: return "Move";
    case TransformMode::Rotate: return "Rotate";
    case TransformMode::Mirror: return "Mirror";
    case TransformMode::Scale: return "Scale";
  }
  return "";
}

// The transformed entity takes the current entity colour and goes back into
// its slot.
void Store(Drawing& drawing, int slot, Entity changed) {
  changed.Color = shell::Program().EntityColor;
  Entity& e = drawing.Entities[slot];
  // Only the Head() part is copied; whatever the slot's record holds outside it stays. After a run
  // over all entities, LastEntitySlot is the highest used slot.
  e.Head() = changed.Head();
  drawing.State.LastEntitySlot = static_cast<int16_t>(slot);
}

bool IsLathe() { return TheChoices().LatheMode; }

}  // namespace

float AngleIntoRange(float radians) {
  // Passed through unchanged so that the Finite test in TransformRecord can refuse the record.
  if (!std::isfinite(radians)) return radians;
  if (radians >= 0.0f && radians <= 6.2831855f) return radians;
  // fmod keeps the sign, hence the extra turn for negative results: 7 gives about 0.7168, and -1
  // gives about 5.2832.
  double a = std::fmod(static_cast<double>(radians), kTwoPi);
  if (a < 0) a += kTwoPi;
  float result = static_cast<float>(a);
  if (result < 0.0f || result > 6.2831855f) result = 0.0f;
  return result;
}

bool TransformRecord(const Entity& in, TransformMode mode, const TransformValues& v, Entity& out) {
  Entity e = in;
  const bool arc = e.Kind == entity_kind::kArc;
  const bool line = e.Kind == entity_kind::kLine;
  // Judged before any angle changes. A full circle keeps its angles in every mode, since turning
  // or mirroring it about its centre gives the same circle.
  const bool full = arc && IsFullCircle(e);
  switch (mode) {
    case TransformMode::Move:
      e.X1 += v.p1;
      e.Y1 += v.p2;
      if (line) {
        e.X2 += v.p1;
        e.Y2 += v.p2;
      }
      break;
    case TransformMode::Rotate:
      shell::RotatePoint(e.X1, e.Y1, v.p1, v.p2, v.p3);
      if (line) shell::RotatePoint(e.X2, e.Y2, v.p1, v.p2, v.p3);
      if (arc && !full) {
        // An arc starting at 0.5 and turned by -1 radian comes to -0.5, which is stored as about
        // 5.7832.
        e.A1 += v.p3;
        e.A2 += v.p3;
        if (e.A1 < 0) e.A1 = static_cast<float>(e.A1 + kTwoPi);
        if (e.A2 < 0) e.A2 = static_cast<float>(e.A2 + kTwoPi);
        e.A1 = AngleIntoRange(e.A1);
        e.A2 = AngleIntoRange(e.A2);
      }
      break;
    case TransformMode::Mirror: {
      double theta = shell::DirectionAngle(v.p3 - v.p1, v.p4 - v.p2);
      // Compared with the 32-bit pi: a line entered from right to left folds
      // onto the same direction as from left to right.
      if (theta > 3.1415927f) theta -= kPi;
      const float angle = static_cast<float>(theta);
      MirrorPoint(e.X1, e.Y1, v.p3, v.p4, angle);
      if (line) MirrorPoint(e.X2, e.Y2, v.p3, v.p4, angle);
      if (arc && !full) {
        // Reflection takes an angle a to 2 * theta - a and reverses the sweep, so the new start
        // comes from the old end. Across a vertical line (theta = pi/2), an arc from 0 to pi/2
        // gives n1 = 7.854, reduced to 1.571, and n2 = 9.425, reduced to 3.142: the quarter from
        // 90 to 180 degrees.
        const double a1 = in.A1, a2 = in.A2;
        float n1 = static_cast<float>(kTwoPi - a2 + 2 * theta);
        float n2 = static_cast<float>(kTwoPi - a1 + 2 * theta);
        // Compared with the 32-bit 2pi, so an end angle of 2pi stays.
        if (n1 > 6.2831855f) n1 = static_cast<float>(n1 - kTwoPi);
        if (n2 > 6.2831855f) n2 = static_cast<float>(n2 - kTwoPi);
        e.A1 = AngleIntoRange(n1);
        e.A2 = AngleIntoRange(n2);
      }
      break;
    }
    case TransformMode::Scale:
      e.X1 *= v.p1;
      e.Y1 *= v.p1;
      if (line) {
        e.X2 *= v.p1;
        e.Y2 *= v.p1;
      }
      if (arc) {
        // With a factor of -2, a centre at (1, 2) goes to (-2, -4), a radius of 0.5 becomes 1, and
        // an arc from 0 to pi/2 runs from pi to 3pi/2.
        e.R = std::fabs(e.R * v.p1);
        // A negative factor turns the arc half a turn about its centre; the
        // radius stays positive.
        if (v.p1 < 0 && !full) {
          e.A1 = AngleIntoRange(static_cast<float>(e.A1 + kPi));
          e.A2 = AngleIntoRange(static_cast<float>(e.A2 + kPi));
        }
      }
      break;
  }
  // A float overflow in the sums and products above shows up here as an infinity.
  if (!Finite(e)) return false;
  out = std::move(e);
  return true;
}

void TransformEntities(Drawing& drawing, WindowSeam& window, TransformMode mode, bool selectAll,
                       const TransformValues& values) {
  window.SetPrompt(std::string("Select the Entity to ") + ModeWord(mode) +
                   ", press the Right Mouse Button When Done");
  DrawingState& s = drawing.State;
  if (selectAll) {
    // Every result is checked before anything changes.
    std::vector<std::pair<int, Entity>> changed;
    for (int slot = 1; slot <= kTableSlots; ++slot) {
      const Entity& e = std::as_const(drawing.Entities)[slot];
      if (!e.Used()) continue;
      Entity out;
      if (!TransformRecord(e, mode, values, out)) {
        window.Prompter().Message(kOutOfRange);
        ResetPrompt(window);
        return;
      }
      changed.emplace_back(slot, std::move(out));
    }
    s.Modified = true;
    for (auto& [slot, e] : changed) Store(drawing, slot, std::move(e));
    // One picture for all: cheaper than erasing and drawing each entity.
    window.Redraw();
  } else {
    window.View().PickPending = true;
    int slot = 0;
    // Each pick stands alone. A refused one leaves the earlier changes in place and the loop waits
    // for the next; an entity picked twice is transformed twice, the second time from its new
    // shape.
    while (PickEntity(drawing, window, slot)) {
      const Entity before = std::as_const(drawing.Entities)[slot];
      Entity out;
      if (!TransformRecord(before, mode, values, out)) {
        window.Prompter().Message(kOutOfRange);
        continue;
      }
      s.Modified = true;
      // The old shape is drawn over before the new one appears; the other way round it could wipe
      // out parts of the new shape where the two overlap.
      Entity erased = before;
      erased.Color = 15;
      window.DrawEntity(erased);
      Store(drawing, slot, std::move(out));
      window.DrawEntity(std::as_const(drawing.Entities)[slot]);
    }
  }
  ResetPrompt(window);
}

void MoveEntitiesCommand(Drawing& drawing, WindowSeam& window) {
  window.SetPrompt("Enter the Amount To Move");
  const bool ok = ShowEcoords(window, ecoords_rows::kMoveEntities, {"0.0", "0.0", "", ""});
  if (ok) {
    // In lathe mode field 1 is along X (vertical), field 2 along Z.
    const float a = EcoordsValue(1), b = EcoordsValue(2);
    TransformValues v;
    // On a lathe, entries of 0.5 and 2 become p1 = 2 and p2 = 0.5.
    v.p1 = IsLathe() ? b : a;
    v.p2 = IsLathe() ? a : b;
    TransformEntities(drawing, window, TransformMode::Move, EcoordsAbsolute(), v);
  }
  ResetPrompt(window);
}

void RotateEntitiesCommand(Drawing& drawing, WindowSeam& window) {
  window.SetPrompt("Enter the Angle of Rotation, And base Coordinates");
  DrawingState& s = drawing.State;
  const bool ok = ShowEcoords(window, ecoords_rows::kRotateEntities,
                              {EcoordsText(s.LastAngle), "0.0", "0.0", ""});
  if (ok) {
    const float angle = EcoordsValue(1);
    // Kept in degrees, as typed, to preset the next rotation; a non-finite entry must not replace
    // the last usable angle.
    if (std::isfinite(angle)) s.LastAngle = angle;
    const float a = EcoordsValue(2), b = EcoordsValue(3);
    TransformValues v;
    v.p1 = IsLathe() ? b : a;
    v.p2 = IsLathe() ? a : b;
    v.p3 = static_cast<float>(static_cast<double>(angle) * kDegreesToRadians);
    TransformEntities(drawing, window, TransformMode::Rotate, EcoordsAbsolute(), v);
  }
  ResetPrompt(window);
}

void ScaleEntitiesCommand(Drawing& drawing, WindowSeam& window) {
  window.SetPrompt("Enter the New Scale Factor");
  // A factor too small to tell from zero would put every entity on the
  // origin, past any undo: it is refused and the dialog waits for another.
  const auto refuseZero = [&window](DialogModel& entries) {
    // Runs while the dialog is still open, so it reads the entries it is handed. A negative factor
    // passes.
    if (!IsZeroLength(EcoordsValue(entries, 1))) return true;
    window.Prompter().Message(kScaleZero, shell::MessageButtons::Ok);
    entries.refusedField = EcoordsFieldName(1);
    return false;
  };
  const bool ok = ShowEcoords(window, ecoords_rows::kScaleEntities, {"1.0", "", "", ""}, {}, refuseZero);
  if (ok) {
    TransformValues v;
    v.p1 = EcoordsValue(1);
    TransformEntities(drawing, window, TransformMode::Scale, EcoordsAbsolute(), v);
  }
  ResetPrompt(window);
}

void MirrorEntitiesCommand(Drawing& drawing, WindowSeam& window) {
  window.SetPrompt("Select the Line for Mirror Axis");
  int slot = 0;
  bool found = false;
  // Picks of other kinds are ignored and the wait goes on; a pick that finds nothing ends the
  // command without an axis.
  while (PickEntity(drawing, window, slot)) {
    if (std::as_const(drawing.Entities)[slot].Kind == entity_kind::kLine) {
      found = true;
      break;
    }
  }
  if (!found) {
    ResetPrompt(window);
    return;
  }
  const Entity axis = std::as_const(drawing.Entities)[slot];
  const bool lathe = IsLathe();
  window.SetPrompt("Enter the Mirror Line Coordinates");
  EcoordsTexts texts;
  // The picked line only presets the fields: the axis used is the one read back, which the user
  // may have edited. On a lathe X1 goes into field 2 and comes back from field 2 as p1, so the
  // swaps here and below must change together.
  texts[0] = EcoordsText(lathe ? axis.Y1 : axis.X1);
  texts[1] = EcoordsText(lathe ? axis.X1 : axis.Y1);
  texts[2] = EcoordsText(lathe ? axis.Y2 : axis.X2);
  texts[3] = EcoordsText(lathe ? axis.X2 : axis.Y2);
  if (ShowEcoords(window, ecoords_rows::kMirrorEntities, texts)) {
    TransformValues v;
    v.p1 = EcoordsValue(lathe ? 2 : 1);
    v.p2 = EcoordsValue(lathe ? 1 : 2);
    v.p3 = EcoordsValue(lathe ? 4 : 3);
    v.p4 = EcoordsValue(lathe ? 3 : 4);
    TransformEntities(drawing, window, TransformMode::Mirror, EcoordsAbsolute(), v);
  }
  ResetPrompt(window);
}

}  // namespace qbx::geometry
