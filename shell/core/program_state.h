#pragma once
// The main program's program-wide values, declared in one place. They live
// from start to end of the program; every window and module reads and writes
// them here. What only one subsystem's window reads lives with that subsystem
// (the geometry window's depths, tool display and machine are geometry's).
// On/off values are bool; the settings file writes them as -1 and 0.
#include <cstdint>
#include <string>

namespace qbx::shell {

struct ProgramState {
  // Dialogs, editor font, printing, listing settings, machine.
  std::string CurrentMachine;
  std::string EditorFontName = "SYSTEM";
  int16_t EditorFontSize = 10;
  int16_t GeomListDigits = 6;
  bool BWPrintMode = false;

  // Find state of the editor.
  std::string FindText;
  bool FindTextSet = false;  // false while FindText is still empty (never set)
  bool FindMatchCase = false;
  int16_t FindDirection = 0;
  int32_t FindLastPos = 0;
  bool FindFirstTime = false;

  // Colours of new entities, tool motions and the viewer's pen; units.
  int16_t EntityColor = 11;
  int16_t MotionColor = 12;
  int16_t ViewerColor = 13;
  bool MetricUnits = false;
};

// CR LF: joins the lines of every multi-line message, report and listing.
inline constexpr const char* LineBreak = "\r\n";

// The program's one state.
ProgramState& Program();

// Back to the values at program start (tests).
void ResetProgramState();

}  // namespace qbx::shell
