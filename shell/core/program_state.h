#pragma once
// The main program's program-wide values, declared in one place. They live
// from start to end of the program; every window and module reads and writes
// them here. Flags are 16-bit integers: -1 true, 0 false.
#include <cstdint>
#include <string>

namespace qbx::shell {

struct ProgramState {
  // Dialogs, editor font, printing, listing settings, machine.
  std::string CurrentMachine;
  std::string EditorFontName = "SYSTEM";
  int16_t EditorFontSize = 10;
  int16_t GeomListDigits = 6;
  int16_t BWPrintMode = 0;

  // Find state of the editor.
  std::string FindText;
  bool FindTextSet = false;  // false while FindText is still empty (never set)
  int16_t FindMatchCase = 0;
  int16_t FindDirection = 0;
  int32_t FindLastPos = 0;
  int16_t FindFirstTime = 0;

  // Geometry window and units.
  int16_t LatheMode = 0;
  float PickAperture = 0;
  int16_t LatheComp = 0;
  std::string TextFontName;
  int16_t EntityColor = 11;
  int16_t MotionColor = 12;
  int16_t ViewerColor = 13;
  float PostToolDia = 0;
  int16_t SpindleUp = 0;
  float ZDepth = 0;
  float ZClear = 0;
  int16_t CutMode = 0;
  int16_t ShowTool = 0;
  int16_t MetricUnits = 0;
};

// CR LF: joins the lines of every multi-line message, report and listing.
inline constexpr const char* LineBreak = "\r\n";

// The program's one state.
ProgramState& Program();

// Back to the values at program start (tests).
void ResetProgramState();

}  // namespace qbx::shell
