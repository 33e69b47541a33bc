/*
 * Answers questions about the drawing: listings, lengths, angles, distances and the status. The
 * picking commands get a slot from PickEntity, work out the answer and show it as a message, then
 * put the idle prompt back with ResetPrompt. DescribeEntity and StatusText build their text
 * without touching the window, and ListAllText strings DescribeEntity's results together for
 * ShowResults. The lathe choice and the number of listed digits come from program-wide state, so
 * the same drawing can read differently after either changes.
 */
#include "geometry/core/inquire_commands.h"

#include <cmath>
#include <string>
#include <utility>

#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "shell/core/program_state.h"
#include "platform/format/picture_format.h"
#include "geometry/core/waits.h"

namespace qbx::geometry {

namespace {

using shell::LineBreak;

constexpr const char* kLengthPattern = "###0.0###";
constexpr const char* kDistancePattern = "###0.0#####";
constexpr const char* kStatusPattern = "###0.00000";

// Held to 0..30 digits before the cast to size_t, where a negative count would become huge. 3
// gives "##0.000".
std::string ListPattern() {
  int digits = shell::Program().GeomListDigits;
  if (digits < 0) digits = 0;
  if (digits > 30) digits = 30;
  return "##0." + std::string(static_cast<std::size_t>(digits), '0');
}

bool Lathe() { return TheChoices().LatheMode; }

// Picks repeatedly with prompt; each found slot goes to act. The idle
// prompt at the end.
template <typename Act>
void PickLoop(Drawing& drawing, WindowSeam& window, const char* prompt, Act act) {
  // act may return early for a kind it has no answer for; the loop then asks for the next pick,
  // and ends when PickEntity returns false.
  window.SetPrompt(prompt);
  int slot = 0;
  while (PickEntity(drawing, window, slot)) act(std::as_const(drawing.Entities)[slot]);
  ResetPrompt(window);
}

}  // namespace

float ShownDegrees(float radians) {
  return static_cast<float>(static_cast<double>(radians) * 57.29577951);
}

std::string DescribeEntity(const Drawing& drawing, int slot) {
  const Entity& e = drawing.Entities[slot];
  if (!e.Used()) return {};
  const std::string pattern = ListPattern();
  auto f = [&](double v) { return format::FormatNumber(v, pattern); };
  const bool lathe = Lathe();
  // A lathe lists the second stored coordinate as X and the first as Z. X is not doubled here,
  // unlike the diameter in GdpLine: a stored Y1 of 12.5 reads 12.5.
  const std::string head = lathe ? "X = " + f(e.Y1) + " Z = " + f(e.X1)
                                 : "X = " + f(e.X1) + " Y = " + f(e.Y1);
  switch (e.Kind) {
    case entity_kind::kPoint:
      return "Point  " + head;
    case entity_kind::kLine:
      return "Line   " + head +
             (lathe ? " XE= " + f(e.Y2) + " ZE= " + f(e.X2) : " XE= " + f(e.X2) + " YE= " + f(e.Y2));
    case entity_kind::kArc:
      return "Circle " + head + " R = " + f(e.R) + " SA=" + f(ShownDegrees(e.A1)) +
             " EA=" + f(ShownDegrees(e.A2));
    case entity_kind::kText:
      // On a text R holds the height, and the words go on a second line in brackets, so blanks at
      // either end show.
      return "Text   " + head + " H = " + f(e.R) + " Fnt=" + e.FontName + LineBreak + "[" + e.Text +
             "]";
    default:
      // A used entity of another kind still gets its coordinates, so an empty result means a free
      // slot.
      return head;
  }
}

std::string ListAllText(const Drawing& drawing) {
  std::string text;
  text.reserve(1 << 16);
  // One pass over the table for each kind groups the list by kind, with slot order kept inside a
  // group. An entity of another kind is left out.
  for (int16_t kind : {entity_kind::kPoint, entity_kind::kLine, entity_kind::kArc, entity_kind::kText}) {
    for (int slot = 1; slot <= kTableSlots; ++slot) {
      if (drawing.Entities[slot].Kind != kind) continue;
      text += DescribeEntity(drawing, slot);
      text += LineBreak;
    }
  }
  return text;
}

void ShowResults(WindowSeam& window, const std::string& text) {
  DialogModel model;
  model.name = kResultsForm;
  model.caption = "Results";
  model.helpContext = 6;
  DialogControl box;
  box.name = "Text1";
  box.text = text;
  model.controls.push_back(std::move(box));
  window.ShowDialog(model);
}

std::string StatusText(const Drawing& drawing) {
  const shell::ProgramState& p = shell::Program();
  const DrawingState& s = drawing.State;
  int entities = 0, motions = 0;
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    if (drawing.Entities[slot].Used()) ++entities;
    if (drawing.ToolMotions[slot].Used()) ++motions;
  }
  auto f = [](float v) { return format::FormatNumber(v, kStatusPattern); };
  std::string text;
  text += std::string(p.MetricUnits ? "Units: METRIC" : "Units: INCH") + LineBreak;
  text += std::string(TheChoices().LatheMode ? "MACH: Lathe" : "MACH: Mill") + LineBreak;
  text += std::string(s.MachiningMode != 0 ? "Mode: Cutting" : "Mode: Rapid") + LineBreak;
  text += LineBreak;
  text += std::to_string(entities) + " Entities, " + std::to_string(kTableSlots - entities) + " Free" +
          LineBreak;
  text += std::to_string(motions) + " Motion Blocks, " + std::to_string(kTableSlots - motions) +
          " Free" + LineBreak;
  // Same axis swap as in DescribeEntity: the tool's Y is shown as X, and ToolZ is not shown.
  if (TheChoices().LatheMode) {
    text += "X = " + f(s.ToolY) + LineBreak;
    text += " Z = " + f(s.ToolX) + LineBreak;
  } else {
    text += "X = " + f(s.ToolX) + LineBreak;
    text += " Y = " + f(s.ToolY) + LineBreak;
    text += " Z = " + f(s.ToolZ) + LineBreak;
  }
  return text;
}

