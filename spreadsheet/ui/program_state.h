#pragma once
// The values the frame, the sheet windows and the dialogs of the spreadsheet
// program share for the whole run, in one place so tests can reset them.
#include <QString>

#include <cstdint>
#include <memory>

namespace qbx::help {
class HTMLHelp;
}

namespace qbx::spreadsheet::ui {

// The range the format painter copies from (rows and columns from 1).
struct PainterSource {
  int startRow = 0, endRow = 0, startCol = 0, endCol = 0;
};

struct ProgramState {
  ProgramState();
  ~ProgramState();

  int sheetCounter = 0;            // the number of the last new sheet ("Sheet1", ...)
  QString appTitle;                // title of the control's open and save dialogs
  int16_t colorTargetIsText = 0;   // 1: the colour picker sets the text colour
  int16_t fillColorIndex = 0;      // palette entries 1..56
  int16_t textColorIndex = 0;
  int16_t painterState = 0;        // 0 idle, 1 source taken, 2 target selected
  PainterSource painterSource;
  float appVersion = 0.0f;
  std::unique_ptr<qbx::help::HTMLHelp> sheetHelp;  // made by the frame's start-up
};

// The program's one set of shared values.
ProgramState& Program();
// Puts every value back to its state before start-up (tests).
void ResetProgram();

// Message boxes that name no caption of their own carry this title.
inline constexpr const char* kSheetProgramTitle = "QUILLBEX 2009 Spread Sheet";
// The frame's caption.
inline constexpr const char* kFrameCaption = "QUILLBEX 2009 Spreadsheet";
// What start-up puts into appTitle.
inline constexpr const char* kAppTitle = "Quillbex 2009 Spread Sheet";

}  // namespace qbx::spreadsheet::ui
