#include "shell/core/settings_file.h"

#include <cstdint>
#include <string>

#include "shell/core/library_binding.h"
#include "shell/core/numeric_helpers.h"
#include "shell/core/palette.h"
#include "shell/core/program_state.h"
#include "platform/profile/profile.h"

namespace qbx::shell {

namespace {

// Longest font name that comes back (read into a buffer of 255 characters).
constexpr std::size_t kFontNameLength = 254;

constexpr int16_t kDefaultFontSize = 10;
constexpr int16_t kDefaultEntityColor = 11;
constexpr int16_t kDefaultMotionColor = 12;
constexpr int16_t kDefaultViewerColor = 13;
constexpr int16_t kDefaultListDigits = 6;
constexpr int16_t kMaxListDigits = 9;

// A signed decimal integer of the section, kept as a 16-bit integer (its low
// 16 bits when the number is larger).
int16_t ReadInt(const char* key, int16_t defaultValue) {
  const long value = profile::GetInt(kDefaultsSection, key, defaultValue, kSettingsFile);
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu));
}

int16_t ReadColor(const char* key, int16_t defaultValue) {
  const int16_t value = ReadInt(key, defaultValue);
  return IsPaletteColor(value) ? value : defaultValue;
}

// An on/off key: any value other than 0 (in its low 16 bits) is on.
bool ReadFlag(const char* key) { return ReadInt(key, 0) != 0; }

void WriteInt(const char* key, int16_t value) {
  profile::WriteString(kDefaultsSection, key, SignedNumberText(value), kSettingsFile);
}

// On is written -1, off 0.
void WriteFlag(const char* key, bool on) { WriteInt(key, on ? -1 : 0); }

}  // namespace

void LoadSettings() {
  ProgramState& p = Program();
  p.EditorFontName = TextToNul(
      profile::GetString(kDefaultsSection, "FONTNAME", "SYSTEM", kSettingsFile, kFontNameLength));

  p.EditorFontSize = ReadInt("FONTSIZE", kDefaultFontSize);
  if (p.EditorFontSize < 1) p.EditorFontSize = kDefaultFontSize;
  p.EntityColor = ReadColor("ECOLOR", kDefaultEntityColor);
  p.MotionColor = ReadColor("MCOLOR", kDefaultMotionColor);
  p.ViewerColor = ReadColor("VCOLOR", kDefaultViewerColor);
  p.BWPrintMode = ReadFlag("BWPRINT");
  p.GeomListDigits = ReadInt("GEOMLISTDIG", kDefaultListDigits);
  if (p.GeomListDigits < 0) p.GeomListDigits = 0;
  if (p.GeomListDigits > kMaxListDigits) p.GeomListDigits = kMaxListDigits;

  // The first call into the library: it loads the library, and fails with
  // LibraryError when it cannot.
  lib::Setdgr(p.GeomListDigits);

  p.MetricUnits = ReadFlag("METRIC");
}

void SaveSettings() {
  // A failed write is not reported: the values stay in the program state.
  const ProgramState& p = Program();
  profile::WriteBatch batch(kSettingsFile);  // every key in one write
  profile::WriteString(kDefaultsSection, "FONTNAME", p.EditorFontName, kSettingsFile);
  WriteInt("FONTSIZE", p.EditorFontSize);
  WriteInt("ECOLOR", p.EntityColor);
  WriteInt("MCOLOR", p.MotionColor);
  WriteInt("VCOLOR", p.ViewerColor);
  WriteFlag("METRIC", p.MetricUnits);
  WriteFlag("BWPRINT", p.BWPrintMode);
  WriteInt("GEOMLISTDIG", p.GeomListDigits);
}

}  // namespace qbx::shell
