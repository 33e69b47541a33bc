#pragma once
// The fonts the settings name. Font names are 8-bit texts; "SYSTEM", the
// default of the settings file, names no installed font here and stands for
// the system's fixed-pitch font.
#include <QFont>

#include <string>

namespace qbx::shell {

// The font named name (Latin-1) at size points, in its upright style of
// normal weight; a size below 1 counts as 10.
QFont ProgramFont(const std::string& name, int size);

// The editor font of the current settings (EditorFontName, EditorFontSize).
QFont EditorFont();

}  // namespace qbx::shell
