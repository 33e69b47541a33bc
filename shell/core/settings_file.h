#pragma once
// The main program's settings file QBX2018.INI, section "DEFAULTS".
namespace qbx::shell {

inline constexpr const char* kSettingsFile = "QBX2018.INI";
inline constexpr const char* kDefaultsSection = "DEFAULTS";

// Reads the defaults into the program state and passes the listing digits to
// the library (the first library call of the program). Values outside their
// ranges fall back: a colour outside 0..15 to its default, a font size below 1
// to 10, listing digits clamped into 0..9 (the clamped value is kept and
// passed). METRIC and BWPRINT are on for any value but 0. Throws LibraryError when the library cannot be loaded.
void LoadSettings();

// Writes the defaults back, key by key; on/off keys as -1 or 0.
void SaveSettings();

}  // namespace qbx::shell