void ListEntityCommand(Drawing& drawing, WindowSeam& window) {
  window.SetPrompt("Select the Entity to List, press the Right Mouse Button When Done");
  int slot = 0;
  while (PickEntity(drawing, window, slot)) {
    const std::string text = DescribeEntity(drawing, slot);
    if (!text.empty()) window.Prompter().Message(text);
  }
  ResetPrompt(window);
}

void ListAllCommand(Drawing& drawing, WindowSeam& window) {
  ShowResults(window, ListAllText(drawing));
  ResetPrompt(window);
}

void LengthCommand(Drawing& drawing, WindowSeam& window) {
  PickLoop(drawing, window, "Select the Desired Line / Arc", [&](const Entity& e) {
    double length = 0;
    if (e.Kind == entity_kind::kLine) {
      length = std::fabs(shell::PointDistance(e.X1, e.Y1, e.X2, e.Y2));
    } else if (e.Kind == entity_kind::kArc) {
      double end = e.A2;
      // An arc that passes angle 0 has an end below its start. From 350 to 10 degrees with radius
      // 2: 0.17453 + 6.28319 - 6.10865 = 0.34907 radians, a length of 0.6981.
      if (e.A2 < e.A1) end += 6.283185307;
      length = (end - e.A1) * static_cast<double>(e.R);
    } else {
      return;
    }
    window.Prompter().Message("Length = " + format::FormatNumber(length, kLengthPattern));
  });
}

void AngleCommand(Drawing& drawing, WindowSeam& window) {
  PickLoop(drawing, window, "Select the Desired Line", [&](const Entity& e) {
    if (e.Kind != entity_kind::kLine) return;
    double a = shell::DirectionAngle(e.X2 - e.X1, e.Y2 - e.Y1);
    // Folds the direction into 0..180 degrees. The float pi itself folds too,
    // so both directions of a horizontal line give 0.
    if (a >= 3.1415927f) a -= 3.141592654;
    // A line drawn at 225 degrees is reported as 45 after the fold.
    window.Prompter().Message(
        "Angle = " + format::FormatNumber(ShownDegrees(static_cast<float>(a)), kLengthPattern));
  });
}

namespace {

// The distance of a pair by their kinds; false when the pair has no rule
// (a text on either side).
bool PairDistance(Entity a, Entity b, double& d) {
  using namespace entity_kind;
  using shell::lib::Dist_Pt_Line;
  auto is = [](const Entity& e, int16_t k) { return e.Kind == k; };
  if (is(a, kPoint) && is(b, kPoint)) {
    d = std::fabs(shell::PointDistance(a.X1, a.Y1, b.X1, b.Y1));
    return true;
  }
  if (is(a, kLine) && is(b, kLine)) {
    const float v = shell::lib::Dist_Two_Lines(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2);
    // Endless lines that are not parallel meet: the library's marker for
    // them (-10000) is no distance.
    d = v == -10000.0f ? 0.0 : std::fabs(v);
    return true;
  }
  if (is(a, kArc) && is(b, kArc)) {
    d = std::fabs(shell::lib::Dist_Two_Circles(a.X1, a.Y1, a.R, b.X1, b.Y1, b.R));
    return true;
  }
  // Putting the line first lets one rule serve both orders. The swap touches the function's own
  // copies, as both entities are passed by value.
  if (is(a, kArc) && is(b, kLine)) std::swap(a, b);
  if (is(a, kLine) && is(b, kArc)) {
    // Measured to the full circle, whatever the arc's angles. A centre 5 from the line with radius
    // 2 gives 3.
    d = std::fabs(Dist_Pt_Line(b.X1, b.Y1, a.X1, a.Y1, a.X2, a.Y2)) - static_cast<double>(b.R);
    return true;
  }
  if (is(a, kLine) && is(b, kPoint)) std::swap(a, b);
  if (is(a, kPoint) && is(b, kLine)) {
    d = std::fabs(Dist_Pt_Line(a.X1, a.Y1, b.X1, b.Y1, b.X2, b.Y2));
    return true;
  }
  if (is(a, kArc) && is(b, kPoint)) std::swap(a, b);
  if (is(a, kPoint) && is(b, kArc)) {
    // The radius comes off after fabs, so a point inside the circle gives a negative distance: 1
    // from the centre with radius 3 gives -2.
    d = std::fabs(shell::PointDistance(a.X1, a.Y1, b.X1, b.Y1)) - static_cast<double>(b.R);
    return true;
  }
  return false;
}

}  // namespace

void DistanceCommand(Drawing& drawing, WindowSeam& window) {
  for (;;) {
    int first = 0, second = 0;
    window.SetPrompt("Select the First Entity");
    const bool gotFirst = PickEntity(drawing, window, first);
    window.SetPrompt("Select the Second Entity");
    const bool gotSecond = PickEntity(drawing, window, second);
    // Both slots are needed: a pick that ends without an entity ends the command.
    if (!gotFirst || !gotSecond) break;
    double d = 0;
    // A pair without a rule shows no message, and the command asks for two new entities.
    if (!PairDistance(drawing.Entities[first], drawing.Entities[second], d)) continue;
    window.Prompter().Message("Distance Between = " + format::FormatNumber(d, kDistancePattern));
  }
  ResetPrompt(window);
}

void StatusCommand(Drawing& drawing, WindowSeam& window) {
  window.Prompter().Message(StatusText(drawing));
  ResetPrompt(window);
}

}  // namespace qbx::geometry
