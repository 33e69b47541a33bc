/*
 * Engraves a fixed text with whatever font the given bytes make, then reads the strokes back
 * through the drawing's own reader to see that they arrive intact. Two placements are tried,
 * straight first and then on an arc, and the first fault found is returned as text. Each reading
 * resets the program state and empties the drawing, so the drawing passed in is working space
 * whose contents are lost. A refusal by the engraver passes as long as it wrote nothing.
 */
#include "geometry/core/engraving_sanity.h"

#include <cmath>
#include <optional>

#include "shell/core/program_state.h"
#include "geometry/core/geometry_file.h"
#include "geometry/core/scripted_window.h"
#include "geometry/core/tables.h"
#include "geometry/core/text_engraving.h"
#include "geomlib/core/engraver.h"

namespace qbx::geometry {
namespace {

// What OK of the dialog hands to the engraver for its first values (height
// 1, width 75 %, spacing 100 %), straight from (0, 0), or counter-clockwise
// and mirrored on an arc of radius 2.5 about (0, 0) from 135 degrees.
EngravingRequest DialogRequest(bool onArc) {
  EngravingRequest request;
  request.text = EightBitText(kCheckedEngravingText).value_or("");
  request.height = 1.0f;
  request.widthFactor = 0.75f;
  request.spacing = 1.0f;
  if (onArc) {
    request.arcRadius = -2.5f;
    request.arcStartAngle = 135.0f;
    request.mirror = true;
  }
  return request;
}

// Copies field by field, so a field added to the dialog's request reaches the engraver only when
// it is added here too. The font is fixed and does not come from the request.
geomlib::EngraveRequest EngraverRequest(const EngravingRequest& r) {
  geomlib::EngraveRequest q;
  q.font = kEngravingFont;
  q.widthFactor = r.widthFactor;
  q.startX = r.startX;
  q.startY = r.startY;
  q.height = r.height;
  q.arcCenterX = r.arcCenterX;
  q.arcCenterY = r.arcCenterY;
  q.arcRadius = r.arcRadius;
  q.arcStartAngle = r.arcStartAngle;
  q.baseAngle = r.baseAngle;
  q.spacing = r.spacing;
  q.text = r.text;
  q.mirror = r.mirror;
  return q;
}

// Counts line ends, not lines: "a\r\nb\r\n" gives 2, and a last row without "\r\n" is not counted.
long CountRows(std::string_view rows) {
  long count = 0;
  for (std::size_t at = rows.find("\r\n"); at != std::string_view::npos; at = rows.find("\r\n", at + 2)) {
    ++count;
  }
  return count;
}

std::string PlacementFault(Drawing& drawing, const geomlib::StrokeFont& font,
                           const EngravingRequest& request) {
  std::string rows;
  const int16_t status = geomlib::EngraveRows(EngraverRequest(request), font, rows);
  if (status != geomlib::kEngraved) {
    // Relies on the refusal statuses being numbered without gaps from kEngraveBadWidth to
    // kEngraveNotWritten.
    if (status < geomlib::kEngraveBadWidth || status > geomlib::kEngraveNotWritten) {
      return "status " + std::to_string(status) + " is none of the engraver's";
    }
    return rows.empty() ? std::string() : "strokes written with status " + std::to_string(status);
  }
  const long rowCount = CountRows(rows);
  shell::ScriptedAnswers answers;
  ScriptedWindow window(answers);
  window.SetRecordDraws(false);
  // State and choices are shared by the whole program, so they are reset before each reading.
  // Otherwise the arc run could depend on what the straight run left behind.
  shell::ResetProgramState();
  TheChoices() = GeometryChoices{};
  ClearAll(drawing);
  const ReadStatus read = AppendEntityText(drawing, window, rows, geomlib::kEngravingFileName);
  // With more rows than table slots the drawing cannot hold them all. The read status, messages
  // and line count then prove nothing and are not judged, but the strokes that did get in are
  // still checked below.
  const bool full = rowCount > kTableSlots;
  if (!full && (read != ReadStatus::kRead || !answers.Messages().empty())) {
    return "the strokes do not read back: " +
           (answers.Messages().empty() ? std::string("no message") : answers.Messages().front());
  }
  long lines = 0;
  // Slots count from 1 and may have gaps, so the whole table is walked and unused slots are
  // skipped.
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    const Entity& e = drawing.Entities[slot];
    if (!e.Used()) continue;
    if (e.Kind != entity_kind::kLine) return "a stroke read back as no line";
    for (float v : {e.X1, e.Y1, e.X2, e.Y2}) {
      if (!std::isfinite(v)) return "a stroke has a coordinate that is not finite";
    }
    ++lines;
  }
  if (!full && lines != rowCount) {
    return std::to_string(rowCount) + " strokes read back as " + std::to_string(lines) + " lines";
  }
  if (auto bad = UnwritableValue(drawing)) return "the strokes let in: " + *bad;
  return {};
}

}  // namespace

std::string EngravingFontFault(Drawing& drawing, std::string_view fontBytes) {
  const auto font = geomlib::StrokeFont::FromBytes(std::string(fontBytes));
  if (!font) return {};  // the engraver's "font missing"
  for (const bool onArc : {false, true}) {
    const EngravingRequest request = DialogRequest(onArc);
    const std::vector<std::string> missing = CharactersWithoutStrokes(request.text, *font);
    // When the font lacks some of the characters, there must be a question to put to the user; an
    // empty one counts as a fault.
    if (!missing.empty() && WithoutStrokesQuestion(missing).empty()) {
      return "characters without strokes are not asked about";
    }
    if (auto fault = PlacementFault(drawing, *font, request); !fault.empty()) {
      return (onArc ? "on an arc: " : "straight: ") + fault;
    }
  }
  return {};
}

}  // namespace qbx::geometry
