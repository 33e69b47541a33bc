#pragma once
// The Tool Path menu of the geometry window: the settings, the blocks built
// by hand or from the drawing, deleting blocks, Generate NC-CODE and the
// drilling of the drawing's points and arc centres.
#include <filesystem>
#include <optional>
#include <string>

#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"
#include "shell/core/program_state.h"
#include "platform/toolpath/drill_cycle.h"
#include "platform/toolpath/toolpath_outcome.h"

namespace qbx::geometry {

class CommandTable;

inline constexpr const char* kLiftQuestion = "Lift The Tool Between NON-Adjacent Entities";
inline constexpr const char* kStartOfCutting = "Select Start of Cutting, ";
inline constexpr const char* kDeleteAllMotion = "Are you Sure you want to delete All tool Motion";
inline constexpr const char* kGeneratePrompt = "Generate the NC-Code ...";
inline constexpr const char* kNegativeDiameter = "Error, Tool Diameter cannot be negative";
inline constexpr const char* kNegativeRadius =
    "Error, Tool radius plus Stock Allowance cannot be negative";
inline constexpr const char* kClearanceNotAbove =
    "Error, -Z- Clearance Plane must be above the -Z- Cutting Depth";
// The question before a clearance at or below the top of the part (Z0) is
// taken: the value, then "is not above the top of the part ...".
std::string LowClearanceQuestion(float zClear);

// Registers every command of the Tool Path menu (and the toolbar key that
// deletes the last tool motion runs "mnudltoolm").
void RegisterToolPathCommands(CommandTable& table);

// Tool Path > Settings (Ctrl+M).
void ToolPathSettingsCommand(Drawing& drawing, WindowSeam& window);
// Next Block > -Z- Axis Control (nothing in lathe mode, where it is disabled).
void ZAxisCommand(Drawing& drawing, WindowSeam& window);
// Next Block > Cut All.
void CutAllCommand(Drawing& drawing, WindowSeam& window);
// Delete Tool Motion > All Tool Motion / Last Tool Motion.
void DeleteAllMotionCommand(Drawing& drawing, WindowSeam& window);
void DeleteLastMotionCommand(Drawing& drawing, WindowSeam& window);

// Generate NC-CODE into path (the command uses NCCODE.DAT of the current
// folder): one line per used motion in slot order, then the end line; lathe
// compensation in lathe mode. On a complete write LatheComp takes the
// compensation written with and the post window opens; otherwise the message,
// the old file kept, LatheComp unchanged, no post window.
void GenerateNcCode(Drawing& drawing, WindowSeam& window, const std::filesystem::path& path);
void GenerateNcCodeCommand(Drawing& drawing, WindowSeam& window);

// Why a tool path cannot be written, naming the slot; empty when it can.
std::string CheckToolPath(const Drawing& drawing);

// Drill Selected Points/Arcs: shows the dialog; its OK runs the drilling.
void DrillSelectedCommand(Drawing& drawing, WindowSeam& window);
// The holes of method (1 points, 2 arc centres, 3 both, 4 arcs of radius) in
// slot order, then the cancel line at the last hole (0, 0 without one) and
// the end line, into path.
toolpath::ToolpathOutcome WriteSelectedHoles(const Drawing& drawing,
                                             const std::filesystem::path& path, int method,
                                             float radius,
                                             const toolpath::DrillCycleParams& params);
// The drilling parameters dialog as a model through the window (geom-script
// and tests install it as the drilling dialog hook): the parameters of its
// OK, nothing after Cancel.
std::optional<toolpath::DrillCycleParams> AskDrillingParameters(WindowSeam& window);

}  // namespace qbx::geometry
