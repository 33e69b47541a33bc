#pragma once
// The Inquire menu: questions about the drawing that never change it. Each
// picking command repeats while picks find an entity and ends with the idle
// prompt.
#include <string>

#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"

namespace qbx::geometry {

inline constexpr const char* kResultsForm = "ResultsForm";

// The one-line text of an entity ("Point  X = 1.500000 Y = ..."), empty for a
// free slot. Numbers carry GeomListDigits decimals; in lathe mode the head
// names the vertical axis X and the horizontal one Z.
std::string DescribeEntity(const Drawing& drawing, int slot);

// Every entity described, points first, then lines, arcs and texts, each
// followed by a line break.
std::string ListAllText(const Drawing& drawing);

// Shows text in the shared results window, modally.
void ShowResults(WindowSeam& window, const std::string& text);

// The Status box's text.
std::string StatusText(const Drawing& drawing);

void ListEntityCommand(Drawing& drawing, WindowSeam& window);
void ListAllCommand(Drawing& drawing, WindowSeam& window);
void LengthCommand(Drawing& drawing, WindowSeam& window);
void AngleCommand(Drawing& drawing, WindowSeam& window);
void DistanceCommand(Drawing& drawing, WindowSeam& window);
void StatusCommand(Drawing& drawing, WindowSeam& window);

// Radians as the degrees the window shows: computed in double, kept as a
// 32-bit value.
float ShownDegrees(float radians);

}  // namespace qbx::geometry
