#pragma once
// The text properties dialog "gettextdata" and the box dialog "boxform" as
// models. Each is created at its first use and then kept for the program's
// life, so its fields show the last accepted entries at the next use.
#include "geometry/core/dialog_model.h"

namespace qbx::geometry {

inline constexpr const char* kTextDialogForm = "gettextdata";
inline constexpr const char* kBoxDialogForm = "boxform";
inline constexpr int kTextDialogHelpContext = 80;
inline constexpr int kBoxDialogHelpContext = 79;

// gettextdata: fields Xpos, Ypos, Texthigh (expressions), edittext (taken as
// typed), the label TFontname (its caption is the font name), buttons Command1 (OK), Command2 (Cancel),
// Command3 (Help), Command4 (Set Font).
DialogModel MakeTextDialogModel();
// The program's instance. Its first use loads it: TextFontName becomes
// "Arial" and TFontname shows it.
DialogModel& TextDialogModel();

// boxform: fields Bwidth, Bheight, Bradius, Bangle (expressions; "4.0",
// "2.0", "0.0", "0.0" at first), buttons Bok, Bcancel, SSCommand1 (Help).
DialogModel MakeBoxDialogModel();
DialogModel& BoxDialogModel();

// Discards both instances: the next use loads them afresh.
void ResetTextBoxDialogs();

}  // namespace qbx::geometry
