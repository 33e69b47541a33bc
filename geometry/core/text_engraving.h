#pragma once
// Tool Path > Text Engraving: the dialog Ingform strokes a text with the
// library's engraver into the work file INGQBG.TMP of the current folder,
// and the strokes are appended to the drawing as lines.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "geometry/core/dialog_model.h"
#include "geometry/core/window_seam.h"
#include "geometry/core/drawing_state.h"
#include "geomlib/core/stroke_font.h"

namespace qbx::geometry {

inline constexpr int kEngravingHelpContext = 70;
inline constexpr const char* kNoEngravingText = "No Engraving Text Specified";
inline constexpr const char* kTextSizeZero = "Text Height/Width Cannot be Zero";
inline constexpr const char* kArcRadiusZero = "Arc Radius Cannot be Zero";
inline constexpr const char* kFontFileMissing = "The Font File [SIMP.CHR] is Missing";
inline constexpr int32_t kEngravingFont = 6;

// The dialog's model with its first values; the same model every time.
DialogModel NewIngformModel();
DialogModel& IngformModel();

// Relabels the placement fields for the chosen text type and enables the
// radius for the two arc types.
void UpdateTextTypeFields(DialogModel& model);

// What OK hands to the engraver.
struct EngravingRequest {
  float widthFactor = 0, startX = 0, startY = 0, height = 0;
  float arcCenterX = 0, arcCenterY = 0, arcRadius = 0, arcStartAngle = 0, baseAngle = 0;
  float spacing = 0;
  std::string text;  // 8-bit
  bool mirror = false;
};

// The checks of OK in order, then the placement. A refusal shows its
// warning and gives false.
bool EngravingRequestFrom(const DialogModel& model, WindowSeam& window, EngravingRequest& request);

// OK of the dialog: the checks, a question when the font has no strokes for
// some characters (No keeps the dialog open), the old work file removed, the
// engraver run
// (font 6 from the program folder). Sets dialogOk (-1 strokes written, 0
// not) and returns true when the dialog closes.
bool EngraveOnOk(DialogModel& model, WindowSeam& window, int16_t& dialogOk);

void TextEngravingCommand(Drawing& drawing, WindowSeam& window);

// The characters of an 8-bit text that the engraving font in programFolder
// draws nothing for, each once in the order of the text, as UTF-8. Empty
// when the font cannot be read (the engraver says so itself).
std::vector<std::string> CharactersWithoutStrokes(const std::string& text,
                                                  const std::filesystem::path& programFolder);
// The same for a font already read.
std::vector<std::string> CharactersWithoutStrokes(const std::string& text,
                                                  const geomlib::StrokeFont& font);
// The question OK asks before it engraves a text with such characters.
std::string WithoutStrokesQuestion(const std::vector<std::string>& characters);

// The dialog's text as 8-bit bytes; nullopt (and the first character that
// has no 8-bit code in badCharacter) when one does not fit.
std::optional<std::string> EightBitText(const std::string& utf8, std::string* badCharacter = nullptr);

}  // namespace qbx::geometry
