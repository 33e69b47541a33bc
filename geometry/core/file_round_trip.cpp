/*
 * Checks that the geometry file format is stable: input is read, written, read again and written
 * again, and the two written texts must be equal. The result is empty on success, else the first
 * fault. The drawing passed in is overwritten.
 */
#include "geometry/core/file_round_trip.h"

#include "shell/core/program_state.h"
#include "geometry/core/geometry_file.h"
#include "geometry/core/scripted_window.h"
#include "geometry/core/tables.h"

namespace qbx::geometry {

std::string RoundTripFault(Drawing& drawing, std::string_view bytes, ReaderUnderTest reader) {
  shell::ScriptedAnswers answers;
  ScriptedWindow window(answers);
  window.SetRecordDraws(false);
  shell::ResetProgramState();
  TheChoices() = GeometryChoices{};
  ClearAll(drawing);
  if (reader == ReaderUnderTest::kWholeFile) {
    // The read status is not looked at, since input may be refused. What counts is whatever ended
    // up in the drawing.
    ReadGeometryText(drawing, window, bytes, "input");
  } else {
    AppendEntityText(drawing, window, bytes, "input");
  }
  if (auto bad = UnwritableValue(drawing)) return "the reader let in: " + *bad;
  const std::string first = GeometryFileText(drawing);

  // Without this second reset, values left from the first reading could hide something the written
  // file had lost.
  shell::ResetProgramState();
  TheChoices() = GeometryChoices{};
  ClearAll(drawing);
  if (ReadGeometryText(drawing, window, first, "first") != ReadStatus::kRead) {
    return "the written file does not read back: " + answers.Messages().back();
  }
  const std::string second = GeometryFileText(drawing);
  if (first != second) return "written again, the file differs";
  return {};
}

}  // namespace qbx::geometry
